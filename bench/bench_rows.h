#pragma once
// The largest list: 32767 rows whose three texts each take 255 bytes in code page 932
// (Japanese and ASCII mixed).
#include <string>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

inline std::vector<tolvane::launchlist::LaunchEntry> LargestList() {
    std::wstring field;
    while (field.size() < 85) field += L"ファイルソフト";  // double-byte characters
    field.resize(85);  // 170 bytes
    field += std::wstring(85, L'x');  // + 85 bytes = 255
    std::vector<tolvane::launchlist::LaunchEntry> rows;
    rows.reserve(tolvane::launchlist::kMaxRows);
    for (size_t i = 0; i < tolvane::launchlist::kMaxRows; ++i) {
        std::wstring numbered = field;
        numbered.replace(numbered.size() - 5, 5, std::to_wstring(10000 + i));
        rows.push_back({numbered, numbered, numbered, static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i % 2)});
    }
    return rows;
}
