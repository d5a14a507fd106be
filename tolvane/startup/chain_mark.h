#pragma once
// The chain of running lists: a mark in the environment that what a run starts inherits, so a
// list that starts itself (directly, or through a script or a shortcut) runs only once.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/unique.h"

namespace tolvane::startup {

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

// The innermost mark of this process takes the time of the coming start (none: nothing).
void RenewCurrentMark();

}  // namespace tolvane::startup
