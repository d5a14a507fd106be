// platform-free
#pragma once
#include <cstdint>
#include <string_view>

namespace tolvane::launchlist {

// The CRC-32 of zlib (polynomial 0xEDB88320) of the bytes, continued from the CRC of the
// bytes before them (0 for none), so that bytes read in pieces are checked as they come.
uint32_t Crc32(uint32_t crc, std::string_view bytes);

}  // namespace tolvane::launchlist
