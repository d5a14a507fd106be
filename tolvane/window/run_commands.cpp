#include "tolvane/window/run_commands.h"

#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

#include "platform/message_loop.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/batch.h"
#include "tolvane/window/list_selection.h"

namespace tolvane::window {
namespace {

// The copy of the list that the run reads; gone when the run is over.
class TemporaryList {
public:
    TemporaryList() {
        wchar_t folder[MAX_PATH + 1] = L"";
        wchar_t name[MAX_PATH + 1] = L"";
        const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"TLV", 0, name) == 0) return;
        path_ = name;
    }
    ~TemporaryList() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    TemporaryList(const TemporaryList&) = delete;
    TemporaryList& operator=(const TemporaryList&) = delete;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

// The editor takes no input while its run goes on, as under a modal box, but keeps painting.
// Disabling stops the mouse and keyboard; the flag also stops what comes as a message (a posted
// command, a key sent to the list, a hand-over), which a disabled window still receives.
class RunGoing {
public:
    explicit RunGoing(FrmMain& form) : form_(form) {
        form_.runGoing = true;
        EnableWindow(form_.hwnd, FALSE);
    }
    ~RunGoing() {
        form_.runGoing = false;
        EnableWindow(form_.hwnd, TRUE);
    }
    RunGoing(const RunGoing&) = delete;
    RunGoing& operator=(const RunGoing&) = delete;

private:
    FrmMain& form_;
};

std::wstring& RunProgram() {
    static std::wstring program;
    return program;
}

std::wstring OwnProgram() { return RunProgram().empty() ? platform::ModulePath() : RunProgram(); }

// Starts "TOLVANE.EXE -p copy" with the editor's list named for it; nullopt when no process
// came up.
std::optional<platform::UniqueHandle> StartRun(const std::wstring& copy, const std::wstring& listPath) {
    const std::wstring program = OwnProgram();
    std::wstring commandLine = L"\"" + program + L"\" -p " + copy;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Set only around the start: the run inherits it, the editor keeps none.
    SetEnvironmentVariableW(startup::kEditorListVariable,
                            listPath.empty() ? startup::kUntitledEditorList : listPath.c_str());
    const BOOL made = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     nullptr, &startup, &started);
    const DWORD error = GetLastError();
    SetEnvironmentVariableW(startup::kEditorListVariable, nullptr);
    if (!made) {
        SetLastError(error);  // for the caller's message
        return std::nullopt;
    }
    platform::UniqueHandle thread(started.hThread);
    // Its summary may come to the front over the editor.
    AllowSetForegroundWindow(started.dwProcessId);
    return platform::UniqueHandle(started.hProcess);
}

// Lets the editor's messages through until the run ends; its exit code, or nullopt when the
// program is asked to end first (the run goes on alone).
std::optional<DWORD> WaitForRun(HANDLE process) {
    for (;;) {
        HANDLE handles[] = {process};
        if (MsgWaitForMultipleObjectsEx(1, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
            break;
        if (const std::optional<int> quit = platform::PumpWaitingMessages()) {
            PostQuitMessage(*quit);
            return std::nullopt;
        }
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) return std::nullopt;
    return code;
}

// The entries run in a process of their own, a batch run of a copy of them: a crash inside a
// start (the shell's code under Wine has been seen to crash on long names) then ends that run,
// never the editor and its unsaved list. The run shows its own progress and summary.
void RunFromEditor(FrmMain& form, std::vector<launchlist::LaunchEntry> rows, bool chosen, unsigned firstDelaySeconds) {
    if (rows.empty()) return;
    const platform::WaitCursor wait;
    launchlist::LaunchList copy;
    // Chosen rows run whatever their run state: the user chose them.
    if (chosen)
        for (launchlist::LaunchEntry& row : rows) row.PracState = launchlist::kRun;
    copy.AddRead(std::move(rows));
    copy.FirstDelaySeconds = firstDelaySeconds;
    const TemporaryList file;
    if (file.path().empty() || !launchlist::WriteDataFile(file.path(), copy, false, form.hwnd)) return;
    // Relative paths are taken from the list's folder, as when the saved list runs.
    const std::wstring& name = form.list.CurrentFileName;
    const std::wstring listPath = name.empty() ? std::wstring() : paths::FullPath(name);
    std::optional<platform::UniqueHandle> process = StartRun(file.path(), listPath);
    if (!process) {
        platform::ShowMessage(form.hwnd, platform::DescribeError(GetLastError()), platform::LoadText(IDS_PRODUCT),
                              MB_OK | MB_ICONERROR);
        return;
    }
    std::optional<DWORD> code;
    {
        const RunGoing going(form);
        code = WaitForRun(process->get());
    }
    // A run ends with the count of what failed, or one of its own codes; anything else is a
    // crash (an access violation: 0xC0000005), which is a failure, not a run that went well.
    if (code && *code > startup::kExitCancelled) {
        wchar_t hex[16];
        std::swprintf(hex, std::size(hex), L"0x%08lX", static_cast<unsigned long>(*code));
        platform::ShowMessage(form.hwnd, platform::LoadText(IDS_EDITOR_RUN_CRASHED, {hex}), platform::LoadText(IDS_PRODUCT),
                              MB_OK | MB_ICONERROR);
    }
}

}  // namespace

void SetRunProgram(std::wstring program) { RunProgram() = std::move(program); }

// The whole list starts in the file's order, as a batch run of the saved list would.
void mnuFileRun_Click(FrmMain& form) {
    std::vector<launchlist::LaunchEntry> scratch;
    RunFromEditor(form, form.list.InFileOrder(scratch), false, form.list.FirstDelaySeconds);
}

void mnuRightClickPopupRun_Click(FrmMain& form) {
    std::vector<launchlist::LaunchEntry> chosen;
    for (size_t row : SelectedRows(form.Control(Control::lvwPracSoft))) chosen.push_back(form.list.At(row));
    // Rows the user picks start at once: the list's first delay is for a run of the whole list.
    RunFromEditor(form, std::move(chosen), true, 0);
}

}  // namespace tolvane::window
