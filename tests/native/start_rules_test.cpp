// How an entry starts, from what the run found out about it: a table of facts and decisions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolvane/startup/start_rules.h"

namespace paths = tolvane::paths;
namespace startup = tolvane::startup;
using startup::EntryTarget;
using startup::StartDecision;
using startup::StartFacts;
using startup::StartRefusal;
using startup::TargetFound;

namespace {

// An entry whose path is a path on the disk, found as the kind given.
StartFacts PathFacts(const std::wstring& path, TargetFound found) {
    // Every stage of the path, from the expanded text to the path reached, is set to the same
    // text. A case then changes only the stage it is about.
    StartFacts facts;
    facts.target.kind = EntryTarget::Kind::Path;
    facts.target.path = path;
    facts.expanded = path;
    facts.whole = path;
    facts.reached = path;
    facts.found = found;
    return facts;
}

// Only the kind, the text and its expanded form are set. Found, reached and the rest keep their
// defaults, as for an entry that is never looked up on the disk.
StartFacts Of(EntryTarget::Kind kind, const std::wstring& text) {
    StartFacts facts;
    facts.target.kind = kind;
    facts.target.path = text;
    facts.expanded = text;
    return facts;
}

// Builds an expected decision that starts something. Both flags default to false and refusal is
// left at its default.
StartDecision Start(std::wstring file, std::wstring parameters, std::wstring program, bool programPath = false,
                    bool withoutProgram = false) {
    StartDecision d;
    d.file = std::move(file);
    d.parameters = std::move(parameters);
    d.program = std::move(program);
    d.fileIsProgramPath = programPath;
    d.fileWithoutProgram = withoutProgram;
    return d;
}

// Only the reason is set; file, parameters and program stay empty.
StartDecision Refusal(StartRefusal why) {
    StartDecision d;
    d.refusal = why;
    return d;
}

}  // namespace

TEST(StartRules, EachKindOfEntryStartsItsOwnWay) {
    struct Case {
        const char* name;
        StartFacts facts;
        std::wstring arguments;
        StartDecision expected;
    };
    // Each block changes one StartFacts step by step. Every push_back copies the facts as they
    // stand at that moment, so later changes do not reach earlier cases.
    std::vector<Case> cases;
    {
        // The 32-bit program reaches the native system folder through its alias; a running
        // program's image names the folder itself.
        StartFacts f = PathFacts(L"C:\\Windows\\System32\\calc.exe", TargetFound::File);
        f.reached = L"C:\\Windows\\Sysnative\\calc.exe";
        // The file started is the path as reached through the alias, while the program named is
        // f.whole, the path as written.
        cases.push_back({"program", f, L"-x", Start(f.reached, L"-x", f.whole, true)});
    }
    {
        StartFacts f = PathFacts(L"C:\\My Docs\\a.txt", TargetFound::File);
        f.associatedProgram = L"C:\\Windows\\notepad.exe";
        // The associated program is started. The document's path becomes its parameter, quoted
        // because it holds a space, and placed after any arguments given, as in /p then the quoted
        // path.
        cases.push_back({"document", f, L"", Start(f.associatedProgram, L"\"C:\\My Docs\\a.txt\"", f.associatedProgram, true)});
        cases.push_back({"document with arguments", f, L"/p",
                         Start(f.associatedProgram, L"/p \"C:\\My Docs\\a.txt\"", f.associatedProgram, true)});
    }
    {
        // A type whose command runs the file itself: the stored form starts, as a program.
        StartFacts f = PathFacts(L"c:\\tools\\run.scr", TargetFound::File);
        f.associatedProgram = L"C:\\TOOLS\\RUN.SCR";
        f.programIsTheFile = true;
        f.storedPath = L"C:\\Tools\\run.scr";
        // The stored spelling serves as both file and program, not the typed lower-case path or
        // the association's upper-case form.
        cases.push_back({"a file that is its own program", f, L"/s", Start(f.storedPath, L"/s", f.storedPath, true)});
    }
    {
        StartFacts f = PathFacts(L"C:\\links\\site.url", TargetFound::File);
        // With no associated program, the path reached is started, no program is named and
        // fileWithoutProgram is set.
        cases.push_back({"file without program", f, L"", Start(f.reached, L"", L"", false, true)});
    }
    // A folder starts as itself, with no program and neither flag set.
    cases.push_back({"folder", PathFacts(L"C:\\Data", TargetFound::Folder), L"", Start(L"C:\\Data", L"", L"")});
    cases.push_back({"missing file", PathFacts(L"C:\\gone.exe", TargetFound::Nothing), L"",
                     Refusal(StartRefusal::FileMissing)});
    {
        StartFacts f = PathFacts(L"C:\\List\\notepad", TargetFound::Nothing);
        f.target.bareName = true;
        f.expanded = L"notepad";
        f.searchedProgram = L"C:\\Windows\\notepad.exe";
        // A bare name starts as typed. The program the search found is named only in the program
        // field.
        cases.push_back({"bare name", f, L"a.txt", Start(L"notepad", L"a.txt", f.searchedProgram)});
        f.searchedProgram.clear();
        cases.push_back({"bare name nothing finds", f, L"", Start(L"notepad", L"", L"")});
        // At kMaxShellText characters with no arguments the name still starts. Adding the argument
        // x is refused as TooLong, so arguments count toward the limit.
        f.expanded = std::wstring(startup::kMaxShellText, L'n');
        cases.push_back({"bare name at the limit", f, L"", Start(f.expanded, L"", L"")});
        cases.push_back({"bare name over the limit", f, L"x", Refusal(StartRefusal::TooLong)});
    }
    cases.push_back({"url", Of(EntryTarget::Kind::Url, L"https://example.org/"), L"",
                     Start(L"https://example.org/", L"", L"")});
    cases.push_back({"url over the limit", Of(EntryTarget::Kind::Url, L"https://" + std::wstring(900, L'a')), L"",
                     Refusal(StartRefusal::TooLong)});
    cases.push_back({"wildcards", Of(EntryTarget::Kind::Wildcards, L"C:\\*.exe"), L"", Refusal(StartRefusal::Wildcards)});
    cases.push_back({"empty path", Of(EntryTarget::Kind::None, L""), L"", Refusal(StartRefusal::FileMissing)});
    {
        // These cases fix the order of refusals: wildcards and a missing file are reported before
        // a missing working folder.
        StartFacts f = PathFacts(L"C:\\a.exe", TargetFound::File);
        f.folderMissing = true;
        cases.push_back({"working folder missing", f, L"", Refusal(StartRefusal::FolderMissing)});
        f.found = TargetFound::Nothing;
        cases.push_back({"file and folder missing: the file first", f, L"", Refusal(StartRefusal::FileMissing)});
        StartFacts w = Of(EntryTarget::Kind::Wildcards, L"C:\\*.exe");
        w.folderMissing = true;
        cases.push_back({"wildcards and folder missing: the wildcards first", w, L"", Refusal(StartRefusal::Wildcards)});
    }
    {
        // A shortcut that leads back to itself, or through too many shortcuts, never reaches the
        // shell, which would follow it until its stack overflows; it says so before the folder.
        StartFacts f = PathFacts(L"C:\\links\\self.lnk", TargetFound::File);
        // With no chain result recorded, a shortcut starts like a file without a program.
        cases.push_back({"shortcut to a program", f, L"", Start(f.reached, L"", L"", false, true)});
        f.shortcuts = {paths::ShortcutChain::Loops, L"C:\\links\\self.lnk"};
        cases.push_back({"shortcut loop", f, L"", Refusal(StartRefusal::ShortcutLoop)});
        f.folderMissing = true;
        cases.push_back({"shortcut loop and folder missing: the loop first", f, L"", Refusal(StartRefusal::ShortcutLoop)});
        f.folderMissing = false;
        // A chain that goes on too long is refused with its own reason, apart from a loop.
        f.shortcuts = {paths::ShortcutChain::TooLong, L"C:\\links\\9.lnk"};
        cases.push_back({"shortcut chain too long", f, L"", Refusal(StartRefusal::ShortcutChainTooLong)});
        // A bare name whose search finds a shortcut is refused once the chain from the found path
        // loops.
        StartFacts bare = PathFacts(L"C:\\List\\self.lnk", TargetFound::Nothing);
        bare.target.bareName = true;
        bare.expanded = L"self.lnk";
        bare.searchedProgram = L"C:\\OnPath\\self.lnk";
        bare.shortcuts = {paths::ShortcutChain::Loops, bare.searchedProgram};
        cases.push_back({"bare name found as a shortcut loop", bare, L"", Refusal(StartRefusal::ShortcutLoop)});
    }
    for (const Case& c : cases) {
        // Each decision is compared whole, with the case's name printed on a failure.
        EXPECT_EQ(startup::DecideStart(c.facts, c.arguments), c.expected) << c.name;
    }
}

