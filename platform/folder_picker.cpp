// The system's folder picker, apart from the other prompts so that only a program that picks
// folders needs the shell's library.
#include <shlobj.h>

#include "platform/prompts.h"
#include "platform/unique.h"

namespace platform {
namespace {
FolderPickerAnswerer& PickerAnswerer() {
    static FolderPickerAnswerer answerer;
    return answerer;
}

// Selects the start folder once the picker is up; the picker takes no start path of its own.
int CALLBACK SelectStartFolder(HWND picker, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}
}  // namespace

std::optional<std::wstring> ShowFolderPicker(const FolderPickerCall& call) {
    if (PickerAnswerer()) return PickerAnswerer()(call);
    // The new dialog style needs the thread in a single-threaded apartment.
    const ComApartment apartment;
    BROWSEINFOW info{};
    info.hwndOwner = call.owner;
    info.lpszTitle = call.title.c_str();
    info.ulFlags = call.flags;
    info.lpfn = SelectStartFolder;
    info.lParam = call.startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(call.startFolder.c_str());
    const UniqueItemIdList chosen(SHBrowseForFolderW(&info));
    wchar_t path[MAX_PATH] = {};
    if (!chosen || !SHGetPathFromIDListW(chosen.get(), path)) return std::nullopt;
    return std::wstring(path);
}

void SetFolderPickerAnswerer(FolderPickerAnswerer answerer) { PickerAnswerer() = std::move(answerer); }

}  // namespace platform
