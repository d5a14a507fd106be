/*
 * Turns a launch list entry into keys and paths without touching the disk (LookupOfEntry), then
 * answers one key at a time from the disk and the shell (LookUpPath) with a missing flag and a
 * small icon. ProgramOfEntry plans a start as the run does, and MissingTip builds the user's text
 * from a lookup and its two missing flags.
 */
#include "tolvane/shell/entry_lookup.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/entry_start.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::shell {

namespace {

// Every URL shows the one image of an Internet shortcut.
constexpr wchar_t kUrlKey[] = L"<url>";
// A bare name's key: the path in the list's folder behind a character no path starts with.
constexpr wchar_t kBareNameMark = L'?';

// The shell's small icon of a path, or of a file type by a name alone (which reads no disk).
void IconOf(const std::wstring& path, bool byTypeOnly, PathFacts& facts) {
    SHFILEINFOW info{};
    // With SHGFI_USEFILEATTRIBUTES and FILE_ATTRIBUTE_NORMAL the shell judges by the name's type
    // alone, so the path need not exist.
    const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SYSICONINDEX | (byTypeOnly ? SHGFI_USEFILEATTRIBUTES : 0);
    const DWORD_PTR found =
        SHGetFileInfoW(path.c_str(), byTypeOnly ? FILE_ATTRIBUTE_NORMAL : 0, &info, sizeof info, flags);
    // The icon handle is owned even when the call failed; it is then null.
    facts.icon.reset(info.hIcon);
    // systemImage stays -1 unless the call succeeded and gave an icon.
    if (found != 0 && facts.icon) facts.systemImage = info.iIcon;
}

// The file a path or bare name reaches; empty when there is none.
std::wstring FoundFile(LookupKind kind, const std::wstring& path, const std::wstring& name) {
    // A made-whole path that names something on disk is the answer; only otherwise is a bare name
    // searched for.
    if (paths::KindOfPath(path) != paths::PathKind::None) return path;
    return kind == LookupKind::BareName ? paths::FindBareName(name) : std::wstring();
}

}  // namespace

EntryLookup LookupOfEntry(const launchlist::LaunchEntry& entry, const std::wstring& listFolder) {
    const std::wstring expanded = paths::ExpandVariables(entry.PracPath);
    const startup::EntryTarget target =
        startup::TargetOfEntry(expanded, paths::ExpandVariables(entry.WorkingFolder), listFolder);
    EntryLookup lookup;
    // Both get the same full path, so entries with one working folder share one answer; no folder
    // leaves both empty.
    if (!target.folder.empty()) lookup.folder = lookup.folderKey = paths::FullPath(target.folder);
    switch (target.kind) {
        case startup::EntryTarget::Kind::Url:
            lookup.kind = LookupKind::Url;
            lookup.fileKey = kUrlKey;
            break;
        case startup::EntryTarget::Kind::Path:
            lookup.path = paths::FullPath(target.path);
            lookup.kind = target.bareName ? LookupKind::BareName : LookupKind::File;
            // The mark keeps a bare name's key apart from a file's key for that same path, since
            // the two are answered differently.
            lookup.fileKey = target.bareName ? kBareNameMark + lookup.path : lookup.path;
            // The expanded text as given: it is searched for and shown in the tip.
            if (target.bareName) lookup.name = expanded;
            break;
        case startup::EntryTarget::Kind::None:
        case startup::EntryTarget::Kind::Wildcards:
            break;  // names no one file: nothing to show of it
    }
    return lookup;
}

PathFacts LookUpPath(LookupKind kind, const std::wstring& path, const std::wstring& name) {
    PathFacts facts;
    switch (kind) {
        case LookupKind::Folder:
            facts.missing = !paths::PathExists(path, paths::PathWanted::Folder);
            break;
        case LookupKind::Url:
            // Any name with the .url type gives the Internet shortcut's icon; no file is read.
            IconOf(L"x.url", true, facts);
            break;
        case LookupKind::File:
        case LookupKind::BareName: {
            const std::wstring found = FoundFile(kind, path, name);
            facts.missing = found.empty();
            if (!facts.missing) IconOf(found, false, facts);
            break;
        }
    }
    return facts;
}

std::wstring ProgramOfEntry(const launchlist::LaunchEntry& entry, const std::wstring& listFolder) {
    std::wstring folder;
    // The working folder and arguments are passed empty, as they do not change the program.
    const startup::StartPlan plan = startup::PlanEntry(platform::LoadText(IDS_VERB_OPEN), entry.PracPath, folder, L"", listFolder);
    // A refused plan knows no program.
    return plan.refusal ? std::wstring() : plan.decision.program;
}

std::wstring MissingTip(const EntryLookup& lookup, bool fileMissing, bool folderMissing) {
    std::wstring tip;
    if (fileMissing) {
        tip = lookup.kind == LookupKind::BareName ? platform::LoadText(IDS_NOT_ON_SEARCH_PATH) + L"\n" + lookup.name
                                                  : platform::LoadText(IDS_FILE_MISSING) + L"\n" + lookup.path;
    }
    if (folderMissing) {
        // A line break separates the two parts only when both are there.
        if (!tip.empty()) tip += L"\n";
        tip += platform::LoadText(IDS_FOLDER_MISSING) + L"\n" + lookup.folder;
    }
    return tip;
}

}  // namespace tolvane::shell
