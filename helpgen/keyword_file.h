// |KWBTREE and |KWDATA: the keyword index ("K" keywords).
#pragma once

#include "helpgen/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace helpgen {

struct KeywordEntry {
    std::string keyword;  // code page 932
    std::vector<std::uint32_t> topic_offsets;
};

struct KeywordFiles {
    Bytes btree;  // |KWBTREE
    Bytes data;   // |KWDATA
};

// Keyword order of the index: bytes compared with ASCII letters folded to upper case.
bool KeywordLess(const std::string& a, const std::string& b);

KeywordFiles BuildKeywordFiles(std::vector<KeywordEntry> entries);

}  // namespace helpgen
