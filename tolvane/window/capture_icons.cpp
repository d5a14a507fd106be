#include "tolvane/window/capture_icons.h"

#include <optional>

#include "tolvane/shell/entry_lookup.h"

namespace tolvane::window {
namespace {

// How long a window may take to name its icon: long enough for a program that runs, short
// enough that a busy one does not keep the dialog from opening.
constexpr UINT kIconAnswerMs = 250;

// The icon the window shows (the window keeps it; it may be none); nothing when the window did
// not answer in time.
std::optional<HICON> AskedIcon(HWND window) {
    DWORD_PTR icon = 0;
    if (SendMessageTimeoutW(window, WM_GETICON, ICON_SMALL2, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kIconAnswerMs, &icon) == 0)
        return std::nullopt;
    return reinterpret_cast<HICON>(icon);
}

}  // namespace

CaptureIcons::CaptureIcons()
    : images_(ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK, 8, 8)) {}

int CaptureIcons::Add(HWND window, DWORD process, const std::wstring& program) {
    // The image list copies each icon: those of the window and its class stay theirs.
    HICON shown = nullptr;
    if (!silent_.contains(process)) {
        const std::optional<HICON> asked = AskedIcon(window);
        if (!asked) silent_.insert(process);
        shown = asked.value_or(nullptr);
    }
    if (shown == nullptr) shown = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    if (shown != nullptr) return ImageList_ReplaceIcon(images_.get(), -1, shown);
    const shell::PathFacts file = shell::LookUpPath(shell::LookupKind::File, program, {});
    if (file.icon) return ImageList_ReplaceIcon(images_.get(), -1, file.icon.get());
    const auto system = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    return ImageList_ReplaceIcon(images_.get(), -1, system);
}

}  // namespace tolvane::window
