#include "tolvane/startup/entry_start.h"

#include <shlwapi.h>

#include <cwchar>
#include <optional>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/grow_buffer.h"
#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/paths/shortcut_chain_rules.h"
#include "tolvane/paths/shortcut_file.h"
#include "tolvane/resources/resource.h"

namespace tolvane::startup {
namespace {

// A path of the entry as the file system is asked about it, made whole. Empty stays empty.
std::wstring WholePath(const std::wstring& path) { return path.empty() ? path : paths::FullPath(path); }

// The command that opens files of the path's type ("" when the type has none).
std::wstring OpenCommand(const std::wstring& path, const std::wstring& verb) {
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    if (*extension == L'\0') return {};
    // Asked for the size first: the answer to a buffer too small is not the same on every system.
    const auto query = [&](wchar_t* buffer, DWORD size) -> DWORD {
        DWORD length = size;
        const HRESULT result = AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_COMMAND, extension, verb.c_str(),
                                                 size == 0 ? nullptr : buffer, &length);
        if (size == 0) return result == S_FALSE ? length : 0;
        return SUCCEEDED(result) ? static_cast<DWORD>(std::wcslen(buffer)) : 0;
    };
    return platform::GrowBuffer(platform::TooSmall::NeedsSize, 0, query).value_or(std::wstring());
}

// The program the shell opens the file with; empty when there is none. Wine's FindExecutableW
// expands the command into a buffer of 260 characters and overflows its stack beyond that, so
// a longer command is read here instead; the own buffer is large for the same reason.
std::wstring AssociatedProgram(const std::wstring& path, const std::wstring& folder, const std::wstring& verb) {
    const std::wstring command = OpenCommand(path, verb);
    if (command.size() + path.size() >= MAX_PATH) return ProgramOfCommand(command, path);
    std::vector<wchar_t> buffer(32768, L'\0');
    FindExecutableW(path.c_str(), folder.c_str(), buffer.data());
    buffer.back() = L'\0';
    return paths::UnquotePath(buffer.data(), false, 0);
}

// The program's path as the shell can start it: the shell takes no program path of 260
// characters or more, so such a path goes by its short (8.3) form where the volume has one.
std::wstring StartablePath(const std::wstring& program) {
    if (program.size() < MAX_PATH) return program;
    // A short form is never longer than the long one.
    const size_t room = program.size() + 1;
    const std::optional<std::wstring> shortPath = platform::GrowBuffer(
        platform::TooSmall::NeedsSize, room,
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(program.c_str(), buffer, size); }, room);
    return shortPath && !shortPath->empty() ? *shortPath : program;
}

TargetFound Found(paths::PathKind kind) {
    switch (kind) {
        case paths::PathKind::File:
            return TargetFound::File;
        case paths::PathKind::Folder:
        case paths::PathKind::Drive:
            return TargetFound::Folder;
        case paths::PathKind::None:
            break;
    }
    return TargetFound::Nothing;
}

// A shortcut the start reaches is followed to where it leads before the shell sees it.
void FollowShortcutsOf(const std::wstring& file, StartFacts& facts) {
    if (paths::IsShortcutFile(file)) facts.shortcuts = paths::FollowShortcuts(file, paths::ShortcutTargetPath);
}

// What the file system and the shell say of the entry, asked in the order the decision needs
// them; the working folder is made whole (and native) as the start takes it.
StartFacts GatherFacts(const std::wstring& verb, const std::wstring& path, std::wstring& workingFolder,
                       const std::wstring& listFolder) {
    StartFacts facts;
    facts.expanded = paths::ExpandVariables(path);
    facts.target = TargetOfEntry(facts.expanded, paths::ExpandVariables(workingFolder), listFolder);
    workingFolder = WholePath(facts.target.folder);
    if (facts.target.kind == EntryTarget::Kind::Path) {
        facts.whole = WholePath(facts.target.path);
        if (workingFolder.empty()) workingFolder = paths::GetFolderPart(facts.whole);
        // The system folder the user means, from the 32-bit program too.
        workingFolder = paths::NativeSystemFolder(workingFolder);
        facts.reached = paths::NativeSystemFile(facts.whole);
        facts.found = Found(paths::KindOfPath(facts.reached));
        if (facts.found == TargetFound::File) FollowShortcutsOf(facts.reached, facts);
    }
    if (NeedsAssociation(facts)) {
        facts.associatedProgram = AssociatedProgram(facts.reached, workingFolder, verb);
        if (!facts.associatedProgram.empty()) {
            facts.storedPath = paths::GetActualPathName(facts.reached);
            facts.programIsTheFile = paths::GetActualPathName(facts.associatedProgram) == facts.storedPath;
        }
    }
    if (NeedsBareNameSearch(facts)) {
        facts.searchedProgram = paths::FindBareName(facts.expanded);
        FollowShortcutsOf(facts.searchedProgram, facts);
    }
    facts.folderMissing =
        !facts.target.folder.empty() && !paths::PathExists(workingFolder, paths::PathWanted::Folder);
    return facts;
}

