// platform-free
#pragma once
// The command line of TOLVANE: "-p" and a data file runs the file; a data file alone opens it.
#include <string>
#include <string_view>

namespace tolvane::startup {

// What follows the program's own name on a full command line as the system passes it.
std::wstring ArgumentText(std::wstring_view commandLine);

struct CommandLine {
    bool batch = false;
    // The data file named, its surrounding quotes removed; not yet tested for existence.
    std::wstring name;
    // "/?", "-?", "-h" or "/h" alone: the user asks how to call the program.
    bool usage = false;
    // A batch run for a script: "-q" (or "/q") before "-p", or right after it and its blank.
    // No message box at all; the exit code tells.
    bool quiet = false;
};

// Blanks around the text are ignored; "-p" in any case at the start means batch mode with the
// name from the fourth character on (the third is skipped whatever it is). A name that begins
// with a double quote loses its first and last characters.
CommandLine ParseCommandLine(std::wstring_view argumentText);

// The runs of data files in progress along a chain of batch runs, kept in an environment
// variable that each run passes to what it starts: the full paths, separated by "|" (which no
// path holds). Compared without regard to case.
bool ChainHolds(std::wstring_view chain, std::wstring_view listPath);
std::wstring ChainWith(std::wstring_view chain, std::wstring_view listPath);

}  // namespace tolvane::startup
