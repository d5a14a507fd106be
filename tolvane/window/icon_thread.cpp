#include "tolvane/window/icon_thread.h"

#include <condition_variable>
#include <mutex>

namespace tolvane::window {

namespace {

// How long the end of the window waits for a lookup held by a slow drive; after it, the
// thread ends on its own and posts nothing.
constexpr DWORD kEndWait = 2000;

}  // namespace

struct IconThread::Shared {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<Request> requests;  // the newest, likeliest still shown, is taken first
    std::vector<Answer> answers;
    bool stopping = false;
    HWND owner = nullptr;
    UINT message = 0;
};

namespace {

using Shared = IconThread::Shared;

IconThread::Answer AnswerTo(const IconThread::Request& request) {
    IconThread::Answer answer;
    answer.key = request.key;
    answer.folder = request.kind == shell::LookupKind::Folder;
    answer.round = request.round;
    answer.facts = shell::LookUpPath(request.kind, request.path, request.name);
    return answer;
}

// The next request; false when the thread is to stop.
bool NextRequest(Shared& shared, IconThread::Request& request) {
    std::unique_lock<std::mutex> lock(shared.lock);
    shared.wake.wait(lock, [&] { return shared.stopping || !shared.requests.empty(); });
    if (shared.stopping) return false;
    request = std::move(shared.requests.back());
    shared.requests.pop_back();
    return true;
}

// The thread's own reference keeps the queue alive when the window stops waiting for it.
DWORD WINAPI ThreadMain(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Shared>> own(static_cast<std::shared_ptr<Shared>*>(parameter));
    Shared& shared = **own;
    const platform::ComApartment com;  // the shell's calls want COM
    for (IconThread::Request request; NextRequest(shared, request);) {
        IconThread::Answer answer = AnswerTo(request);
        std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.stopping) return 0;
        // One message for a run of answers: the window takes them all at once.
        if (shared.answers.empty()) PostMessageW(shared.owner, shared.message, 0, 0);
        shared.answers.push_back(std::move(answer));
    }
    return 0;
}

}  // namespace

std::unique_ptr<IconThread> IconThread::Start(HWND owner, UINT message) {
    auto shared = std::make_shared<Shared>();
    shared->owner = owner;
    shared->message = message;
    auto* parameter = new std::shared_ptr<Shared>(shared);
    platform::UniqueHandle thread(CreateThread(nullptr, 0, ThreadMain, parameter, 0, nullptr));
    if (!thread) {
        delete parameter;
        return nullptr;
    }
    return std::unique_ptr<IconThread>(new IconThread(std::move(shared), std::move(thread)));
}

IconThread::IconThread(std::shared_ptr<Shared> shared, platform::UniqueHandle thread)
    : shared_(std::move(shared)), thread_(std::move(thread)) {}

IconThread::~IconThread() {
    {
        std::lock_guard<std::mutex> lock(shared_->lock);
        shared_->stopping = true;
        shared_->requests.clear();
    }
    shared_->wake.notify_all();
    WaitForSingleObject(thread_.get(), kEndWait);
}

void IconThread::Ask(Request request) {
    std::lock_guard<std::mutex> lock(shared_->lock);
    shared_->requests.push_back(std::move(request));
    // The thread is woken by the window's own message, after the paint that asks.
    if (!wakePosted_) wakePosted_ = PostMessageW(shared_->owner, shared_->message, 0, 0) != FALSE;
}

std::vector<IconThread::Answer> IconThread::TakeAnswers() {
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(shared_->lock);
        answers.swap(shared_->answers);
        wakePosted_ = false;
    }
    shared_->wake.notify_one();
    return answers;
}

}  // namespace tolvane::window
