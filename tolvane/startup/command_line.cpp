#include "tolvane/startup/command_line.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/message_owner.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/batch.h"
#include "tolvane/startup/chain_mark.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane_version.h"

namespace tolvane::startup {

namespace {

// The class of the hidden window that owns a batch run's messages, made only for a message.
const wchar_t kBatchOwnerClass[] = L"TolvaneBatchOwner";

// The editor's list when the editor started this run on a copy of it; taken out of the
// environment, so that nothing the run starts inherits it.
std::optional<std::wstring> TakeEditorList() {
    const std::optional<std::wstring> text = platform::EnvironmentText(kEditorListVariable);
    if (!text) return std::nullopt;
    SetEnvironmentVariableW(kEditorListVariable, nullptr);
    return *text == kUntitledEditorList ? std::wstring() : text;
}

// A crash inside a start (seen in the shell's own code under Wine) ends the run with the
// crash's code, never with a code that says the entries started.
LONG WINAPI EndWithCrashCode(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}


}  // namespace

void RunWithoutEditor(const CommandLine& command) {
    platform::LateOwnerWindow owner(kBatchOwnerClass, platform::LoadText(IDS_PRODUCT));
    if (command.usage) {
        platform::ShowMessage(owner.get(), platform::LoadText(IDS_USAGE, {TOLVANE_VERSION_WIDE}),
                              platform::LoadText(platform::kTitleTextId),
                              MB_OK | MB_ICONINFORMATION);
        QuitProgram();
    }
    SetUnhandledExceptionFilter(EndWithCrashCode);
    if (command.quiet) platform::SetMessagesQuiet(true);
    const std::optional<std::wstring> editorList = TakeEditorList();
    if (!paths::PathExists(command.name, paths::PathWanted::File)) {
        // A shortcut or a logon start of a moved list would otherwise end without a word.
        const std::wstring text = command.name.empty() ? platform::LoadText(IDS_BATCH_NO_LIST_NAMED)
                                                       : platform::LoadText(IDS_BATCH_LIST_MISSING, {command.name});
        platform::ShowMessage(owner.get(), text, platform::LoadText(IDS_PRODUCT),
                              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
        QuitProgram(kExitNoDataFile);
    }
    // The editor's run names the editor's list; its file is the editor's copy.
    const std::wstring listPath = editorList ? *editorList : paths::FullPath(command.name);
    // A list that starts itself, directly or further down, would start without end. The editor
    // runs its list whatever started the editor.
    if (!editorList && ListAlreadyRunning(listPath)) {
        ReportEntriesNotStarted({{command.name, platform::LoadText(IDS_LIST_ALREADY_RUNNING)}}, owner);
        QuitProgram(kExitAlreadyRunning);
    }
    std::optional<RunningListMark> running;
    if (!listPath.empty()) running.emplace(listPath);
    launchlist::LaunchList list;
    if (!launchlist::ReadDataFile(command.name, list, owner)) QuitProgram(kExitNoDataFile);
    const std::wstring listName =
        listPath.empty() ? platform::LoadText(IDS_UNTITLED) : listPath.substr(listPath.find_last_of(L"\\/") + 1);
    const std::vector<EntryOutcome> failures =
        RunLaunchList(list, nullptr, paths::GetFolderPart(listPath), listName);
    ReportEntriesNotStarted(failures, owner);
    QuitProgram(RunWasCancelled(failures) ? kExitCancelled : static_cast<unsigned>(CountFailed(failures)));
}

}  // namespace tolvane::startup
