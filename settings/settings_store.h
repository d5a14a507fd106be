#pragma once
// The per-user settings tree:
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, values REG_SZ.
#include <string>

#include "settings/setting_number.h"

namespace settings {

extern const wchar_t kSettingsRoot[];

// The stored text, or the default when the value, its section or the application is absent.
std::wstring ReadSetting(const std::wstring& application, const std::wstring& section,
                         const std::wstring& key, const std::wstring& fallback);
// Creates the missing keys, then stores the value. A refusal is a failure (number 5).
void WriteSetting(const std::wstring& application, const std::wstring& section,
                  const std::wstring& key, const std::wstring& text);
// Removes the section with everything below it; the application key stays. A refusal is a
// failure (number 5); a missing section is none.
void DeleteSettingSection(const std::wstring& application, const std::wstring& section);

// Numbers through their text form; a stored text that is not a number of the type reads as
// the default.
double ReadSettingNumber(const std::wstring& application, const std::wstring& section,
                         const std::wstring& key, NumberType type, double fallback);
void WriteSettingNumber(const std::wstring& application, const std::wstring& section,
                        const std::wstring& key, double value);

}  // namespace settings
