/*
 * Reads a help file back into plain structures: it checks the file header, locates internal files
 * through the directory B+ tree, and decodes |SYSTEM, |TOPIC, |CONTEXT and the keyword files.
 * ReadBTreeLeaves goes from the root down the first-child links to the leftmost leaf, then follows
 * the next-page links; File instead descends by comparing keys. Topics joins the |TOPIC blocks
 * into one stream and follows the record chain, rebuilding each topic's offset from its block
 * number and a running character count. Every read is bounds checked, and malformed data throws
 * std::runtime_error.
 */
#include "helpgen/help_reader.h"

#include "helpgen/btree.h"
#include "helpgen/file_system.h"
#include "helpgen/topic_file.h"

#include <cstring>
#include <set>
#include <stdexcept>

namespace helpgen {
namespace {

// These match the leaf and index page header sizes that BuildBTree writes.
constexpr std::size_t kLeafHeader = 8;
constexpr std::size_t kIndexHeader = 6;

struct TreeHeader {
    std::size_t page_size, root, levels, pages;
};

// Field offsets match the tree header layout: page size at 4, root at 26, page count at 30, levels
// at 32; need() checks that all pages lie after the 38-byte header.
TreeHeader Header(const Bytes& tree) {
    if (get_u16(tree, 0) != kBTreeMagic) throw std::runtime_error("bad B+ tree magic");
    TreeHeader h{get_u16(tree, 4), get_u16(tree, 26), get_u16(tree, 32), get_u16(tree, 30)};
    need(tree, kBTreeHeaderSize, h.page_size * h.pages);
    if (h.levels == 0 || h.root >= h.pages) throw std::runtime_error("bad B+ tree header");
    return h;
}

std::size_t PageAt(const TreeHeader& h, std::size_t page) {
    if (page >= h.pages) throw std::runtime_error("B+ tree page out of range");
    return kBTreeHeaderSize + page * h.page_size;
}

// The count includes the terminator, so "ab\0" gives 3.
std::size_t CStrSize(const Bytes& b, std::size_t at) {
    std::size_t p = at;
    get_cstr(b, p);
    return p - at;
}

// Compressed numbers of the paragraph info.
std::int32_t CompressedLong(const Bytes& b, std::size_t& at) {
    if (get_u8(b, at) & 1) {
        const auto v = static_cast<std::int64_t>(get_u32(b, at)) - 0x80000000LL;
        at += 4;
        return static_cast<std::int32_t>(v / 2);
    }
    const auto v = static_cast<std::int32_t>(get_u16(b, at)) - 0x8000;
    at += 2;
    return v / 2;
}
// The low bit selects a 2-byte or a 1-byte form, halved either way: byte 0x14 gives 10.
std::uint32_t CompressedUShort(const Bytes& b, std::size_t& at) {
    if (get_u8(b, at) & 1) {
        const auto v = get_u16(b, at);
        at += 2;
        return v / 2;
    }
    return get_u8(b, at++) / 2;
}

// The low 14 bits are a position inside a block that counts its header; the upper bits are the
// block number. A position of block 1 at kTopicBlockHeader + 5 maps to kTopicBlockData + 5 in the
// joined stream.
std::size_t StreamOffset(std::uint32_t pos) {
    const std::size_t in_block = pos & 0x3FFF;
    if (in_block < kTopicBlockHeader) throw std::runtime_error("topic position inside a block header");
    return (pos >> 14) * kTopicBlockData + in_block - kTopicBlockHeader;
}

}  // namespace

// Leaf record sizes depend on the tree's format, so the caller supplies entry_size to measure each
// record at a given position.
std::vector<Bytes> ReadBTreeLeaves(const Bytes& tree, const std::function<std::size_t(const Bytes&, std::size_t)>& entry_size) {
    const TreeHeader h = Header(tree);
    std::size_t page = h.root;
    // Each index page holds its first child at offset 4, so following that field level by level
    // reaches the leftmost leaf.
    for (std::size_t level = 1; level < h.levels; ++level) page = get_u16(tree, PageAt(h, page) + 4);
    std::vector<Bytes> out;
    // A next link pointing back to an already visited page would loop forever, so a repeat throws.
    std::set<std::size_t> visited;
    while (page != 0xFFFF) {
        if (!visited.insert(page).second) throw std::runtime_error("B+ tree leaves loop");
        const std::size_t at = PageAt(h, page);
        std::size_t p = at + kLeafHeader;
        // The count is read as signed; a negative count reads no entries.
        const auto count = get_i16(tree, at + 2);
        for (int i = 0; i < count; ++i) {
            const std::size_t n = entry_size(tree, p);
            if (p + n > at + h.page_size) throw std::runtime_error("B+ tree entry crosses its page");
            out.emplace_back(tree.begin() + static_cast<std::ptrdiff_t>(p), tree.begin() + static_cast<std::ptrdiff_t>(p + n));
            p += n;
        }
        // The next-page link is at offset 6, and 0xFFFF ends the chain.
        page = get_u16(tree, at + 6);
    }
    return out;
}

// Accepts only a file whose total size field equals its actual length and which has no free list.
HelpReader::HelpReader(Bytes file) : file_(std::move(file)) {
    if (get_u32(file_, 0) != kHelpMagic) throw std::runtime_error("not a help file");
    if (get_u32(file_, 12) != file_.size()) throw std::runtime_error("help file size field is wrong");
    if (get_u32(file_, 8) != 0xFFFFFFFF) throw std::runtime_error("unexpected free list");
}

std::vector<std::string> HelpReader::FileNames() const {
    const std::size_t dir = get_u32(file_, 4);
    // The directory tree starts after the 9-byte internal file header at the directory offset; its
    // leaves are a name followed by a 4-byte file offset.
    const Bytes tree(file_.begin() + static_cast<std::ptrdiff_t>(dir + kFileHeaderSize), file_.end());
    std::vector<std::string> names;
    for (const auto& e : ReadBTreeLeaves(tree, [](const Bytes& b, std::size_t at) { return CStrSize(b, at) + 4; })) {
        std::size_t p = 0;
        names.push_back(get_cstr(e, p));
    }
    return names;
}

// At each index level the search starts at the first child and moves to a key's page while that
// key is not greater than name, using std::string ordering like the map the writer fills; it then
// scans that leaf for an exact match.
std::optional<Bytes> HelpReader::File(const std::string& name) const {
    const std::size_t dir = get_u32(file_, 4) + kFileHeaderSize;
    const Bytes tree(file_.begin() + static_cast<std::ptrdiff_t>(dir), file_.end());
    const TreeHeader h = Header(tree);
    std::size_t page = h.root;
    for (std::size_t level = 1; level < h.levels; ++level) {
        const std::size_t at = PageAt(h, page);
        std::size_t p = at + kIndexHeader;
        std::size_t child = get_u16(tree, at + 4);
        for (int i = 0; i < get_i16(tree, at + 2); ++i) {
            const std::string key = get_cstr(tree, p);
            if (key > name) break;
            child = get_u16(tree, p);
            p += 2;
        }
        page = child;
    }
    const std::size_t at = PageAt(h, page);
    std::size_t p = at + kLeafHeader;
    for (int i = 0; i < get_i16(tree, at + 2); ++i) {
        const std::string key = get_cstr(tree, p);
        const std::size_t offset = get_u32(tree, p);
        p += 4;
        if (key == name) {
            const std::size_t reserved = get_u32(file_, offset);
            const std::size_t used = get_u32(file_, offset + 4);
            // Reserved size must equal used size plus the 9-byte header, as the writer leaves no
            // slack; need() checks that the whole file lies inside the data.
            if (reserved != used + kFileHeaderSize) throw std::runtime_error("internal file sizes disagree: " + name);
            need(file_, offset, reserved);
            return Bytes(file_.begin() + static_cast<std::ptrdiff_t>(offset + kFileHeaderSize),
                         file_.begin() + static_cast<std::ptrdiff_t>(offset + reserved));
        }
    }
    return std::nullopt;
}

Bytes HelpReader::Required(const std::string& name) const {
    auto f = File(name);
    if (!f) throw std::runtime_error("missing internal file " + name);
    return *f;
}

std::uint16_t HelpReader::SystemMinor() const { return static_cast<std::uint16_t>(get_u16(Required("|SYSTEM"), 2)); }

std::map<std::uint16_t, Bytes> HelpReader::SystemRecords() const {
    const Bytes s = Required("|SYSTEM");
    // |SYSTEM must start with 0x036C and have 1 at offset 4; records begin at 12, each a type, a
    // size and its bytes, and a repeated type keeps the last one.
    if (get_u16(s, 0) != 0x036C || get_u16(s, 4) != 1) throw std::runtime_error("bad |SYSTEM header");
    std::map<std::uint16_t, Bytes> records;
    for (std::size_t p = 12; p < s.size();) {
        const auto type = static_cast<std::uint16_t>(get_u16(s, p));
        const std::size_t size = get_u16(s, p + 2);
        need(s, p + 4, size);
        records[type] = Bytes(s.begin() + static_cast<std::ptrdiff_t>(p + 4), s.begin() + static_cast<std::ptrdiff_t>(p + 4 + size));
        p += 4 + size;
    }
    return records;
}

std::vector<ReadTopic> HelpReader::Topics() const {
    const Bytes blocks = Required("|TOPIC");
    // The stream keeps only each block's data part, which is what StreamOffset positions point
    // into.
    if (blocks.size() % kTopicBlockSize != 0) throw std::runtime_error("|TOPIC is not whole blocks");
    Bytes stream;
    for (std::size_t b = 0; b < blocks.size(); b += kTopicBlockSize)
        stream.insert(stream.end(), blocks.begin() + static_cast<std::ptrdiff_t>(b + kTopicBlockHeader),
                      blocks.begin() + static_cast<std::ptrdiff_t>(b + kTopicBlockSize));

    std::vector<ReadTopic> topics;
    // The first record sits just after block 0's header.
    std::uint32_t pos = kTopicBlockHeader;
    // Starting from an impossible block number makes the first record reset the character count.
    std::size_t block = static_cast<std::size_t>(-1);
    std::uint32_t chars = 0;
    std::set<std::uint32_t> visited;
    while (pos != 0xFFFFFFFF) {
        if (!visited.insert(pos).second) throw std::runtime_error("topic records loop");
        const std::size_t at = StreamOffset(pos);
        // Record header: total size at 0, second-part size at 4, next position at 12, end of the
        // first part at 16, type at 20.
        const std::size_t size = get_u32(stream, at);
        const std::size_t data2_size = get_u32(stream, at + 4);
        const std::size_t data1_end = get_u32(stream, at + 16);
        const auto type = get_u8(stream, at + 20);
        if (data1_end < kTopicLinkHeader || data1_end + data2_size != size) throw std::runtime_error("bad topic record sizes");
        need(stream, at, size);
        // Characters are counted per block, and a topic's offset is block * 0x8000 + chars: block
        // 2 after 10 characters gives 65546.
        if (at / kTopicBlockData != block) {
            block = at / kTopicBlockData;
            chars = 0;
        }
        std::size_t text_at = at + data1_end;
        const std::size_t text_end = text_at + data2_size;
        if (type == kRecordTopicHeader) {
            ReadTopic t{static_cast<std::uint32_t>(block * 0x8000 + chars), get_cstr(stream, text_at), {}, {}};
            topics.push_back(std::move(t));
        } else if (type == kRecordParagraph) {
            if (topics.empty()) throw std::runtime_error("paragraph before any topic");
            ReadTopic& t = topics.back();
            // Skips one compressed long, adds the compressed character count, skips 4 bytes, and
            // requires zero paragraph settings.
            std::size_t f = at + kTopicLinkHeader;
            CompressedLong(stream, f);
            chars += CompressedUShort(stream, f);
            f += 4;
            if (get_u16(stream, f) != 0) throw std::runtime_error("unexpected paragraph settings");
            f += 2;
            const std::size_t format_end = at + data1_end;
            ReadLink* open_link = nullptr;
            std::vector<ReadLink> links;
            // Each format command is preceded by one string; the strings go into the topic text
            // and into any link that is still open.
            while (text_at < text_end && f < format_end) {
                const std::string s = get_cstr(stream, text_at);
                t.text += s;
                if (open_link) open_link->text += s;
                const auto cmd = get_u8(stream, f++);
                if (cmd == kCmdEnd) break;
                switch (cmd) {
                case kCmdFont: f += 2; break;
                case kCmdLineBreak:
                case kCmdParagraphEnd: t.text += '\n'; break;
                // A 4-byte target hash follows; the link stays open until kCmdLinkEnd or the end
                // of the paragraph.
                case kCmdJumpByHash:
                    t.links.push_back({get_i32(stream, f), {}});
                    open_link = &t.links.back();
                    f += 4;
                    break;
                case kCmdLinkEnd: open_link = nullptr; break;
                default: throw std::runtime_error("unknown format command");
                }
            }
        } else {
            throw std::runtime_error("unknown topic record type");
        }
        // The next record position is at offset 12; 0xFFFFFFFF ends the chain, and a repeated
        // position throws.
        pos = get_u32(stream, at + 12);
    }
    return topics;
}

// Gives the hashes in leaf order, which is how a caller can check the sort order that |CONTEXT was
// written in.
std::vector<std::int32_t> HelpReader::ContextOrder() const {
    std::vector<std::int32_t> order;
    for (const auto& e : ReadBTreeLeaves(Required("|CONTEXT"), [](const Bytes&, std::size_t) { return std::size_t{8}; }))
        order.push_back(get_i32(e, 0));
    return order;
}

std::map<std::int32_t, std::uint32_t> HelpReader::Context() const {
    std::map<std::int32_t, std::uint32_t> context;
    // Leaves are a fixed 8 bytes (hash, offset); if a hash repeats, the last leaf wins in the map.
    for (const auto& e : ReadBTreeLeaves(Required("|CONTEXT"), [](const Bytes&, std::size_t) { return std::size_t{8}; }))
        context[get_i32(e, 0)] = get_u32(e, 4);
    return context;
}

std::vector<std::pair<std::string, std::vector<std::uint32_t>>> HelpReader::Keywords() const {
    const Bytes data = Required("|KWDATA");
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> out;
    // Each leaf is the keyword, a 16-bit topic count and a 32-bit offset into |KWDATA, where the
    // count 4-byte topic offsets are stored one after another.
    for (const auto& e : ReadBTreeLeaves(Required("|KWBTREE"), [](const Bytes& b, std::size_t at) { return CStrSize(b, at) + 6; })) {
        std::size_t p = 0;
        std::string keyword = get_cstr(e, p);
        const std::size_t count = get_u16(e, p);
        const std::size_t offset = get_u32(e, p + 2);
        std::vector<std::uint32_t> topics;
        for (std::size_t i = 0; i < count; ++i) topics.push_back(get_u32(data, offset + 4 * i));
        out.emplace_back(std::move(keyword), std::move(topics));
    }
    return out;
}

}  // namespace helpgen
