// platform-free
#pragma once
// The main window's caption: the product alone for an untitled, unchanged list; otherwise the
// file's name (or the untitled name) with "*" before it while changed, then " - " and the product.
#include <string>

namespace tolvane::window {

// What the caption shows; RefreshCaption keeps the last one to set the text only on a change.
struct CaptionState {
    std::wstring fileName;  // the list's file, empty while untitled
    bool changed = false;
    bool operator==(const CaptionState&) const = default;
};

std::wstring MainCaption(const CaptionState& state, const std::wstring& product, const std::wstring& untitled);

}  // namespace tolvane::window
