#pragma once
// Shared helpers of the in-process tests: the test's own settings tree and prompts.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace testsupport {

extern const wchar_t kProductKey[];  // ...\Morvik\Tolvane under HKEY_CURRENT_USER

// Removes the whole application node of the settings store.
void ClearSettings();
std::optional<std::wstring> StoredValue(const std::wstring& section, const std::wstring& key);
void StoreValue(const std::wstring& section, const std::wstring& key, const std::wstring& value);
// Every value name of a section.
std::vector<std::wstring> ValueNames(const std::wstring& section);

// Answers every message box with `answer` and records it.
class RecordedPrompts {
public:
    explicit RecordedPrompts(int answer = IDOK);
    ~RecordedPrompts();
    std::vector<platform::MessageBoxCall> calls;
};

}  // namespace testsupport
