// platform-free
#pragma once
// How an entry starts, decided from what was found out about it. The run gathers the facts
// (the file system, the shell's associations, the search path), this decides, and the run
// hands the decision to the shell: one road for every entry, whatever the program's bitness.
#include <cstddef>
#include <string>

#include "tolvane/paths/shortcut_chain_rules.h"
#include "tolvane/startup/launch_rules.h"

namespace tolvane::startup {

// The longest file (and parameters) handed to the shell for a URL or for a name it searches:
// Wine's shell overflows its own buffers from about 1,000 characters on and crashes.
constexpr size_t kMaxShellText = 900;

// What the disk holds at the entry's path (a drive root counts as a folder).
enum class TargetFound { Nothing, File, Folder };

// What is known of an entry before it starts. The run asks only what the decision can need:
// the association only for a document (NeedsAssociation), the search only for a bare name the
// disk lacks (NeedsBareNameSearch).
struct StartFacts {
    // TargetOfEntry of the entry's texts with their variables expanded, and that path.
    EntryTarget target;
    std::wstring expanded;
    // target.path made whole, and the form of it that reaches the system folder the user means.
    std::wstring whole;
    std::wstring reached;
    TargetFound found = TargetFound::Nothing;
    // The entry names a working folder, and it is not there.
    bool folderMissing = false;
    // A document: the program its type opens it with (empty: none); whether that program is the
    // document itself (a type that runs its files), with the document's stored form.
    std::wstring associatedProgram;
    bool programIsTheFile = false;
    std::wstring storedPath;
    // A bare name the disk lacks: the program the search path or App Paths name (empty: none).
    std::wstring searchedProgram;
    // Where the file found (or the bare name's) leads through shortcuts; the shell follows a
    // loop until its stack overflows.
    paths::ShortcutChainEnd shortcuts;
};

bool NeedsAssociation(const StartFacts& facts);
bool NeedsBareNameSearch(const StartFacts& facts);

enum class StartRefusal { None, TooLong, Wildcards, FileMissing, FolderMissing, ShortcutLoop, ShortcutChainTooLong };

// What the shell is asked to start, or why nothing starts.
struct StartDecision {
    StartRefusal refusal = StartRefusal::None;
    std::wstring file, parameters;
    // The file is a program's path, which the shell takes only below 260 characters: the start
    // gives it in its short form when it is longer.
    bool fileIsProgramPath = false;
    // The program that will run, for "already running"; empty when it is not known (a URL, a
    // folder, a file without a program, a bare name nothing finds).
    std::wstring program;
    // A file the shell has no program for: Wine tries it as a program of its own.
    bool fileWithoutProgram = false;
    bool operator==(const StartDecision&) const = default;
};

StartDecision DecideStart(const StartFacts& facts, const std::wstring& arguments);

}  // namespace tolvane::startup