std::wstring RefusalText(StartRefusal why, const paths::ShortcutChainEnd& shortcuts) {
    switch (why) {
        case StartRefusal::ShortcutLoop:
            return platform::LoadText(IDS_START_SHORTCUT_LOOP, {shortcuts.path});
        case StartRefusal::ShortcutChainTooLong:
            return platform::LoadText(IDS_START_SHORTCUT_CHAIN, {std::to_wstring(paths::kMaxShortcutChain)});
        case StartRefusal::TooLong:
            return platform::LoadText(IDS_START_TOO_LONG, {std::to_wstring(kMaxShellText)});
        case StartRefusal::Wildcards:
            return platform::LoadText(IDS_START_WILDCARDS);
        case StartRefusal::FolderMissing:
            return platform::LoadText(IDS_FOLDER_MISSING);
        case StartRefusal::FileMissing:
        case StartRefusal::None:
            break;
    }
    return platform::LoadText(IDS_FILE_MISSING);
}

DWORD ShellExecuteStarter(SHELLEXECUTEINFOW& info) { return ShellExecuteExW(&info) ? ERROR_SUCCESS : GetLastError(); }

ShellStarter& CurrentStarter() {
    static ShellStarter starter = ShellExecuteStarter;
    return starter;
}

}  // namespace

// The user's words for a start the shell refused: the program's own texts for what it names
// itself, else the system's reason.
std::optional<std::wstring> RefusalReason(DWORD error, const std::wstring& file) {
    switch (error) {
    case ERROR_SUCCESS:
        return std::nullopt;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return platform::LoadText(IDS_FILE_MISSING);
    case ERROR_NO_ASSOCIATION:
        return platform::LoadText(IDS_START_NO_PROGRAM);
    case ERROR_CANCELLED:
        // The user or the system said no to the elevation.
        return platform::LoadText(IDS_START_ELEVATION_REFUSED);
    default:
        return platform::DescribeError(error, {file});
    }
}

// The entry's facts, the decision on them, and the decision as the shell can take it.
StartPlan PlanEntry(const std::wstring& verb, const std::wstring& path, std::wstring& workingFolder,
                    const std::wstring& arguments, const std::wstring& listFolder) {
    StartPlan plan;
    const StartFacts facts = GatherFacts(verb, path, workingFolder, listFolder);
    plan.decision = DecideStart(facts, arguments);
    if (plan.decision.refusal != StartRefusal::None) {
        plan.refusal = RefusalText(plan.decision.refusal, facts.shortcuts);
    } else if (plan.decision.fileIsProgramPath) {
        plan.decision.file = StartablePath(plan.decision.file);
    }
    return plan;
}
// The program exits right after the run, so the shell must finish each start before it
// returns. The system's error of a refused start, ERROR_SUCCESS when it started; with
// wantProcess, the started process where the shell gives it.
DWORD ShellOpen(HWND owner, const std::wstring& verb, const StartPlan& plan, const std::wstring& folder,
                int showCommand, platform::UniqueHandle* process) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (process != nullptr ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.hwnd = owner;
    info.lpVerb = verb.c_str();
    info.lpFile = plan.decision.file.c_str();
    info.lpParameters = plan.decision.parameters.empty() ? nullptr : plan.decision.parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = showCommand;
    const DWORD error = CurrentStarter()(info);
    if (process != nullptr && error == ERROR_SUCCESS) process->reset(info.hProcess);
    if (error == ERROR_BAD_EXE_FORMAT && plan.decision.fileWithoutProgram) return ERROR_NO_ASSOCIATION;
    return error;
}

void SetShellStarter(ShellStarter starter) { CurrentStarter() = starter ? std::move(starter) : ShellExecuteStarter; }

}  // namespace tolvane::startup
