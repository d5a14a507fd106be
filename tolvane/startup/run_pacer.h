#pragma once
// The pace of a run: its delays and waits, which keep the messages flowing, and the progress
// window that a run taking more than about two seconds shows, whose Cancel stops the rest. The
// window stays above what the run starts without taking the keyboard from it.
#include <windows.h>

#include <string>

#include "platform/dialog.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::startup {

class RunPacer {
public:
    // The owner (nullptr for none) is disabled while the run waits, as under a modal box. The
    // progress names the list (listName) and counts the entries due (total).
    RunPacer(HWND owner, std::wstring listName, size_t total);
    ~RunPacer();
    RunPacer(const RunPacer&) = delete;
    RunPacer& operator=(const RunPacer&) = delete;

    // The next entry due: its delay, start and wait follow.
    void NextEntry();
    // The entry now being started.
    void Starting(const std::wstring& path);
    // Waits the seconds before the entry starts; false when the user cancelled.
    bool Delay(unsigned seconds, const std::wstring& path);
    // Waits as the entry asks for the started process, at most the limit; false when the user
    // cancelled. A process that has ended, or that takes no input, ends the wait.
    bool WaitFor(HANDLE process, launchlist::WaitMode mode, unsigned limitSeconds, const std::wstring& path);
    // Waits until the handle is signalled, at most limitMs; false when the user cancelled.
    bool WaitForPlaces(HANDLE done, DWORD limitMs);
    bool Cancelled() const { return cancelled_; }

    // How long a run goes before its progress is shown.
    static constexpr ULONGLONG kShowAfterMs = 2000;

private:
    enum class Until { Time, InputIdle, Exit };
    bool Pump(ULONGLONG until, HANDLE process, Until what);
    void DrainMessages();
    void Show(UINT statusId, const std::wstring& path, unsigned seconds = 0);
    void ShowWindowWhenDue();
    void ShowCount();
    INT_PTR HandleDialog(HWND dialog, UINT message, WPARAM wParam);

    HWND owner_;
    bool ownerDisabled_ = false;
    ULONGLONG start_;
    bool cancelled_ = false;
    UINT statusId_ = 0;
    unsigned seconds_ = 0;
    std::wstring path_;
    std::wstring listName_;
    size_t total_ = 0;
    size_t number_ = 0;  // of the entry due, from 1
    platform::ModelessDialog window_;
};

}  // namespace tolvane::startup
