// |FONT: face names and the font descriptors that topic text selects by number.
#pragma once

#include "helpgen/bytes.h"

#include <string>
#include <vector>

namespace helpgen {

constexpr std::size_t kFaceNameSize = 20;
constexpr std::size_t kFontDescriptorSize = 11;
constexpr std::uint8_t kFontBold = 0x01;
constexpr std::uint8_t kFamilySwiss = 0x03;

struct FontDescriptor {
    std::uint8_t attributes = 0;   // kFontBold and friends
    std::uint8_t half_points = 18;
    std::uint8_t family = kFamilySwiss;
    std::uint16_t face = 0;        // index into the face names
    std::uint32_t color = 0;       // 0x00BBGGRR
};

// Face names in code page 932, each shorter than kFaceNameSize bytes.
Bytes BuildFontFile(const std::vector<std::string>& faces, const std::vector<FontDescriptor>& fonts);

}  // namespace helpgen
