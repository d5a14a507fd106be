// platform-free
#include "tolvane/launchlist/crc32.h"

#include <array>

namespace tolvane::launchlist {

uint32_t Crc32(uint32_t crc, std::string_view bytes) {
    // Built once, on the first call. Each entry is its byte's remainder after eight shift-and-xor
    // steps.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a result continue as the next crc: Crc32(Crc32(0, "ab"),
    // "c") equals Crc32(0, "abc").
    crc = ~crc;
    for (char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace tolvane::launchlist
