#include "tolvane/places/window_placer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "tolvane/paths/path_fs.h"
#include "tolvane/places/monitors.h"
#include "tolvane/places/place_rules.h"
#include "tolvane/places/shown_windows.h"

namespace tolvane::places {

namespace {

// How often the shown windows are looked at while a watch waits. (An event hook for shown
// windows would be quicker on Windows, but Wine sends such events to no other process, so the
// look would depend on a path no test here can take.)
constexpr DWORD kLookEveryMs = 25;
// How long after the started process ended (or when none was given) its program's windows from
// before the start count: a program that hands over to its running instance has done so by then.
constexpr ULONGLONG kSettleMs = 1000;
constexpr DWORD kEndWaitMs = 3000;

struct WatchState {
    launchlist::WindowPlace place;
    platform::UniqueHandle process;
    DWORD processId = 0;
    std::wstring program;
    WindowPlacer::Shown before;
    ULONGLONG deadline = 0;
    ULONGLONG endedAt = 0;  // when the process was seen ended, or the start without one
    enum class Stage { Waiting, Placed, NotPlaced } stage = Stage::Waiting;
};

}  // namespace

struct WindowPlacer::Shared {
    // Guards the list and each watch's stage; the rest of a watch is the thread's alone once it
    // is added, and stays where it is while others are added.
    std::mutex lock;
    std::vector<std::shared_ptr<WatchState>> watches;
    bool stopping = false;
    platform::UniqueHandle wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    platform::UniqueHandle idle{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
};

namespace {

std::vector<TopWindow> TopWindows(const std::vector<ShownWindow>& shown, const WindowPlacer::Shown& before) {
    std::vector<TopWindow> windows;
    windows.reserve(shown.size());
    for (const ShownWindow& window : shown) {
        const bool existed = std::find(before.begin(), before.end(), window.window) != before.end();
        windows.push_back({reinterpret_cast<uintptr_t>(window.window), window.process, window.image, existed});
    }
    return windows;
}

// One look for a watch's window: placed, its time up, or still waiting.
WatchState::Stage LookFor(WatchState& watch, const std::vector<ShownWindow>& shown,
                          const std::vector<Monitor>& monitors, ULONGLONG now) {
    const bool ended = !watch.process || WaitForSingleObject(watch.process.get(), 0) != WAIT_TIMEOUT;
    if (ended && watch.endedAt == 0) watch.endedAt = now;
    const StartWatch facts{watch.processId, ended, watch.program, ended && now - watch.endedAt >= kSettleMs};
    const std::optional<size_t> found = WindowOfStart(TopWindows(shown, watch.before), facts);
    if (found && PutWindow(shown[*found].window, watch.place, monitors)) return WatchState::Stage::Placed;
    return now < watch.deadline ? WatchState::Stage::Waiting : WatchState::Stage::NotPlaced;
}

// One look for every waiting watch, without the lock while it asks the system (a window that
// is slow to answer never holds the run adding a watch); true while some still wait.
bool LookForAll(WindowPlacer::Shared& shared) {
    std::vector<std::shared_ptr<WatchState>> watches;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        watches = shared.watches;
    }
    // Only this thread changes a stage, so it reads them without the lock.
    const auto waiting = [](const std::shared_ptr<WatchState>& w) { return w->stage == WatchState::Stage::Waiting; };
    if (std::any_of(watches.begin(), watches.end(), waiting)) {
        const std::vector<ShownWindow> shown = ShownWindows();
        const std::vector<Monitor> monitors = CurrentMonitors();
        const ULONGLONG now = GetTickCount64();
        for (const std::shared_ptr<WatchState>& watch : watches) {
            if (!waiting(watch)) continue;
            const WatchState::Stage stage = LookFor(*watch, shown, monitors, now);
            std::lock_guard<std::mutex> guard(shared.lock);
            watch->stage = stage;
        }
    }
    std::lock_guard<std::mutex> guard(shared.lock);
    if (std::any_of(shared.watches.begin(), shared.watches.end(), waiting)) return true;
    SetEvent(shared.idle.get());
    return false;
}

DWORD WINAPI PlacerMain(void* parameter) {
    const std::unique_ptr<std::shared_ptr<WindowPlacer::Shared>> own(
        static_cast<std::shared_ptr<WindowPlacer::Shared>*>(parameter));
    WindowPlacer::Shared& shared = **own;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(shared.lock);
            if (shared.stopping) break;
        }
        const DWORD wait = LookForAll(shared) ? kLookEveryMs : INFINITE;
        WaitForSingleObject(shared.wake.get(), wait);
    }
    return 0;
}

}  // namespace

WindowPlacer::WindowPlacer() : shared_(std::make_shared<Shared>()) {}

WindowPlacer::~WindowPlacer() {
    if (!thread_) return;
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->stopping = true;
    }
    SetEvent(shared_->wake.get());
    WaitForSingleObject(thread_.get(), kEndWaitMs);
}

WindowPlacer::Shown WindowPlacer::ShownNow() { return ShownWindowHandles(); }

size_t WindowPlacer::Watch(const launchlist::WindowPlace& place, platform::UniqueHandle process, std::wstring program,
                           Shown before) {
    size_t number = 0;
    {
        auto watch = std::make_shared<WatchState>();
        watch->place = place;
        watch->processId = process ? GetProcessId(process.get()) : 0;
        watch->process = std::move(process);
        // In its on-disk form, as the system names a process's program.
        watch->program = program.empty() ? program : paths::GetActualPathName(program);
        watch->before = std::move(before);
        watch->deadline = GetTickCount64() + place.LimitSeconds * 1000ULL;
        std::lock_guard<std::mutex> guard(shared_->lock);
        number = shared_->watches.size();
        shared_->watches.push_back(std::move(watch));
        ResetEvent(shared_->idle.get());
    }
    if (!thread_) {
        auto* parameter = new std::shared_ptr<Shared>(shared_);
        thread_.reset(CreateThread(nullptr, 0, PlacerMain, parameter, 0, nullptr));
        if (!thread_) {
            delete parameter;
            // Without a thread of its own, nothing is placed: each watch is named as not placed.
            std::lock_guard<std::mutex> guard(shared_->lock);
            for (const std::shared_ptr<WatchState>& watch : shared_->watches) watch->stage = WatchState::Stage::NotPlaced;
            SetEvent(shared_->idle.get());
            return number;
        }
    }
    SetEvent(shared_->wake.get());
    return number;
}

HANDLE WindowPlacer::Idle() const { return shared_->idle.get(); }

DWORD WindowPlacer::LongestWaitMs() const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    const ULONGLONG now = GetTickCount64();
    ULONGLONG longest = 0;
    for (const std::shared_ptr<WatchState>& watch : shared_->watches)
        if (watch->stage == WatchState::Stage::Waiting && watch->deadline > now)
            longest = std::max(longest, watch->deadline - now);
    return static_cast<DWORD>(longest);
}

std::vector<size_t> WindowPlacer::NotPlaced() const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    std::vector<size_t> numbers;
    for (size_t i = 0; i < shared_->watches.size(); ++i)
        if (shared_->watches[i]->stage != WatchState::Stage::Placed) numbers.push_back(i);
    return numbers;
}

}  // namespace tolvane::places
