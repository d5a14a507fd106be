#include "tolvane/startup/batch.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>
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
#include "tolvane/startup/run_pacer.h"
#include "tolvane/startup/running_programs.h"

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

// What the shell is asked to start for an entry, or why the entry cannot start.
struct StartPlan {
    std::optional<std::wstring> refusal;
    std::wstring file, parameters;
    // The program that will run, for "already running"; empty when it is not known (a URL, a
    // folder, a file without a program).
    std::wstring program;
    // Wine tries a file it has no program for as a program of its own.
    bool fileWithoutProgram = false;
};

StartPlan Refused(std::wstring reason) {
    StartPlan plan;
    plan.refusal = std::move(reason);
    return plan;
}

StartPlan Open(std::wstring file, std::wstring parameters, std::wstring program = {}) {
    StartPlan plan;
    plan.file = std::move(file);
    plan.parameters = std::move(parameters);
    plan.program = std::move(program);
    return plan;
}

// An existing file: a program starts itself; a document starts its associated program with the
// document's path; a file without a program (a shortcut, an Internet shortcut) goes to the
// shell as it is.
StartPlan PlanFile(const std::wstring& verb, const std::wstring& path, const std::wstring& arguments,
                   const std::wstring& folder) {
    // A program is its own associated program: no lookup, which is most of an entry's cost.
    if (paths::IsProgramFile(path)) return Open(StartablePath(path), arguments, path);
    const std::wstring program = AssociatedProgram(path, folder, verb);
    if (program.empty()) {
        StartPlan plan = Open(path, arguments);
        plan.fileWithoutProgram = true;
        return plan;
    }
    const std::wstring actualPath = paths::GetActualPathName(path);
    if (paths::GetActualPathName(program) == actualPath)
        return Open(StartablePath(actualPath), arguments, actualPath);
    return Open(StartablePath(program), DocumentParameters(path, arguments), program);
}

std::wstring TooLongReason() { return platform::LoadText(IDS_START_TOO_LONG, {std::to_wstring(kMaxShellText)}); }

StartPlan PlanTarget(const std::wstring& verb, const std::wstring& expanded, const EntryTarget& target,
                     std::wstring& workingFolder, const std::wstring& arguments) {
    if (target.kind == EntryTarget::Kind::Url) {
        if (target.path.size() + arguments.size() > kMaxShellText) return Refused(TooLongReason());
        return Open(target.path, arguments);
    }
    if (target.kind == EntryTarget::Kind::Wildcards) return Refused(platform::LoadText(IDS_START_WILDCARDS));
    const std::wstring whole = WholePath(target.path);
    if (workingFolder.empty()) workingFolder = paths::GetFolderPart(whole);
    // The system folder the user means, from the 32-bit program too.
    workingFolder = paths::NativeSystemFolder(workingFolder);
    const std::wstring reached = paths::NativeSystemFile(whole);
    switch (paths::KindOfPath(reached)) {
        case paths::PathKind::Folder:
        case paths::PathKind::Drive:
            return Open(reached, arguments);
        case paths::PathKind::File: {
            StartPlan plan = PlanFile(verb, reached, arguments, workingFolder);
            // Running programs' images name the system folder itself, never its alias.
            if (plan.program == reached) plan.program = whole;
            return plan;
        }
        case paths::PathKind::None:
            break;
    }
    // Not in the list's folder: the shell looks for a bare name on the search path.
    if (target.bareName) {
        if (expanded.size() + arguments.size() > kMaxShellText) return Refused(TooLongReason());
        return Open(expanded, arguments, paths::FindBareName(expanded));
    }
    return Refused(platform::LoadText(IDS_FILE_MISSING));
}

StartPlan PlanEntry(const std::wstring& verb, const std::wstring& path, std::wstring& workingFolder,
                    const std::wstring& arguments, const std::wstring& listFolder) {
    const std::wstring expanded = paths::ExpandVariables(path);
    const EntryTarget target = TargetOfEntry(expanded, paths::ExpandVariables(workingFolder), listFolder);
    workingFolder = WholePath(target.folder);
    StartPlan plan = PlanTarget(verb, expanded, target, workingFolder, arguments);
    // A working folder the entry gives must exist, as the editor's mark says: the shell would
    // otherwise start the program in a folder of its own choosing. A missing file says so first.
    if (!plan.refusal && !target.folder.empty() && !paths::PathExists(workingFolder, paths::PathWanted::Folder))
        return Refused(platform::LoadText(IDS_FOLDER_MISSING));
    return plan;
}

DWORD ShellExecuteStarter(SHELLEXECUTEINFOW& info) { return ShellExecuteExW(&info) ? ERROR_SUCCESS : GetLastError(); }

