#pragma once
// Drives the real programs from outside, as a user would: starts them, finds their windows and
// message boxes, reads what they show and presses their buttons. Every wait has a deadline: a
// process's end is waited on, a window, a box or a file is polled for (a rare start under Wine
// takes seconds).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/unique.h"

namespace e2e {

// TOLVANE_E2E_TIME_SCALE (a whole number, 1 by default) multiplies every deadline: where the
// 32-bit programs run through qemu-user, each process start takes seconds.
DWORD TimeScale();
inline const DWORD kDefaultTimeoutMs = 15000 * TimeScale();

// The folder of the running test program, with no trailing backslash; the programs under test
// and the probe are built next to it.
std::wstring TestFolder();

// A started program. The destructor kills it if it is still running, so a failed test leaves
// no process behind.
class Program {
public:
    // Starts TestFolder()\exeName with the command line "<full path>" arguments. An empty
    // currentFolder keeps the test's own; a showCommand of 0 or more goes in STARTUPINFO, as a
    // shortcut's "run" setting does. Throws std::runtime_error when the start fails.
    static Program Start(const std::wstring& exeName, const std::wstring& arguments,
                         const std::wstring& currentFolder = L"", int showCommand = -1);

    Program(Program&&) noexcept = default;
    Program& operator=(Program&& other) noexcept;
    ~Program();

    bool WaitForExit(DWORD timeoutMs = kDefaultTimeoutMs, DWORD* exitCode = nullptr);
    bool Running() const;
    DWORD ProcessId() const { return processId_; }
    HANDLE Handle() const { return process_.get(); }
    // Kills the program if it still runs and waits until it is gone.
    void Kill();

private:
    Program(platform::UniqueHandle process, DWORD processId)
        : process_(std::move(process)), processId_(processId) {}
    platform::UniqueHandle process_;
    DWORD processId_ = 0;
};

// Small window helpers.
std::wstring ClassName(HWND window);
// The window's text through WM_GETTEXT, which also works for controls of another process.
std::wstring WindowText(HWND window);
// Visible top-level windows of that class owned by the process (0: any process).
std::vector<HWND> FindTopLevelWindows(DWORD processId, const std::wstring& className);
// A visible top-level window of that class owned by the process, or nullptr after the timeout.
HWND WaitForMainWindow(DWORD processId, const std::wstring& className,
                       DWORD timeoutMs = kDefaultTimeoutMs);
// True once the window no longer exists.
// Polls `done` until it answers true or the deadline passes; one last try at the deadline.
template <typename Done>
bool PollUntil(DWORD timeoutMs, Done done) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= deadline) return done();
        Sleep(20);
    }
}
bool WaitUntilGone(HWND window, DWORD timeoutMs = kDefaultTimeoutMs);

// Positive events before a "nothing else happened" check, so that the check does not depend on
// how fast the machine is.
//
// True once no process whose program file lies under the folder (ending in a backslash) runs,
// other than the one excepted. A program that has ended has created every process it starts;
// once those have ended too, all they were going to record is written.
bool WaitUntilNoProcessIn(const std::wstring& folder, DWORD exceptProcessId = 0,
                          DWORD timeoutMs = kDefaultTimeoutMs);
// True once the window's thread has taken a message sent to it: what it did before (the code
// after a box closed) has run up to its message loop or to the next box.
bool WaitUntilAnswering(HWND window, DWORD timeoutMs = kDefaultTimeoutMs);
// Top-level windows of that class owned by the process, hidden ones too: a dialog exists before
// its modal loop shows it.
std::vector<HWND> FindAllTopLevelWindows(DWORD processId, const std::wstring& className);

// Message boxes: visible top-level windows of class "#32770".
struct MessageBoxInfo {
    HWND window;
    std::wstring title;
    std::wstring text;  // the static control 0xFFFF
};
// The first message box of the process (0: of any process, e.g. the help engine's own box).
// A run's progress window, a dialog too, is no message box: it is passed over.
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD processId,
                                                DWORD timeoutMs = kDefaultTimeoutMs);
// Presses a button of the box (IDOK, IDYES, IDNO, IDCANCEL, ...); false when it has no such
// button. The box closes asynchronously: follow with WaitUntilGone.
bool Press(HWND box, int buttonId);
// The visible buttons of the box, in child order. Ids do not depend on the UI language;
// texts carry the mnemonic marker as shown ("&Yes").
std::vector<int> ButtonIds(HWND box);
std::vector<std::wstring> ButtonTexts(HWND box);

enum class BoxIcon { None, Error, Question, Warning, Information, Unknown };
// Tells the icon by comparing the pixels on screen with the system's own icons; needs the box
// to be unobscured on a display. Waits until the pixels show an icon; Unknown when they match
// none well by the deadline.
BoxIcon MessageBoxIcon(HWND box);

// Menu commands: the menus of another process cannot be read, so post the item id.
void PostCommand(HWND window, int commandId);
// Types text into a control by posting WM_CHAR only (WM_KEYDOWN as well doubles characters).
void TypeText(HWND control, const std::wstring& text);

// Rows of a list view of another process, the first `columns` subitems of each. Works when
// both processes have the same bitness, and not through qemu-user, which runs 32-bit Wine with
// its guest memory at another address than the one Wine reads across processes: there
// TOLVANE_E2E_NO_REMOTE_MEMORY is 1 and RemoteMemoryReadable() answers false. Throws std::runtime_error when the process cannot be
// opened or read.
std::vector<std::vector<std::wstring>> ReadListView(HWND listView, int columns);
bool RemoteMemoryReadable();

// What one start of the probe program recorded.
struct ProbeRecord {
    std::wstring commandLine;
    std::wstring currentFolder;
    int showCommand;  // STARTUPINFO.wShowWindow, or -1 when STARTF_USESHOWWINDOW was not set
    long long timeMs;  // when it started, milliseconds of the system clock
};
// The complete records of the probe log; an absent file gives none.
std::vector<ProbeRecord> ReadProbeLog(const std::wstring& path);
// True once the log holds at least `count` records.
bool WaitForProbeRecords(const std::wstring& path, size_t count,
                         DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace e2e
