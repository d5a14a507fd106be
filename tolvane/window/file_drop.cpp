#include "tolvane/window/file_drop.h"

#include <optional>
#include <utility>

#include "platform/grow_buffer.h"
#include "platform/unique.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/window/drop_rules.h"
#include "tolvane/window/list_editing.h"

namespace tolvane::window {
namespace {

std::vector<std::wstring> DroppedPaths(HDROP drop) {
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Room for the length it gives and one more, so that the whole name is seen to fit.
        const size_t size = DragQueryFileW(drop, i, nullptr, 0) + 2;
        const auto name = [&](wchar_t* buffer, DWORD room) { return DragQueryFileW(drop, i, buffer, room); };
        std::optional<std::wstring> path = platform::GrowBuffer(platform::TooSmall::Cuts, size, name);
        if (path && !path->empty()) paths.push_back(std::move(*path));
    }
    return paths;
}

launchlist::LaunchEntry EntryFor(const std::wstring& path, DroppedKind kind) {
    if (kind == DroppedKind::Shortcut) {
        const std::optional<shell::ShortcutTarget> target = shell::ReadShortcut(path);
        // A shortcut to no file (a virtual folder) is started as itself.
        if (target && !target->path.empty())
            return EntryForShortcut(target->path, target->arguments, target->workingFolder, target->showCommand);
    }
    return EntryForDroppedItem(path);
}

bool FocusIsEditField() {
    HWND focus = GetFocus();
    wchar_t className[16] = L"";
    return focus != nullptr && GetClassNameW(focus, className, 16) > 0 && lstrcmpiW(className, L"Edit") == 0;
}

}  // namespace

void AddDroppedFiles(FrmMain& form, const std::vector<std::wstring>& files) {
    std::vector<DroppedKind> kinds;
    for (const std::wstring& file : files) kinds.push_back(KindOfDropped(file, paths::PathExists(file, paths::PathWanted::Folder)));
    if (const std::optional<size_t> dataFile = DataFileToOpen(kinds)) {
        if (ConfirmSaveChanges(form)) OpenListFile(form, files[*dataFile]);
        return;
    }
    std::vector<launchlist::LaunchEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) entries.push_back(EntryFor(files[i], kinds[i]));
    AddEntries(form, std::move(entries));
}

void AcceptDroppedFiles(FrmMain& form) { DragAcceptFiles(form.hwnd, TRUE); }

void frmMain_DropFiles(FrmMain& form, HDROP drop) {
    std::vector<std::wstring> files;
    {
        const platform::UniqueDrop owned(drop);
        files = DroppedPaths(drop);
    }
    AddDroppedFiles(form, files);
}

void mnuEditPaste_Click(FrmMain& form) {
    if (FocusIsEditField()) {
        SendMessageW(GetFocus(), WM_PASTE, 0, 0);
        return;
    }
    std::vector<std::wstring> files;
    {
        // The clipboard's own drop: read while it is open, and never released here.
        const platform::OpenedClipboard clipboard(form.hwnd);
        if (!clipboard) return;
        if (HANDLE data = GetClipboardData(CF_HDROP)) files = DroppedPaths(static_cast<HDROP>(data));
    }
    AddDroppedFiles(form, files);
}

}  // namespace tolvane::window
