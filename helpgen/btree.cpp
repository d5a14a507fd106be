/*
 * Builds a paged B+ tree from entries that are already in key order. Leaf records are packed into
 * fixed-size pages, then index levels are built over each level's first keys until a single page
 * remains as the root. Pages are kept leaves first, then each index level in turn, so a page's
 * number is its position in that vector. The output is the 38-byte tree header followed by every
 * page, each zero-padded to page_size.
 */
#include "helpgen/btree.h"

#include <stdexcept>

namespace helpgen {
namespace {

// Leaf pages start with 8 header bytes and index pages with 6; both counts are subtracted from
// page_size when packing and when writing the free-space field.
constexpr std::size_t kLeafHeader = 8;   // unused, entry count, previous page, next page
constexpr std::size_t kIndexHeader = 6;  // unused, entry count, first child page

// One page held in memory until serialisation; count is the number of leaf records, or the number
// of keyed children after the first on an index page.
struct Page {
    Bytes body;
    std::size_t count = 0;
    Bytes first_key;  // index key of the first leaf entry below this page
    std::size_t first_child = 0;  // index pages only
};

}  // namespace

Bytes BuildBTree(const std::vector<BTreeEntry>& entries, const BTreeLayout& layout) {
    const std::size_t ps = layout.page_size;
    std::vector<Page> pages;  // all pages in file order: the leaves first, then each index level

    // Leaves, filled in order; an empty tree still has one empty leaf.
    std::vector<std::size_t> level;
    // The first leaf is created before the loop, so zero entries still give one empty leaf page;
    // level collects the page numbers of the level being built.
    pages.push_back({});
    level.push_back(0);
    for (const auto& e : entries) {
        // An index key plus its 2-byte page number must fit in half a page (for 2048, at most 1016
        // key bytes), so two keys always fit on one index page; each level above therefore has
        // fewer pages than the one below, and the loop further down ends.
        if (e.leaf.size() + kLeafHeader > ps || e.index_key.size() + 2 + kIndexHeader > ps / 2)
            throw std::runtime_error("B+ tree entry too large for a page");
        // Starts a new leaf only when the record would overflow the current one; with a 1024-byte
        // page and 30-byte records, 33 fit (8 + 990 = 998) and the 34th would make 1028.
        if (kLeafHeader + pages.back().body.size() + e.leaf.size() > ps) {
            pages.push_back({});
            level.push_back(pages.size() - 1);
        }
        Page& p = pages.back();
        // A page's first key is taken from its first record and is what the level above stores for
        // it.
        if (p.count == 0) p.first_key = e.index_key;
        p.body.insert(p.body.end(), e.leaf.begin(), e.leaf.end());
        ++p.count;
    }
    // Every page numbered below leaf_count is a leaf; this decides which header form each page
    // gets when written.
    const std::size_t leaf_count = pages.size();

    // Index levels until one page holds the root.
    std::uint16_t levels = 1;
    // levels starts at 1 for the leaves and grows by one per index level, so a single leaf gives a
    // one-level tree with page 0 as root.
    while (level.size() > 1) {
        std::vector<std::size_t> upper;
        std::size_t i = 0;
        while (i < level.size()) {
            Page p;
            // The first child is stored in the page header with no key; each later child adds its
            // first key followed by its little-endian 16-bit page number.
            p.first_child = level[i];
            p.first_key = pages[level[i]].first_key;
            std::size_t j = i + 1;
            for (; j < level.size(); ++j) {
                const Bytes& key = pages[level[j]].first_key;
                // When the next key and number would not fit, this page closes and the remaining
                // children start the next index page at j.
                if (kIndexHeader + p.body.size() + key.size() + 2 > ps) break;
                p.body.insert(p.body.end(), key.begin(), key.end());
                p.body.push_back(static_cast<std::uint8_t>(level[j]));
                p.body.push_back(static_cast<std::uint8_t>(level[j] >> 8));
                ++p.count;
            }
            pages.push_back(std::move(p));
            upper.push_back(pages.size() - 1);
            i = j;
        }
        level = std::move(upper);
        ++levels;
    }
    // 0xFFFF marks "no page" in leaf links, so at most 65535 pages are allowed.
    if (pages.size() > 0xFFFF) throw std::runtime_error("B+ tree has too many pages");

    ByteWriter out;
    out.u16(kBTreeMagic);
    out.u16(layout.flags);
    out.u16(layout.page_size);
    // The structure name is cut to 15 characters and zero-padded to 16 bytes, so the field always
    // ends in a NUL.
    std::string structure = layout.structure.substr(0, 15);
    out.text(structure);
    out.zeros(16 - structure.size());
    out.u16(0);                                          // must be zero
    out.u16(static_cast<std::uint32_t>(pages.size() - 1)); // page splits
    // After the loop, level holds exactly one page, which is the root.
    out.u16(static_cast<std::uint32_t>(level.front()));  // root page
    out.u16(0xFFFF);                                     // must be -1
    out.u16(static_cast<std::uint32_t>(pages.size()));
    out.u16(levels);
    out.u32(static_cast<std::uint32_t>(entries.size()));

    for (std::size_t n = 0; n < pages.size(); ++n) {
        const Page& p = pages[n];
        const std::size_t start = out.size();
        if (n < leaf_count) {
            // The first header field is the page's unused byte count; for a 2048-byte leaf with a
            // 100-byte body this is 1940.
            out.u16(static_cast<std::uint32_t>(ps - kLeafHeader - p.body.size()));
            out.u16(static_cast<std::uint32_t>(p.count));
            // Leaves are chained through previous and next page numbers, with 0xFFFF at both ends;
            // readers walk the leaves by following the next links.
            out.u16(n == 0 ? 0xFFFF : static_cast<std::uint32_t>(n - 1));
            out.u16(n + 1 == leaf_count ? 0xFFFF : static_cast<std::uint32_t>(n + 1));
        } else {
            out.u16(static_cast<std::uint32_t>(ps - kIndexHeader - p.body.size()));
            out.u16(static_cast<std::uint32_t>(p.count));
            out.u16(static_cast<std::uint32_t>(p.first_child));
        }
        out.bytes(p.body);
        // Pads each page to exactly page_size, so page n always starts at header + n * page_size.
        out.zeros(ps - (out.size() - start));
    }
    return out.take();
}

}  // namespace helpgen
