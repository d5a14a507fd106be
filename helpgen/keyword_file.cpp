/*
 * Builds the keyword index as two files: a B+ tree of keyword records, and a flat data file of
 * topic offsets that the leaves point into. Entries are sorted in the case-folded order and
 * duplicates are rejected. Then each keyword's offsets are appended to the data, and its leaf
 * records the count and the byte position where those offsets start.
 */
#include "helpgen/keyword_file.h"

#include "helpgen/btree.h"

#include <algorithm>
#include <stdexcept>

namespace helpgen {
namespace {

// Only the bytes a-z are raised, and every other byte compares by its unsigned value. So 'b',
// folded to 0x42, sorts before '[' at 0x5B, although the raw byte 0x62 would not.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

// Example: "apple" sorts before "Banana" because folded A is below B. "ABC" and "abc" are each not
// less than the other, so the order treats them as equal.
bool KeywordLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

KeywordFiles BuildKeywordFiles(std::vector<KeywordEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return KeywordLess(a.keyword, b.keyword); });
    // After the sort, neighbours that are not strictly ordered are equal under folding, so "Help"
    // next to "help" also counts as a duplicate.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (!KeywordLess(entries[i - 1].keyword, entries[i].keyword))
            throw std::runtime_error("keyword listed twice: " + entries[i].keyword);
    KeywordFiles out;
    ByteWriter data;
    std::vector<BTreeEntry> tree;
    for (const auto& e : entries) {
        if (e.keyword.empty() || e.topic_offsets.empty() || e.topic_offsets.size() > 0x7FFF)
            throw std::runtime_error("bad keyword entry");
        ByteWriter leaf;
        leaf.cstr(e.keyword);
        leaf.u16(static_cast<std::uint32_t>(e.topic_offsets.size()));
        // Each offset takes 4 bytes. If the first keyword has 3 topics, its leaf points at 0 and
        // the next keyword's leaf points at 12.
        leaf.u32(static_cast<std::uint32_t>(data.size()));
        for (auto offset : e.topic_offsets) data.u32(offset);
        ByteWriter key;
        key.cstr(e.keyword);
        tree.push_back({leaf.take(), key.take()});
    }
    out.btree = BuildBTree(tree, {2048, 0x0002, "F24"});
    out.data = data.take();
    return out;
}

}  // namespace helpgen
