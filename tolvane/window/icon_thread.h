#pragma once
// The thread that asks the disk and the shell about the paths of the list's icons, so that a
// slow drive never holds the window: requests go in, answers come back in batches.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/unique.h"
#include "tolvane/shell/entry_lookup.h"

namespace tolvane::window {

class IconThread {
public:
    struct Request {
        std::wstring key;
        shell::LookupKind kind = shell::LookupKind::File;
        std::wstring path, name;
        unsigned round = 0;  // given back with the answer
    };
    struct Answer {
        std::wstring key;
        bool folder = false;
        unsigned round = 0;
        shell::PathFacts facts;
    };

    // The running thread, or nullptr when the system starts none. owner receives the message
    // when answers wait, and when requests wait for the thread to be woken.
    static std::unique_ptr<IconThread> Start(HWND owner, UINT message);
    // Stops the thread and waits a while for it; it posts nothing afterwards.
    ~IconThread();
    IconThread(const IconThread&) = delete;
    IconThread& operator=(const IconThread&) = delete;

    // Queues the request; the newest is answered first. The thread starts on it when the owner
    // takes the answers, after the paint that asked.
    void Ask(Request request);
    // The answers that wait; wakes the thread for what was asked meanwhile.
    std::vector<Answer> TakeAnswers();

    // What the thread shares with the window.
    struct Shared;

private:
    IconThread(std::shared_ptr<Shared> shared, platform::UniqueHandle thread);

    std::shared_ptr<Shared> shared_;
    platform::UniqueHandle thread_;
    bool wakePosted_ = false;  // the message is on its way to wake the thread
};

}  // namespace tolvane::window
