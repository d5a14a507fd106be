#pragma once
// Every modal prompt goes through here, so that in-process tests can answer from a script
// instead of blocking on a real box.
#include <windows.h>

#include <functional>
#include <string>

namespace platform {

struct MessageBoxCall {
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT flags;
};

// MessageBoxW with the texts as given; returns the button pressed (IDOK, IDYES, ...).
int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags);

// Tests install an answerer; with none installed the real boxes appear.
using MessageBoxAnswerer = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

}  // namespace platform
