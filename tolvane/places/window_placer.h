#pragma once
// Puts the windows of a run's starts where their entries' places say, as they appear, on a
// thread of its own: the run goes on starting entries while it looks, and nothing it does takes
// the focus.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/unique.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::places {

class WindowPlacer {
public:
    WindowPlacer();
    // Stops looking (a run that ends waits with WaitUntilPlaced first).
    ~WindowPlacer();
    WindowPlacer(const WindowPlacer&) = delete;
    WindowPlacer& operator=(const WindowPlacer&) = delete;

    // The windows shown before a start: a window of the entry's program that is new after it
    // was made by the start.
    using Shown = std::vector<HWND>;
    static Shown ShownNow();

    // Looks for the window of a start for the place's limit and puts it there. process is the
    // started process (nothing when the shell gave none), program the program that runs or
    // opens the entry (empty when unknown), before what ShownNow gave before the start. Returns
    // the watch's number for NotPlaced.
    size_t Watch(const launchlist::WindowPlace& place, platform::UniqueHandle process, std::wstring program,
                 Shown before);

    // Signalled while no watch is waiting for its window.
    HANDLE Idle() const;
    // How long, from now, until the last watch's limit has passed (0 when none waits).
    DWORD LongestWaitMs() const;
    // The watches whose window did not appear within their limit, or could not be put.
    std::vector<size_t> NotPlaced() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    platform::UniqueHandle thread_;
};

}  // namespace tolvane::places
