#include "tests/win/support.h"

#include "platform/registry.h"
#include "tolvane/startup/program.h"

namespace testsupport {

const wchar_t kProductKey[] = L"Software\\VB and VBA Program Settings\\Morvik\\Tolvane";

std::unique_ptr<tolvane::window::FrmMain> OpenMainWindow() {
    tolvane::startup::RecordProgramStart();
    std::unique_ptr<tolvane::window::FrmMain> form = tolvane::window::LoadMainWindow();
    tolvane::startup::RestoreMainWindow(*form);
    return form;
}

void ClearSettings() {
    platform::DeleteTree(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\Morvik");
}

void PumpAsTheProgram(const tolvane::window::FrmMain& form) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateAcceleratorW(form.hwnd, form.accelerators, &msg)) continue;
        if (IsDialogMessageW(form.hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void FormTest::SetUp() {
    ClearSettings();
    form = OpenMainWindow();
}

void FormTest::TearDown() {
    form.reset();
    ClearSettings();
}

std::optional<std::wstring> StoredValue(const std::wstring& section, const std::wstring& key) {
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section);
    if (!k) return std::nullopt;
    return platform::ReadStringValue(k.get(), key);
}

void StoreValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    platform::UniqueKey k;
    platform::CreateKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section, k);
    platform::WriteStringValue(k.get(), key, value);
}

std::vector<std::wstring> ValueNames(const std::wstring& section) {
    std::vector<std::wstring> names;
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\" + section);
    if (!k) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

RecordedPrompts::RecordedPrompts(int answer) {
    platform::SetMessageBoxAnswerer([this, answer](const platform::MessageBoxCall& call) {
        calls.push_back(call);
        return answer;
    });
}

RecordedPrompts::~RecordedPrompts() { platform::SetMessageBoxAnswerer(nullptr); }

}  // namespace testsupport
