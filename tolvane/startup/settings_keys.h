#pragma once
// TOLVANE's sections of the settings store, addressed by the string numbers of the keys.
#include <windows.h>

#include <string>

#include "settings/setting_number.h"

namespace tolvane::startup {

enum class Section { Data, Position, Recent };

double ReadSettingNumber(Section section, UINT keyId, settings::NumberType type, double fallback);
void WriteSettingNumber(Section section, UINT keyId, double value);
std::wstring ReadSettingText(Section section, UINT keyId, const std::wstring& fallback);
// A refusal is a failure (number 5).
void WriteSettingText(Section section, UINT keyId, const std::wstring& text);

}  // namespace tolvane::startup
