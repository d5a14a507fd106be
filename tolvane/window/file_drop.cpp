/*
 * Turns files dropped on the window or copied to the clipboard into rows, or opens a data file
 * found among them. A shell drop and a paste both read the drop's memory through DroppedPaths.
 * AddDroppedOrRefuse then passes the names to AddDroppedFiles, or shows the damaged-drop message
 * when they cannot be read. AddDroppedFiles classifies every name and either opens the data file
 * DataFileToOpen picks, after the save question, or builds one entry per name for AddEntries. The
 * shell's drop is released here once it is read; the clipboard's is not.
 */
#include "tolvane/window/file_drop.h"

#include <optional>
#include <utility>

#include "platform/ansi.h"
#include "platform/prompts.h"
#include "platform/unique.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/window/drop_rules.h"
#include "tolvane/window/list_editing.h"

namespace tolvane::window {
namespace {

// The drop's names, read against the size of its memory: one made by another program may lie
// about where its list is or where it ends. nullopt for such a drop.
std::optional<std::vector<std::wstring>> DroppedPaths(HGLOBAL drop) {
    // ReadDropNames gets the locked bytes together with their size, so that names running past the
    // end of the block are refused rather than read.
    const platform::LockedMemory memory(drop);
    std::optional<DropNames> names = ReadDropNames(memory.data(), memory.size());
    if (!names) return std::nullopt;
    // Wide names are moved out as they are; ANSI names are converted one by one with FromAnsi.
    if (names->wide) return std::move(names->wideNames);
    std::vector<std::wstring> paths;
    for (const std::string& name : names->ansiNames) paths.push_back(platform::FromAnsi(name));
    return paths;
}

launchlist::LaunchEntry EntryFor(const std::wstring& path, DroppedKind kind) {
    if (kind == DroppedKind::Shortcut) {
        // A shortcut that cannot be read falls through and becomes a row for the shortcut file
        // itself.
        const std::optional<shell::ShortcutTarget> target = shell::ReadShortcut(path);
        // A shortcut to no file (a virtual folder) is started as itself.
        if (target && !target->path.empty())
            return EntryForShortcut(target->path, target->arguments, target->workingFolder, target->showCommand);
    }
    return EntryForDroppedItem(path);
}

bool FocusIsEditField() {
    HWND focus = GetFocus();
    // The 16-character buffer holds "Edit". A longer class name is cut short and can then never
    // compare equal to it, even ignoring case.
    wchar_t className[16] = L"";
    return focus != nullptr && GetClassNameW(focus, className, 16) > 0 && lstrcmpiW(className, L"Edit") == 0;
}

}  // namespace

void AddDroppedFiles(FrmMain& form, const std::vector<std::wstring>& files) {
    std::vector<DroppedKind> kinds;
    // The kinds parallel the files, index for index, which both the data-file choice and the loop
    // below rely on.
    for (const std::wstring& file : files) kinds.push_back(KindOfDropped(file, paths::PathExists(file, paths::PathWanted::Folder)));
    if (const std::optional<size_t> dataFile = DataFileToOpen(kinds)) {
        // When a data file is found, every other dropped item is ignored, including when the user
        // cancels the save question.
        if (ConfirmSaveChanges(form)) OpenListFile(form, files[*dataFile]);
        return;
    }
    std::vector<launchlist::LaunchEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) entries.push_back(EntryFor(files[i], kinds[i]));
    AddEntries(form, std::move(entries));
}

namespace {

void AddDroppedOrRefuse(FrmMain& form, const std::optional<std::vector<std::wstring>>& files) {
    if (files) {
        AddDroppedFiles(form, *files);
    } else {
        platform::ShowTextMessage(form.hwnd, IDS_DAMAGED_DROP, MB_OK | MB_ICONERROR);
    }
}

}  // namespace

void AcceptDroppedFiles(FrmMain& form) { DragAcceptFiles(form.hwnd, TRUE); }

void frmMain_DropFiles(FrmMain& form, HDROP drop) {
    std::optional<std::vector<std::wstring>> files;
    {
        // The inner block releases the drop before any save question or message is shown.
        const platform::UniqueDrop owned(drop);
        files = DroppedPaths(drop);
    }
    AddDroppedOrRefuse(form, files);
}

void mnuEditPaste_Click(FrmMain& form) {
    if (FocusIsEditField()) {
        SendMessageW(GetFocus(), WM_PASTE, 0, 0);
        return;
    }
    std::optional<std::vector<std::wstring>> files;
    {
        // The clipboard's own drop: read while it is open, and never released here.
        const platform::OpenedClipboard clipboard(form.hwnd);
        // When the clipboard cannot be opened, for example because another program holds it, the
        // paste does nothing and shows no message.
        if (!clipboard) return;
        HANDLE data = GetClipboardData(CF_HDROP);
        if (data == nullptr) return;
        // The clipboard is closed when this block ends, before any row is added or any message is
        // shown.
        files = DroppedPaths(static_cast<HGLOBAL>(data));
    }
    AddDroppedOrRefuse(form, files);
}

}  // namespace tolvane::window
