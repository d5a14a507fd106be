#include "tolvane/startup/program.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "platform/failure.h"
#include "platform/instance.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/shell_commands.h"
#include "tolvane/startup/command_line.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/hand_over.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/caption.h"
#include "tolvane/window/file_drop.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/help.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_layout.h"

namespace tolvane::startup {

window::FrmMain* frmMain = nullptr;
std::wstring HelpFilePath;
std::wstring HtmlHelpFilePath;

namespace {

static_assert(IDS_PRODUCT == platform::kTitleTextId, "the message boxes take their title from here");
constexpr int kVersion = 102;
// Held for the life of the editor; a second editor finds it and hands over to the first.
// Batch runs neither take nor test it.
const wchar_t kInstanceMutex[] = L"Local\\Morvik.Tolvane.Instance";
platform::InstanceClaim instance;
// The owner of the one main window.
std::unique_ptr<window::FrmMain> theForm;

bool AnotherInstanceRuns() {
    if (instance.mutex) return false;
    instance = platform::ClaimInstance(kInstanceMutex);
    return !instance.first;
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

// The list starts in the file's order unless the user last chose a sorted view. SortKey and
// SortOrder are shared with other readers that take only 0 to 4 and 0 or 1: a value outside
// them (an earlier version stored -1 for the file's order) is put right in the store.
void RestoreSortSettings(window::FrmMain& form) {
    const double key = ReadSettingNumber(Section::Data, IDS_KEY_SORT_KEY, settings::NumberType::Int16, 0);
    const double order = ReadSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, settings::NumberType::Int32, 0);
    const bool keyKnown = key >= 0 && key <= 4;
    const bool orderKnown = order == 0 || order == 1;
    form.sortKey = keyKnown ? static_cast<int16_t>(key) : 0;
    form.sortOrder = orderKnown ? static_cast<int32_t>(order) : 0;
    form.sortedView =
        keyKnown && ReadSettingNumber(Section::Data, IDS_KEY_SORTED_VIEW, settings::NumberType::Int16, 0) == 1;
    if (!keyKnown) WriteSettingNumber(Section::Data, IDS_KEY_SORT_KEY, form.sortKey);
    if (!orderKnown) WriteSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, form.sortOrder);
}

// The first show as the starter asks (a shortcut's 最大化 or 最小化), as Windows takes a process's
// first ShowWindow; Wine would take it only for a window made visible. Never hidden: an editor
// nobody can see could not be ended.
int FirstShowCommand() {
    static bool first = true;
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    const bool asked = std::exchange(first, false) && (info.dwFlags & STARTF_USESHOWWINDOW) && info.wShowWindow != SW_HIDE;
    return asked ? info.wShowWindow : SW_SHOWNORMAL;
}

// What only the editor needs: the list view's class.
void PrepareEditorThread() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

}  // namespace

void Main() {
    const CommandLine command = ParseCommandLine(ArgumentText(GetCommandLineW()));
    // Batch runs and the usage box run beside anything, and make no editor window.
    if (command.batch || command.usage) {
        RecordProgramStart();
        RunWithoutEditor(command);
    }
    // An editor that no running one takes the file from within a few seconds opens it itself.
    if (AnotherInstanceRuns() && HandToRunningEditor(command.name)) QuitProgram();
    RecordProgramStart();
    PrepareEditorThread();
    theForm = window::LoadMainWindow();
    frmMain = theForm.get();
    HandleCommandLine(command, *theForm);
    RestoreMainWindow(*theForm);
    // The shell's parts once the window is up: nothing before needs them, and the user sees the
    // window sooner. COM for the shell's calls on this thread (shortcuts, dialogs, the start of
    // documents), and files dropped from the shell.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    window::AcceptDroppedFiles(*theForm);
    MarkAsEditor(*theForm);
}

void RecordProgramStart() {
    WriteSettingNumber(Section::Data, IDS_KEY_VERSION, kVersion);
    HelpFilePath = platform::ProgramFolder() + platform::LoadText(IDS_HELP_FILE);
    HtmlHelpFilePath = platform::ProgramFolder() + platform::LoadText(IDS_HTML_HELP_FILE);
}

void RestoreMainWindow(window::FrmMain& form) {
    window::RestoreWindowSize(form);
    window::LayoutMainWindow(form);
    RECT laidOut{};
    GetClientRect(form.hwnd, &laidOut);
    RestoreSortSettings(form);
    window::ApplySortOrder(form);
    window::ShowSortArrow(form);
    window::RestoreColumnWidths(form.Control(window::Control::lvwPracSoft), form.Scale());
    window::RefreshListView(form);
    shell::SetAssociationCheck(form);
    window::RestoreWindowPosition(form);
    window::RefreshCaption(form);  // a file named on the command line is open by now
    ShowWindow(form.hwnd, FirstShowCommand());
    form.startingUp = false;
    // The first show may take another size than the one laid out (a shortcut that starts the
    // program maximised), and resizes were not laid out until now.
    RECT shown{};
    GetClientRect(form.hwnd, &shown);
    if (shown.right != laidOut.right || shown.bottom != laidOut.bottom) window::LayoutMainWindow(form);
    UpdateWindow(form.hwnd);
}

void QuitProgram(unsigned exitCode) {
    if (frmMain != nullptr) {
        window::QuitHelp(*frmMain);
        UnmarkEditor(*frmMain);
    }
    frmMain = nullptr;  // no handler reaches the form while its window goes
    theForm.reset();
    ExitProcess(exitCode);
}

void ReportUnexpectedError(int16_t location) {
    const FailureReport failure = CurrentFailure();
    Report(platform::LoadText(IDS_UNEXPECTED_ERROR) + std::to_wstring(location));
    Report(std::to_wstring(failure.number));
    Report(failure.description);
    QuitProgram();
}

}  // namespace tolvane::startup
