#include "tolvane/launchlist/file_dialog.h"

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"

namespace tolvane::launchlist {

namespace {
StoredFormWalk storedFormWalk = nullptr;
}  // namespace

void SetStoredFormWalk(StoredFormWalk walk) { storedFormWalk = walk; }

int ShowFileDialog(HWND owner, std::wstring& fileName, int mode, const std::wstring& filter,
                   const std::wstring& title, DWORD flags, const std::wstring& defaultExtension) {
    if (mode != kOpenDialog && mode != kSaveDialog) return platform::kInvalidArgument;
    const bool save = mode == kSaveDialog;
    if (flags == 0) flags = save ? kDefaultSaveFlags : kDefaultOpenFlags;
    // OFN_NOCHANGEDIR: browsing must not move the program's current folder.
    flags |= OFN_EXPLORER | OFN_NOCHANGEDIR;

    const platform::FileDialogResult result = platform::ShowFileDialogPrompt(
        {owner, save, fileName, filter + platform::LoadText(IDS_FILTER_ALL), title, flags, defaultExtension});
    if (result.number != 0) return result.number;
    fileName = paths::WithDefaultExtension(result.path, defaultExtension);
    try {
        fileName = storedFormWalk != nullptr ? storedFormWalk(fileName) : paths::GetActualPathName(fileName);
    } catch (const platform::Failure& failure) {
        // The chosen name stands as the dialog gave it; the caller hears why it is not walked.
        return failure.number();
    }
    return 0;
}

}  // namespace tolvane::launchlist
