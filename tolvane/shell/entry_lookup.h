#pragma once
// What the disk and the shell say of a launch list entry: the icon of what it starts and whether
// that or its working folder is missing. An entry is read as the batch run reads it.
#include <string>

#include "platform/unique.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::shell {

// What a path is asked as.
enum class LookupKind { File, BareName, Url, Folder };

// What an entry asks of the disk. A key names one answer: entries with the same key share it.
struct EntryLookup {
    std::wstring fileKey, folderKey;  // empty: nothing to look up
    LookupKind kind = LookupKind::File;
    std::wstring path;    // the file made whole
    std::wstring name;    // a bare name as the entry gives it
    std::wstring folder;  // the working folder made whole
};

// What the entry names, after its variables are expanded; relative paths from the list's folder.
// Reads no disk.
EntryLookup LookupOfEntry(const launchlist::LaunchEntry& entry, const std::wstring& listFolder);

// What the disk and the shell answered of one path.
struct PathFacts {
    bool missing = false;
    int systemImage = -1;  // the system image list's index of the icon; -1 for none
    platform::UniqueIcon icon;
};

// Asks the disk and the shell (the calling thread has joined COM): whether a file, a bare name
// (searched as the shell would start it) or a folder exists, and the small icon of a file or of
// every URL. Blocks as long as the drive takes.
PathFacts LookUpPath(LookupKind kind, const std::wstring& path, const std::wstring& name);

// The program a start of the entry runs, found as the run finds it (startup::PlanEntry): the
// file itself, a bare name where the search finds it, or for a document the program its type
// opens it with. The working folder and the arguments change nothing of it and are not asked.
// Empty when none is known: a URL, a folder, a missing file, a type without a program. Asks
// the disk and the shell's associations.
std::wstring ProgramOfEntry(const launchlist::LaunchEntry& entry, const std::wstring& listFolder);

// What is missing of the entry, for the user: the file (or the bare name), then the folder.
std::wstring MissingTip(const EntryLookup& lookup, bool fileMissing, bool folderMissing);

}  // namespace tolvane::shell
