#include "helpgen/file_system.h"

#include "helpgen/btree.h"

#include <stdexcept>

namespace helpgen {
namespace {

// The engine takes the reserved size as the file's end, so no slack is left after the data.
void AppendInternalFile(ByteWriter& out, const Bytes& data) {
    out.u32(static_cast<std::uint32_t>(data.size() + kFileHeaderSize));
    out.u32(static_cast<std::uint32_t>(data.size()));
    out.u8(0);
    out.bytes(data);
}

}  // namespace

Bytes BuildHelpFile(const InternalFiles& files) {
    ByteWriter out;
    out.u32(kHelpMagic);
    out.u32(0);           // directory offset, set below
    out.u32(0xFFFFFFFF);  // no free list
    out.u32(0);           // total size, set below

    std::vector<BTreeEntry> entries;
    for (const auto& [name, data] : files) {
        if (name.empty() || name.find('\0') != std::string::npos) throw std::runtime_error("bad internal file name");
        ByteWriter leaf;
        leaf.cstr(name);
        leaf.u32(static_cast<std::uint32_t>(out.size()));
        ByteWriter key;
        key.cstr(name);
        entries.push_back({leaf.take(), key.take()});
        AppendInternalFile(out, data);
    }
    const auto directory_at = out.size();
    AppendInternalFile(out, BuildBTree(entries, {1024, 0x0402, "z4"}));
    out.put_u32_at(4, static_cast<std::uint32_t>(directory_at));
    out.put_u32_at(12, static_cast<std::uint32_t>(out.size()));
    return out.take();
}

}  // namespace helpgen
