// |SYSTEM: version, flags and the records for title, contents topic and character set.
#pragma once

#include "helpgen/bytes.h"

#include <string>

namespace helpgen {

constexpr std::uint16_t kSystemMagic = 0x036C;
constexpr std::uint16_t kSystemMinor = 21;  // Windows 3.1 layout: 4 KB topic blocks
constexpr std::uint16_t kSystemFlagsUncompressed = 0;
constexpr std::uint16_t kRecordTitle = 1;
constexpr std::uint16_t kRecordCopyright = 2;
constexpr std::uint16_t kRecordContents = 3;
constexpr std::uint16_t kRecordCharset = 11;
constexpr std::uint8_t kCharsetShiftJis = 128;

struct SystemInfo {
    std::string title;      // code page 932
    std::string copyright;  // code page 932; empty: no record
    std::uint32_t contents_offset = 0;  // topic offset of the contents topic
    std::uint32_t build_time = 0;       // seconds since 1970; fixed for reproducible output
};

Bytes BuildSystemFile(const SystemInfo& info);

}  // namespace helpgen
