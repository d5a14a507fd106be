// platform-free
#pragma once
// What a batch run starts, and how, decided from an entry's codes and texts.
#include <cstdint>
#include <optional>
#include <string>

namespace tolvane::startup {

// The show command for a window-state code: normal 5, maximised 3, minimised without focus 7;
// nothing for a code the program does not know (the entry is skipped).
std::optional<int> ShowCommandForCode(uint8_t windowState);

// The parameters of the associated program for a document: the document's path, after the
// arguments and a blank when there are arguments. The path is quoted when it holds a blank, so
// that a program that splits its command line at blanks receives it as one parameter.
std::wstring DocumentParameters(const std::wstring& documentPath, const std::wstring& arguments);

// Whether the entry is a URL for its protocol's handler: a scheme of two or more characters (a
// letter, then letters, digits, "+", "-" or ".") and a colon, as "https:", "mailto:",
// "ms-settings:". A drive ("C:") has one letter and stays a path, and so does a file's data
// stream ("a.txt:s", see paths::NamesDataStream).
bool IsUrl(const std::wstring& text);

// What an entry names, read as a batch run reads it, from its path and working folder with their
// variables expanded: a URL (tested for nothing), a path with wildcards (never started), a path,
// or nothing (an empty path).
struct EntryTarget {
    enum class Kind { None, Url, Wildcards, Path };
    Kind kind = Kind::None;
    // Path: the entry's path taken from the list's folder, not yet made whole.
    std::wstring path;
    // Path: a bare name, which the shell looks for on its search path when the list's folder
    // does not hold it.
    bool bareName = false;
    // The working folder taken from the list's folder; empty when the entry gives none.
    std::wstring folder;
    bool operator==(const EntryTarget&) const = default;
};
EntryTarget TargetOfEntry(const std::wstring& path, const std::wstring& workingFolder, const std::wstring& listFolder);

// The program of a file type's command (`"C:\x\app.exe" "%1"`, `C:\x\app.exe /o %1`): the
// quoted text, or the unquoted text up to the blank after ".exe" (up to the first blank when it
// names no ".exe"); the file itself when the command starts with "%1" or "%L" (a program type).
// Empty for an empty command.
std::wstring ProgramOfCommand(const std::wstring& command, const std::wstring& file);

}  // namespace tolvane::startup
