/*
 * Hashes context ids the way the engine does and builds |CONTEXT as a B+ tree whose 8-byte leaves
 * map a 4-byte hash to a topic offset and whose index keys are the hash alone.
 */
#include "helpgen/context_file.h"

#include "helpgen/btree.h"

#include <algorithm>
#include <stdexcept>

namespace helpgen {
namespace {

// Letters of either case map to 17 through 42, '1' to '9' map to 1 to 9, '0' maps to 10, '.' to 12
// and '_' to 13; 0 means the character is not hashed.
std::uint32_t HashValue(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A' + 17);
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 17);
    if (c >= '1' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c == '0') return 10;
    if (c == '.') return 12;
    if (c == '_') return 13;
    return 0;
}

}  // namespace

bool IsValidContextId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return HashValue(c) != 0; });
}

// Characters that are not hashed are skipped; for "AB", A gives 17, then 17 * 43 + 18 = 749.
std::int32_t ContextHash(const std::string& id) {
    std::uint32_t h = 0;
    for (char c : id) {
        if (const auto x = HashValue(c)) h = h * 43 + x;
    }
    return static_cast<std::int32_t>(h);
}

Bytes BuildContextFile(std::vector<ContextEntry> entries) {
    // After sorting as signed values, equal hashes sit next to each other, so a single pass over
    // neighbours finds any collision and throws.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.hash < b.hash; });
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].hash == entries[i - 1].hash) throw std::runtime_error("two context ids share a hash");
    std::vector<BTreeEntry> tree;
    for (const auto& e : entries) {
        ByteWriter leaf;
        leaf.i32(e.hash);
        leaf.u32(e.topic_offset);
        ByteWriter key;
        key.i32(e.hash);
        tree.push_back({leaf.take(), key.take()});
    }
    return BuildBTree(tree, {2048, 0x0002, "L4"});
}

}  // namespace helpgen
