#include "tolvane/startup/batch.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <vector>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {
namespace {

// A path of the entry as the file system is asked about it, made whole. Empty stays empty.
std::wstring WholePath(const std::wstring& path) { return path.empty() ? path : paths::FullPath(path); }

// The command that opens files of the path's type ("" when the type has none).
std::wstring OpenCommand(const std::wstring& path, const std::wstring& verb) {
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    if (*extension == L'\0') return {};
    DWORD size = 0;
    if (AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_COMMAND, extension, verb.c_str(), nullptr, &size) !=
            S_FALSE ||
        size == 0)
        return {};
    std::wstring command(size, L'\0');
    if (FAILED(AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_COMMAND, extension, verb.c_str(),
                                 command.data(), &size)))
        return {};
    command.resize(command.find(L'\0'));
    return command;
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
    std::wstring shortPath(program.size() + 1, L'\0');
    const DWORD length = GetShortPathNameW(program.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0 || length >= shortPath.size()) return program;
    shortPath.resize(length);
    return shortPath;
}

// The user's words for a start the shell refused: the program's own texts for what it names
// itself, else the system's reason.
std::optional<std::wstring> RefusalReason(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return std::nullopt;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return platform::LoadText(IDS_FILE_MISSING);
    case ERROR_NO_ASSOCIATION:
        return platform::LoadText(IDS_START_NO_PROGRAM);
    default:
        return platform::DescribeError(error);
    }
}

// The program exits right after the run, so the shell must finish each start before it
// returns. The system's error of a refused start, ERROR_SUCCESS when it started.
DWORD ShellOpen(HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                const std::wstring& folder, int showCommand) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = showCommand;
    return ShellExecuteExW(&info) ? ERROR_SUCCESS : GetLastError();
}

// An existing file: a program starts itself; a document starts its associated program with the
// document's path; a file without a program (a shortcut, an Internet shortcut) goes to the
// shell as it is.
std::optional<std::wstring> StartFile(HWND owner, const std::wstring& verb, const std::wstring& path,
                                      const std::wstring& arguments, const std::wstring& folder, int showCommand) {
    // A program is its own associated program: no lookup, which is most of an entry's cost.
    if (IsProgramFile(path))
        return RefusalReason(ShellOpen(owner, verb, StartablePath(path), arguments, folder, showCommand));
    const std::wstring program = AssociatedProgram(path, folder, verb);
    if (program.empty()) {
        const DWORD error = ShellOpen(owner, verb, path, arguments, folder, showCommand);
        // Wine tries a file it has no program for as a program of its own.
        return RefusalReason(error == ERROR_BAD_EXE_FORMAT ? ERROR_NO_ASSOCIATION : error);
    }
    const std::wstring actualPath = paths::GetActualPathName(path);
    if (paths::GetActualPathName(program) == actualPath)
        return RefusalReason(ShellOpen(owner, verb, StartablePath(actualPath), arguments, folder, showCommand));
    return RefusalReason(
        ShellOpen(owner, verb, StartablePath(program), DocumentParameters(path, arguments), folder, showCommand));
}

// Inherited by everything a run starts, so a batch run further down the chain sees it.
const wchar_t kRunningListsVariable[] = L"TOLVANE_RUNNING_LISTS";

std::optional<std::wstring> EnvironmentText(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring text(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, text.data(), size);
    text.resize(length < size ? length : 0);
    return text;
}

}  // namespace

bool ListAlreadyRunning(const std::wstring& listPath) {
    return ChainHolds(EnvironmentText(kRunningListsVariable).value_or(L""), listPath);
}

RunningListMark::RunningListMark(const std::wstring& listPath) : before_(EnvironmentText(kRunningListsVariable)) {
    SetEnvironmentVariableW(kRunningListsVariable, ChainWith(before_.value_or(L""), listPath).c_str());
}

RunningListMark::~RunningListMark() {
    SetEnvironmentVariableW(kRunningListsVariable, before_ ? before_->c_str() : nullptr);
}

std::optional<std::wstring> StartEntry(const std::wstring& path, int showCommand, std::wstring workingFolder,
                                       const std::wstring& arguments, HWND owner, const std::wstring& listFolder) {
    const std::wstring verb = platform::LoadText(IDS_VERB_OPEN);
    const std::wstring expanded = paths::ExpandVariables(path);
    const EntryTarget target = TargetOfEntry(expanded, paths::ExpandVariables(workingFolder), listFolder);
    workingFolder = WholePath(target.folder);
    if (target.kind == EntryTarget::Kind::Url)
        return RefusalReason(ShellOpen(owner, verb, target.path, arguments, workingFolder, showCommand));
    if (target.kind == EntryTarget::Kind::Wildcards) return platform::LoadText(IDS_START_WILDCARDS);
    const std::wstring whole = WholePath(target.path);
    if (workingFolder.empty()) workingFolder = paths::GetFolderPart(whole);
    switch (paths::KindOfPath(whole)) {
        case paths::PathKind::Folder:
        case paths::PathKind::Drive:
            return RefusalReason(ShellOpen(owner, verb, whole, arguments, workingFolder, showCommand));
        case paths::PathKind::File:
            return StartFile(owner, verb, whole, arguments, workingFolder, showCommand);
        case paths::PathKind::None:
            break;
    }
    // Not in the list's folder: the shell looks for a bare name on the search path.
    if (target.bareName)
        return RefusalReason(ShellOpen(owner, verb, expanded, arguments, workingFolder, showCommand));
    return platform::LoadText(IDS_FILE_MISSING);
}

std::vector<StartFailure> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder) {
    return RunEntries(list.Entries(), false, owner, listFolder);
}

std::vector<StartFailure> RunEntries(const std::vector<launchlist::LaunchEntry>& entries, bool chosen, HWND owner,
                                     const std::wstring& listFolder) {
    std::vector<StartFailure> failures;
    // The shell may start a document through COM; joined at the first start, so a run that
    // starts nothing never loads it.
    std::optional<platform::ComApartment> apartment;
    const size_t count = entries.size();  // taken once
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        const launchlist::LaunchEntry& entry = entries[i];
        if (!chosen && entry.PracState != launchlist::kRun) continue;
        const std::optional<int> show = ShowCommandForCode(entry.WindowState);
        if (!show) continue;
        if (!apartment) apartment.emplace();
        std::optional<std::wstring> reason;
        try {
            reason = StartEntry(entry.PracPath, *show, entry.WorkingFolder, entry.Argument, owner, listFolder);
        } catch (const platform::Failure& failure) {
            // One entry's failure never ends the run.
            reason = failure.description();
        }
        if (reason) failures.push_back({entry.PracPath, std::move(*reason)});
    }
    return failures;
}

void ReportStartFailures(const std::vector<StartFailure>& failures, platform::MessageOwner owner) {
    if (failures.empty()) return;
    std::wstring text = platform::LoadText(IDS_START_FAILURES);
    for (const StartFailure& failure : failures) text += L"\n\n" + failure.path + L"\n" + failure.reason;
    platform::ShowMessage(owner.get(), text, platform::LoadText(platform::kTitleTextId), MB_OK | MB_ICONERROR);
}

}  // namespace tolvane::startup