ShellStarter& CurrentStarter() {
    static ShellStarter starter = ShellExecuteStarter;
    return starter;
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
    info.lpFile = plan.file.c_str();
    info.lpParameters = plan.parameters.empty() ? nullptr : plan.parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = showCommand;
    const DWORD error = CurrentStarter()(info);
    if (process != nullptr && error == ERROR_SUCCESS) process->reset(info.hProcess);
    if (error == ERROR_BAD_EXE_FORMAT && plan.fileWithoutProgram) return ERROR_NO_ASSOCIATION;
    return error;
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

// The kernel object a run holds while it runs; its mark in the chain names it by the id alone.
std::wstring RunObjectName(const std::wstring& run) { return L"Local\\Tolvane.ListRun." + run; }

bool RunAlive(const std::wstring& run) {
    return platform::UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, RunObjectName(run).c_str())).get() != nullptr;
}

unsigned long long FileTimeValue(const FILETIME& time) {
    return static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

unsigned long long Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

// When this process was created: a run asks about the moment it was started, not about when it
// got round to asking, which a loaded machine can delay by seconds.
unsigned long long ProcessCreated() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return Now();
    return FileTimeValue(created);
}

// An environment variable holds at most 32,767 characters.
constexpr size_t kMostVariableText = 32767;

// The innermost mark of this process, renewed before each start.
RunningListMark* currentMark = nullptr;

}  // namespace

bool ListAlreadyRunning(const std::wstring& listPath) {
    return ChainHolds(EnvironmentText(kRunningListsVariable).value_or(L""), listPath, RunAlive, ProcessCreated());
}

RunningListMark::RunningListMark(const std::wstring& listPath)
    : listPath_(listPath), before_(EnvironmentText(kRunningListsVariable)), outer_(currentMark) {
    // Unique for the machine's session: the process, its creation (process ids come back) and a
    // count for the editor's runs one after another.
    static unsigned count = 0;
    wchar_t id[64];
    swprintf(id, std::size(id), L"%lx.%llx.%x", GetCurrentProcessId(), ProcessCreated(), ++count);
    run_ = id;
    alive_.reset(CreateEventW(nullptr, TRUE, FALSE, RunObjectName(run_).c_str()));
    currentMark = this;
    Renew();
}

void RunningListMark::Renew() {
    const ChainMark own{listPath_, run_, Now()};
    SetEnvironmentVariableW(kRunningListsVariable,
                            ChainWith(before_.value_or(L""), own, RunAlive, own.startedAt, kMostVariableText).c_str());
}

RunningListMark::~RunningListMark() {
    SetEnvironmentVariableW(kRunningListsVariable, before_ ? before_->c_str() : nullptr);
    currentMark = outer_;
}

void SetShellStarter(ShellStarter starter) { CurrentStarter() = starter ? std::move(starter) : ShellExecuteStarter; }

namespace {

// One entry of a run with its options: what came of it for the summary, nothing when it
// started (or its running program was brought to the front as asked).
std::optional<StartFailure> RunEntry(const launchlist::LaunchEntry& entry, int showCommand, HWND owner,
                                     const std::wstring& listFolder, RunPacer& pacer) {
    const launchlist::EntryOptions& options = entry.Options;
    const auto failed = [&entry](std::wstring reason) {
        return StartFailure{entry.PracPath, std::move(reason), StartFailure::Kind::Failed};
    };
    const std::wstring open = platform::LoadText(IDS_VERB_OPEN);
    std::wstring folder = entry.WorkingFolder;
    const StartPlan plan = PlanEntry(open, entry.PracPath, folder, entry.Argument, listFolder);
    if (plan.refusal) return failed(*plan.refusal);
    if (options.IfAlreadyRunning != launchlist::IfRunning::Start && !plan.program.empty()) {
        const std::vector<DWORD> running = ProcessesOfProgram(plan.program);
        if (!running.empty()) {
            if (options.IfAlreadyRunning == launchlist::IfRunning::BringToFront) {
                switch (BringToFront(running)) {
                    case FrontOutcome::Brought:
                        return std::nullopt;
                    case FrontOutcome::NoWindow:
                        return StartFailure{entry.PracPath, platform::LoadText(IDS_FRONT_NO_WINDOW),
                                            StartFailure::Kind::NotStarted};
                    case FrontOutcome::NotResponding:
                        return StartFailure{entry.PracPath, platform::LoadText(IDS_FRONT_NOT_RESPONDING),
                                            StartFailure::Kind::NotStarted};
                }
            }
            return StartFailure{entry.PracPath, platform::LoadText(IDS_START_SKIPPED_RUNNING),
                                StartFailure::Kind::NotStarted};
        }
    }
    const std::wstring verb = options.RunAsAdministrator ? std::wstring(L"runas") : open;
    if (currentMark != nullptr) currentMark->Renew();
    platform::UniqueHandle process;
    const bool wait = options.Wait != launchlist::WaitMode::None;
    const std::optional<std::wstring> reason =
        RefusalReason(ShellOpen(owner, verb, plan, folder, showCommand, wait ? &process : nullptr), plan.file);
    if (reason) return failed(*reason);
    pacer.WaitFor(process.get(), options.Wait, options.WaitLimitSeconds, entry.PracPath);
    return std::nullopt;
}

}  // namespace

