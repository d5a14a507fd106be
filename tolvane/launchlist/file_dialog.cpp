#include "tolvane/launchlist/file_dialog.h"

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"

namespace tolvane::launchlist {

int ShowFileDialog(HWND owner, std::wstring& fileName, int mode, const std::wstring& filter,
                   const std::wstring& title, DWORD flags, const std::wstring& defaultExtension) {
    if (mode != kOpenDialog && mode != kSaveDialog) return platform::kInvalidArgument;
    const bool save = mode == kSaveDialog;
    if (flags == 0) flags = save ? kDefaultSaveFlags : kDefaultOpenFlags;
    // OFN_NOCHANGEDIR: browsing must not move the program's current folder.
    flags |= OFN_EXPLORER | OFN_NOCHANGEDIR;

    const platform::FileDialogResult result = platform::ShowFileDialogPrompt(
        {owner, save, fileName, filter + platform::LoadText(IDS_FILTER_ALL), title, flags, defaultExtension});
    if (result.number == 0) fileName = paths::GetActualPathName(paths::WithDefaultExtension(result.path, defaultExtension));
    return result.number;
}

}  // namespace tolvane::launchlist
