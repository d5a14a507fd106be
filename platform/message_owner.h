#pragma once
// The window that owns a program's messages. A start without a window of its own (a batch run)
// makes a hidden one only when its first message needs it: a run with nothing to say then makes
// no window, and window-making is most of what such a start would cost.
#include <windows.h>

#include <string>

#include "platform/unique.h"

namespace platform {

// A hidden top-level window of a class of its own, made on first use, destroyed with the owner.
class LateOwnerWindow {
public:
    LateOwnerWindow(std::wstring className, std::wstring caption)
        : className_(std::move(className)), caption_(std::move(caption)) {}
    // Made on the first call; nullptr when the system makes none (a box then has no owner).
    HWND get();

private:
    std::wstring className_;
    std::wstring caption_;
    UniqueWindow window_;
};

// Where a service's messages go: a window the caller has, or a late one, made only when a
// message is shown.
class MessageOwner {
public:
    MessageOwner(HWND window) : window_(window) {}  // NOLINT: a window is an owner as it is
    MessageOwner(LateOwnerWindow& late) : late_(&late) {}  // NOLINT: as is a late one
    HWND get() const { return late_ != nullptr ? late_->get() : window_; }

private:
    HWND window_ = nullptr;
    LateOwnerWindow* late_ = nullptr;
};

}  // namespace platform