TEST(StartRules, OnlyADocumentAsksForItsAssociationAndOnlyAMissingBareNameIsSearched) {
    StartFacts program = PathFacts(L"C:\\a.EXE", TargetFound::File);
    StartFacts command = PathFacts(L"C:\\a.com", TargetFound::File);
    StartFacts document = PathFacts(L"C:\\a.txt", TargetFound::File);
    // The folder carries a .txt name, so what was found decides, not the extension.
    StartFacts folder = PathFacts(L"C:\\a.txt", TargetFound::Folder);
    StartFacts bare = PathFacts(L"C:\\List\\a", TargetFound::Nothing);
    bare.target.bareName = true;
    StartFacts bareThere = bare;
    bareThere.found = TargetFound::File;
    StartFacts url = Of(EntryTarget::Kind::Url, L"https://a.txt");
    StartFacts shortcutLoop = PathFacts(L"C:\\self.lnk", TargetFound::File);
    shortcutLoop.shortcuts.kind = paths::ShortcutChain::Loops;
    EXPECT_FALSE(startup::NeedsAssociation(shortcutLoop)) << "the shell's lookup may follow the shortcut too";
    EXPECT_FALSE(startup::NeedsAssociation(program));
    EXPECT_FALSE(startup::NeedsAssociation(command));
    EXPECT_TRUE(startup::NeedsAssociation(document));
    EXPECT_FALSE(startup::NeedsAssociation(folder));
    EXPECT_FALSE(startup::NeedsAssociation(url));
    // NeedsBareNameSearch holds only for a bare name not found where it was first looked for. A
    // found bare name, a missing ordinary path and a URL need no search.
    EXPECT_TRUE(startup::NeedsBareNameSearch(bare));
    EXPECT_FALSE(startup::NeedsBareNameSearch(bareThere));
    EXPECT_FALSE(startup::NeedsBareNameSearch(PathFacts(L"C:\\gone.exe", TargetFound::Nothing)));
    EXPECT_FALSE(startup::NeedsBareNameSearch(url));
}
