#include "tolvane/startup/program.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <memory>
#include <new>

#include "platform/failure.h"
#include "platform/instance.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/startup/command_line.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/hand_over.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/file_drop.h"
#include "tolvane/window/handed_files.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"
#include "tolvane/window/help.h"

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
    window::HandleCommandLine(command, *theForm);
    window::RestoreMainWindow(*theForm);
    // The shell's parts once the window is up: nothing before needs them, and the user sees the
    // window sooner. COM for the shell's calls on this thread (shortcuts, dialogs, the start of
    // documents), and files dropped from the shell.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    window::AcceptDroppedFiles(*theForm);
    window::MarkAsEditor(*theForm);
}

void RecordProgramStart() {
    WriteSettingNumber(Section::Data, IDS_KEY_VERSION, kVersion);
    HelpFilePath = platform::ProgramFolder() + platform::LoadText(IDS_HELP_FILE);
    HtmlHelpFilePath = platform::ProgramFolder() + platform::LoadText(IDS_HTML_HELP_FILE);
}

void QuitProgram(unsigned exitCode) {
    if (frmMain != nullptr) {
        window::QuitHelp(*frmMain);
        window::UnmarkEditor(*frmMain);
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