std::vector<StartFailure> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder, const std::wstring& listName) {
    std::vector<launchlist::LaunchEntry> scratch;
    return RunEntries(list.InFileOrder(scratch), false, owner, listFolder, list.FirstDelaySeconds, listName);
}

std::vector<StartFailure> RunEntries(const std::vector<launchlist::LaunchEntry>& entries, bool chosen, HWND owner,
                                     const std::wstring& listFolder, unsigned firstDelaySeconds,
                                     const std::wstring& listName) {
    std::vector<StartFailure> outcomes;
    // The shell may start a document through COM; joined at the first start, so a run that
    // starts nothing never loads it.
    std::unique_ptr<platform::ComApartment> apartment;
    const size_t count = entries.size();  // taken once
    const auto due = [&](const launchlist::LaunchEntry& entry) {
        return (chosen || entry.PracState == launchlist::kRun) && ShowCommandForCode(entry.WindowState).has_value();
    };
    RunPacer pacer(owner, listName,
                   static_cast<size_t>(std::count_if(entries.begin(), entries.end(), due)));
    bool first = true;
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        const launchlist::LaunchEntry& entry = entries[i];
        if (!due(entry)) continue;
        const std::optional<int> show = ShowCommandForCode(entry.WindowState);
        const unsigned delay = entry.Options.DelaySeconds + (first ? firstDelaySeconds : 0);
        first = false;
        pacer.NextEntry();
        if (pacer.Cancelled() || !pacer.Delay(delay, entry.PracPath)) {
            outcomes.push_back({entry.PracPath, platform::LoadText(IDS_START_CANCELLED), StartFailure::Kind::Cancelled});
            continue;
        }
        pacer.Starting(entry.PracPath);
        if (!apartment) apartment = std::make_unique<platform::ComApartment>();
        try {
            std::optional<StartFailure> outcome = RunEntry(entry, *show, owner, listFolder, pacer);
            if (outcome) outcomes.push_back(std::move(*outcome));
        } catch (const platform::Failure& failure) {
            // One entry's failure never ends the run.
            outcomes.push_back({entry.PracPath, failure.description(), StartFailure::Kind::Failed});
        }
    }
    return outcomes;
}

bool RunWasCancelled(const std::vector<StartFailure>& outcomes) {
    return std::any_of(outcomes.begin(), outcomes.end(), [](const StartFailure& outcome) {
        return outcome.kind == StartFailure::Kind::Cancelled;
    });
}

size_t CountFailed(const std::vector<StartFailure>& outcomes) {
    return static_cast<size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const StartFailure& outcome) {
        return outcome.kind == StartFailure::Kind::Failed;
    }));
}

void ReportStartFailures(const std::vector<StartFailure>& outcomes, platform::MessageOwner owner) {
    if (outcomes.empty()) return;
    std::wstring text;
    // Those that failed first, then those left out as their options or the user asked.
    constexpr struct {
        StartFailure::Kind kind;
        UINT headingId;
    } kSections[] = {{StartFailure::Kind::Failed, IDS_START_FAILURES},
                     {StartFailure::Kind::NotStarted, IDS_START_NOT_STARTED}};
    for (const auto& section : kSections) {
        std::wstring part;
        for (const StartFailure& outcome : outcomes) {
            const bool failed = outcome.kind == StartFailure::Kind::Failed;
            if (failed == (section.kind == StartFailure::Kind::Failed))
                part += L"\n\n" + outcome.path + L"\n" + outcome.reason;
        }
        if (part.empty()) continue;
        text += (text.empty() ? L"" : L"\n\n") + platform::LoadText(section.headingId) + part;
    }
    const UINT icon = CountFailed(outcomes) > 0 ? MB_ICONERROR : MB_ICONINFORMATION;
    // Over the programs the run started: the foreground where the system grants it, and above
    // every window where it does not (it cannot be told beforehand).
    platform::ShowMessage(owner.get(), text, platform::LoadText(platform::kTitleTextId),
                          MB_OK | icon | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace tolvane::startup
