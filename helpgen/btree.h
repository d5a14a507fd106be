// The B+ tree that the help file uses for its directory, |CONTEXT and |KWBTREE.
#pragma once

#include "helpgen/bytes.h"

#include <string>
#include <vector>

namespace helpgen {

struct BTreeEntry {
    Bytes leaf;       // the whole leaf record: key and value
    Bytes index_key;  // the key as an index page repeats it (followed there by a page number)
};

struct BTreeLayout {
    std::uint16_t page_size;  // 1024 for the directory, 2048 for the others
    std::uint16_t flags;      // 0x0402 for the directory, 0x0002 for the others
    std::string structure;    // informative field layout string, at most 15 characters
};

constexpr std::size_t kBTreeHeaderSize = 38;
constexpr std::uint16_t kBTreeMagic = 0x293B;

// `entries` must already be in key order. Returns the tree without the internal file header.
Bytes BuildBTree(const std::vector<BTreeEntry>& entries, const BTreeLayout& layout);

}  // namespace helpgen
