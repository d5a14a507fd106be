#pragma once
// TOLVANE's two sections of the settings store, addressed by the string numbers of the keys.
#include <windows.h>

#include "settings/setting_number.h"

namespace tolvane::startup {

enum class Section { Data, Position };

double ReadSettingNumber(Section section, UINT keyId, settings::NumberType type, double fallback);
void WriteSettingNumber(Section section, UINT keyId, double value);

}  // namespace tolvane::startup
