#pragma once
#include <windows.h>
#include <string>

namespace platform {

// A text of the program's string table.
std::wstring LoadText(UINT id);
// The system's description of a Win32 error code.
std::wstring DescribeError(DWORD code);
// The full path of the running program's file, as the system reports it.
std::wstring ModulePath();
// The folder that holds the running program, as the system reports it.
std::wstring ProgramFolder();

}  // namespace platform
