#include "tolvane/startup/run_pacer.h"

#include <algorithm>

#include "platform/message_loop.h"
#include "platform/text.h"
#include "tolvane/resources/resource.h"

namespace tolvane::startup {
namespace {

// How often a wait looks at the clock and the process while no message comes.
constexpr DWORD kSliceMs = 100;

}  // namespace

RunPacer::RunPacer(HWND owner, std::wstring listName, size_t total)
    : owner_(owner), start_(GetTickCount64()), listName_(std::move(listName)), total_(total) {}

RunPacer::~RunPacer() {
    // The owner first, so that it takes the activation back from the progress window.
    if (ownerDisabled_) EnableWindow(owner_, TRUE);
}

// WM_INITDIALOG sets no focus: the keyboard stays with the program the run started.
INT_PTR RunPacer::HandleDialog(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        cancelled_ = true;
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        return TRUE;
    }
    return FALSE;
}

void RunPacer::ShowWindowWhenDue() {
    if (window_ || GetTickCount64() - start_ < kShowAfterMs) return;
    const auto handle = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        return HandleDialog(dialog, message, wParam);
    };
    if (!window_.Create(GetModuleHandleW(nullptr), IDD_RUN_PROGRESS, owner_, handle)) return;
    const std::wstring product = platform::LoadText(IDS_PRODUCT);
    const std::wstring caption = listName_.empty() ? product : listName_ + L" - " + product;
    SetWindowTextW(window_.get(), caption.c_str());
    ShowCount();
    Show(statusId_, path_, seconds_);
    // Above the programs the run starts (one may come up maximised during a delay), so that
    // Cancel stays in reach, but never active: the started program keeps the keyboard.
    SetWindowPos(window_.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(window_.get());
}

void RunPacer::ShowCount() {
    if (!window_ || total_ == 0) return;
    const std::wstring text = platform::LoadText(IDS_PROGRESS_COUNT, {std::to_wstring(number_), std::to_wstring(total_)});
    SetDlgItemTextW(window_.get(), IDC_PROGRESS_COUNT, text.c_str());
}

void RunPacer::NextEntry() {
    ++number_;
    ShowCount();
}

void RunPacer::Show(UINT statusId, const std::wstring& path, unsigned seconds) {
    const bool changed = statusId != statusId_ || seconds != seconds_ || path != path_;
    statusId_ = statusId;
    seconds_ = seconds;
    path_ = path;
    ShowWindowWhenDue();
    if (!window_ || (!changed && GetWindowTextLengthW(GetDlgItem(window_.get(), IDC_PROGRESS_TEXT)) > 0)) return;
    const std::wstring status = platform::LoadText(statusId, {std::to_wstring(seconds)});
    SetDlgItemTextW(window_.get(), IDC_PROGRESS_STATUS, status.c_str());
    SetDlgItemTextW(window_.get(), IDC_PROGRESS_TEXT, path.c_str());
}

void RunPacer::Starting(const std::wstring& path) {
    Show(IDS_PROGRESS_STARTING, path);
    // A run that shows nothing touches no window code.
    if (window_) DrainMessages();
}

void RunPacer::DrainMessages() {
    if (const std::optional<int> quit = platform::PumpWaitingMessages(window_.get())) {
        // The program is asked to end: the run stops, and the loop after it sees the quit.
        PostQuitMessage(*quit);
        cancelled_ = true;
    }
    window_.ThrowFailure();
}

bool RunPacer::Pump(ULONGLONG until, HANDLE process, Until what) {
    if (owner_ != nullptr && !ownerDisabled_ && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        ownerDisabled_ = true;
    }
    for (;;) {
        DrainMessages();
        if (cancelled_) return false;
        if (statusId_ == IDS_PROGRESS_DELAY) {
            const ULONGLONG now = GetTickCount64();
            Show(statusId_, path_, static_cast<unsigned>((until > now ? until - now + 999 : 0) / 1000));
        } else {
            ShowWindowWhenDue();
        }
        if (process != nullptr) {
            if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return true;  // ended
            // WAIT_FAILED: a process without a message queue has no idle state to wait for.
            if (what == Until::InputIdle && WaitForInputIdle(process, 0) != WAIT_TIMEOUT) return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return true;
        const auto slice = static_cast<DWORD>(std::min<ULONGLONG>(until - now, kSliceMs));
        const DWORD handles = process != nullptr && what == Until::Exit ? 1 : 0;
        MsgWaitForMultipleObjectsEx(handles, &process, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

bool RunPacer::Delay(unsigned seconds, const std::wstring& path) {
    if (seconds == 0) return !cancelled_;
    Show(IDS_PROGRESS_DELAY, path, seconds);
    return Pump(GetTickCount64() + seconds * 1000ULL, nullptr, Until::Time);
}

bool RunPacer::WaitFor(HANDLE process, launchlist::WaitMode mode, unsigned limitSeconds, const std::wstring& path) {
    if (mode == launchlist::WaitMode::None || process == nullptr) return !cancelled_;
    const bool exit = mode == launchlist::WaitMode::Exit;
    Show(exit ? IDS_PROGRESS_WAIT_EXIT : IDS_PROGRESS_WAIT_IDLE, path);
    return Pump(GetTickCount64() + limitSeconds * 1000ULL, process, exit ? Until::Exit : Until::InputIdle);
}

bool RunPacer::WaitForPlaces(HANDLE done, DWORD limitMs) {
    if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) return !cancelled_;
    Show(IDS_PROGRESS_WAIT_PLACE, L"");
    return Pump(GetTickCount64() + limitMs, done, Until::Exit);
}

}  // namespace tolvane::startup
