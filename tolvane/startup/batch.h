#pragma once
// The batch launcher: starts every entry of the list marked to run, then tells what failed.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_owner.h"
#include "platform/unique.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::startup {

// An entry that was not started, for the run's summary: it failed (missing, refused by the
// shell or the elevation), or was left out as its options (NotStarted) or the user's Cancel
// (Cancelled) asked.
struct StartFailure {
    enum class Kind { Failed, NotStarted, Cancelled };
    std::wstring path;    // as the entry holds it
    std::wstring reason;  // one line for the user
    Kind kind = Kind::Failed;
};
// A batch run that the user cut short with Cancel, whatever else failed.
constexpr unsigned kExitCancelled = 32770;

// Set by the editor for the batch run it starts on a copy of its list ("-p" and the copy): the
// full path of the list the editor holds, or "*" for an untitled one. The run takes the list's
// folder and name from it and removes it before it starts anything.
inline constexpr wchar_t kEditorListVariable[] = L"TOLVANE_EDITOR_LIST";
inline constexpr wchar_t kUntitledEditorList[] = L"*";

// The entries that failed: a batch run's exit code unless the user cancelled the run.
size_t CountFailed(const std::vector<StartFailure>& outcomes);
// True when the user's Cancel left entries out.
bool RunWasCancelled(const std::vector<StartFailure>& outcomes);

// One pass over the list as it stands, in list order, with each entry's options and the list's
// first delay; waits only as those ask and for no message: every startable entry is started,
// and what was not comes back. Relative paths of the entries are taken from listFolder (the
// data file's folder; empty for none). The progress window names the list by listName.
std::vector<StartFailure> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder, const std::wstring& listName = {});
// The same pass over some entries; with chosen, the run flag is not asked: the user chose them.
// The first entry started waits firstDelaySeconds more.
std::vector<StartFailure> RunEntries(const std::vector<launchlist::LaunchEntry>& entries, bool chosen, HWND owner,
                                     const std::wstring& listFolder, unsigned firstDelaySeconds = 0,
                                     const std::wstring& listName = {});

// The longest file (and parameters) handed to the shell for a URL or for a name it searches:
// Wine's shell overflows its own buffers from about 1,000 characters on and crashes.
constexpr size_t kMaxShellText = 900;

// What starts a file through the shell: ShellExecuteExW, or a test's stand-in (an empty one
// puts ShellExecuteExW back). Returns the system's error, ERROR_SUCCESS for a start.
using ShellStarter = std::function<DWORD(SHELLEXECUTEINFOW&)>;
void SetShellStarter(ShellStarter starter);

// True when a run further up the chain of started programs stops a run of this list file: that
// run still runs, or this process was started within a few seconds of its latest start.
bool ListAlreadyRunning(const std::wstring& listPath);
// While it lives, what a run starts inherits the list's mark among the running lists, so that
// a batch run of the same list further down refuses to start it all again. The mark names a
// kernel object this holds, so it stops counting when the run ends; each start renews its time.
class RunningListMark {
public:
    explicit RunningListMark(const std::wstring& listPath);
    ~RunningListMark();
    RunningListMark(const RunningListMark&) = delete;
    RunningListMark& operator=(const RunningListMark&) = delete;
    // Before each start: the mark takes the time of this start.
    void Renew();

private:
    std::wstring listPath_, run_;
    platform::UniqueHandle alive_;
    std::optional<std::wstring> before_;
    RunningListMark* outer_;
};

// One message that names every entry that was not started, those that failed first; nothing
// when every entry started. It comes to the front over what the run started.
void ReportStartFailures(const std::vector<StartFailure>& failures, platform::MessageOwner owner);

}  // namespace tolvane::startup
