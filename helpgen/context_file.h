// |CONTEXT: context id hashes to topic offsets, the targets of links.
#pragma once

#include "helpgen/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace helpgen {

// True when every character of `id` counts in the hash ([A-Za-z0-9._]); the engine skips others.
bool IsValidContextId(const std::string& id);

// The engine's hash: case-insensitive, base 43, wrapping at 32 bits.
std::int32_t ContextHash(const std::string& id);

struct ContextEntry {
    std::int32_t hash;
    std::uint32_t topic_offset;
};

// Sorts by the hash as a signed number, the order the engine searches in.
Bytes BuildContextFile(std::vector<ContextEntry> entries);

}  // namespace helpgen
