#include "tolvane/startup/program.h"

#include <windows.h>

#include <exception>
#include <new>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/file_type.h"
#include "tolvane/startup/command_line.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/help.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_layout.h"

namespace tolvane {

bool StartingUp = false;
std::wstring HelpFilePath;

namespace {

constexpr int kVersion = 102;
// Held for the life of the process; a second process finds it and ends.
const wchar_t kInstanceMutex[] = L"Local\\Morvik.Tolvane.Instance";
platform::UniqueHandle instanceMutex;

bool AnotherInstanceRuns() {
    if (instanceMutex) return false;
    instanceMutex.reset(CreateMutexW(nullptr, FALSE, kInstanceMutex));
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

struct FailureReport {
    int number;
    std::wstring description;
};

std::wstring Widen(const char* text) {
    std::wstring out;
    for (const char* p = text; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// The number and the description of the exception being handled.
FailureReport CurrentFailure() {
    try {
        throw;
    } catch (const platform::Failure& failure) {
        return {failure.number(), failure.description()};
    } catch (const std::bad_alloc&) {
        return {7, platform::DescribeError(ERROR_NOT_ENOUGH_MEMORY)};
    } catch (const std::exception& e) {
        return {platform::kInvalidArgument, Widen(e.what())};
    } catch (...) {
        return {platform::kInvalidArgument, platform::DescribeError(ERROR_INVALID_PARAMETER)};
    }
}

void Report(const std::wstring& text) {
    platform::ShowMessage(frmMain ? frmMain->hwnd : nullptr, text, platform::LoadText(IDS_PRODUCT),
                          MB_OK | MB_ICONERROR);
}

void RestoreSortSettings() {
    frmMain->sortKey = static_cast<int16_t>(
        ReadSettingNumber(Section::Data, IDS_KEY_SORT_KEY, settings::NumberType::Int16, 0));
    frmMain->sortOrder = static_cast<int32_t>(
        ReadSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, settings::NumberType::Int32, 0));
}

}  // namespace

void Main() {
    if (AnotherInstanceRuns()) QuitProgram();
    WriteSettingNumber(Section::Data, IDS_KEY_VERSION, kVersion);
    HelpFilePath = platform::ProgramFolder() + platform::LoadText(IDS_HELP_FILE);
    StartingUp = true;
    LoadMainWindow();
    HandleCommandLine();
    RestoreWindowSize();
    LayoutMainWindow();
    RestoreSortSettings();
    ApplySortOrder(*frmMain);
    ShowSortArrow(*frmMain);
    RestoreColumnWidths(frmMain->Control(layout::Control::lvwPracSoft));
    RefreshListView(*frmMain);
    SetAssociationCheck();
    RestoreWindowPosition();
    ShowWindow(frmMain->hwnd, SW_SHOWNORMAL);
    UpdateWindow(frmMain->hwnd);
    StartingUp = false;
}

void QuitProgram() {
    if (frmMain != nullptr) QuitHelp(frmMain->hwnd);
    UnloadMainWindow();
    ExitProcess(0);
}

void ReportUnexpectedError(int16_t location) {
    const FailureReport failure = CurrentFailure();
    Report(platform::LoadText(IDS_UNEXPECTED_ERROR) + std::to_wstring(location));
    Report(std::to_wstring(failure.number));
    Report(failure.description);
    QuitProgram();
}

}  // namespace tolvane
