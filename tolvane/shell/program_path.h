#pragma once
// The path under which the shell and shortcuts start TOLVANE.
#include <string>

namespace tolvane::shell {

// The folder that holds the running program with a trailing backslash, the program file's
// name without its extension, then ".EXE" in upper case whatever the real extension's case.
std::wstring ProgramPath();

}  // namespace tolvane::shell
