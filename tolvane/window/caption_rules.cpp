// platform-free
#include "tolvane/window/caption_rules.h"

#include "tolvane/paths/path_rules.h"

namespace tolvane::window {

std::wstring MainCaption(const CaptionState& state, const std::wstring& product, const std::wstring& untitled) {
    if (state.fileName.empty() && !state.changed) return product;
    // The name as a folder window shows it, extension included.
    const std::wstring name = state.fileName.empty() ? untitled : paths::GetFileNamePart(state.fileName);
    return (state.changed ? L"*" : L"") + name + L" - " + product;
}

}  // namespace tolvane::window
