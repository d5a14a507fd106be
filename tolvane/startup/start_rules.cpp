// platform-free
#include "tolvane/startup/start_rules.h"

#include <utility>

#include "tolvane/paths/path_rules.h"

namespace tolvane::startup {
namespace {

StartDecision Refused(StartRefusal why) {
    StartDecision decision;
    decision.refusal = why;
    return decision;
}

StartDecision Open(std::wstring file, std::wstring parameters, std::wstring program = {}) {
    StartDecision decision;
    decision.file = std::move(file);
    decision.parameters = std::move(parameters);
    decision.program = std::move(program);
    return decision;
}

bool TooLongForTheShell(const std::wstring& text, const std::wstring& arguments) {
    return text.size() + arguments.size() > kMaxShellText;
}

// An existing file: a program starts itself; a document starts its associated program with the
// document's path; a file without a program (a shortcut, an Internet shortcut) goes to the
// shell as it is.
StartDecision StartFile(const StartFacts& facts, const std::wstring& arguments) {
    const std::wstring& path = facts.reached;
    if (paths::IsProgramFile(path)) {
        StartDecision decision = Open(path, arguments, path);
        decision.fileIsProgramPath = true;
        return decision;
    }
    if (facts.associatedProgram.empty()) {
        StartDecision decision = Open(path, arguments);
        decision.fileWithoutProgram = true;
        return decision;
    }
    StartDecision decision = facts.programIsTheFile
                                 ? Open(facts.storedPath, arguments, facts.storedPath)
                                 : Open(facts.associatedProgram, DocumentParameters(path, arguments), facts.associatedProgram);
    decision.fileIsProgramPath = true;
    return decision;
}

StartDecision DecidePath(const StartFacts& facts, const std::wstring& arguments) {
    switch (facts.shortcuts.kind) {
        case paths::ShortcutChain::Loops:
            return Refused(StartRefusal::ShortcutLoop);
        case paths::ShortcutChain::TooLong:
            return Refused(StartRefusal::ShortcutChainTooLong);
        case paths::ShortcutChain::Ends:
            break;
    }
    switch (facts.found) {
        case TargetFound::Folder:
            return Open(facts.reached, arguments);
        case TargetFound::File: {
            StartDecision decision = StartFile(facts, arguments);
            // Running programs' images name the system folder itself, never its alias.
            if (decision.program == facts.reached) decision.program = facts.whole;
            return decision;
        }
        case TargetFound::Nothing:
            break;
    }
    // Not in the list's folder: the shell looks for a bare name on the search path.
    if (!facts.target.bareName) return Refused(StartRefusal::FileMissing);
    if (TooLongForTheShell(facts.expanded, arguments)) return Refused(StartRefusal::TooLong);
    return Open(facts.expanded, arguments, facts.searchedProgram);
}

}  // namespace

bool NeedsAssociation(const StartFacts& facts) {
    return facts.target.kind == EntryTarget::Kind::Path && facts.found == TargetFound::File &&
           !paths::IsProgramFile(facts.reached) && facts.shortcuts.kind == paths::ShortcutChain::Ends;
}

bool NeedsBareNameSearch(const StartFacts& facts) {
    return facts.target.kind == EntryTarget::Kind::Path && facts.found == TargetFound::Nothing && facts.target.bareName;
}

StartDecision DecideStart(const StartFacts& facts, const std::wstring& arguments) {
    StartDecision decision;
    switch (facts.target.kind) {
        case EntryTarget::Kind::None:
            return Refused(StartRefusal::FileMissing);
        case EntryTarget::Kind::Url:
            if (TooLongForTheShell(facts.target.path, arguments)) return Refused(StartRefusal::TooLong);
            decision = Open(facts.target.path, arguments);
            break;
        case EntryTarget::Kind::Wildcards:
            return Refused(StartRefusal::Wildcards);
        case EntryTarget::Kind::Path:
            decision = DecidePath(facts, arguments);
            break;
    }
    // A working folder the entry gives must exist, as the editor's mark says: the shell would
    // otherwise start the program in a folder of its own choosing. A missing file says so first.
    if (decision.refusal == StartRefusal::None && facts.folderMissing) return Refused(StartRefusal::FolderMissing);
    return decision;
}

}  // namespace tolvane::startup
