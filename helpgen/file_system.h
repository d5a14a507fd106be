// The help file's internal file system: the 16-byte header, the internal files and the directory.
#pragma once

#include "helpgen/bytes.h"

#include <map>
#include <string>

namespace helpgen {

constexpr std::uint32_t kHelpMagic = 0x00035F3F;
constexpr std::size_t kFileHeaderSize = 9;  // reserved size, used size, flags

// Internal file name (such as "|TOPIC") to its contents; the map keeps the directory's byte order.
using InternalFiles = std::map<std::string, Bytes>;

Bytes BuildHelpFile(const InternalFiles& files);

}  // namespace helpgen
