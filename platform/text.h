#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inserts.h"

namespace platform {

// A text of the program's string table.
std::wstring LoadText(UINT id);
// A text of the string table with its inserts ("%1", ...) filled as FillInserts does.
std::wstring LoadText(UINT id, const std::vector<std::wstring>& inserts);
// The system's description of a Win32 error code, its inserts ("%1", "%2", ...) filled with these
// texts in turn (usually the path concerned); an insert without a text is left out, so that
// no raw "%1" reaches the user.
std::wstring DescribeError(DWORD code, const std::vector<std::wstring>& inserts = {});
// The value of the process's environment variable; nothing when it is not set.
std::optional<std::wstring> EnvironmentText(const wchar_t* name);
// The full path of the running program's file, as the system reports it.
std::wstring ModulePath();
// The folder that holds the running program, as the system reports it.
std::wstring ProgramFolder();

}  // namespace platform
