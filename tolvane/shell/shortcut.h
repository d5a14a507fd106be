#pragma once
// Shortcut files: any read as it stores its target, and the one kind written, a shortcut that
// runs a data file in batch mode (TOLVANE.EXE, "-p", a blank and the file).
#include <windows.h>

#include <optional>
#include <string>

#include "tolvane/paths/shortcut_file.h"

namespace tolvane::shell {

// The text before the last period of the name; empty when the name has no period.
std::wstring StripExtension(const std::wstring& name);

// Read below the start-up, which follows shortcuts before it starts one.
using paths::ReadShortcut;
using paths::ShortcutTarget;

// Writes a shortcut file at linkPath (replacing a file there) that starts the target with its
// show command. S_OK, or the HRESULT of the first step that failed.
HRESULT CreateShortcut(const std::wstring& linkPath, const ShortcutTarget& target);

// What a shortcut that runs the data file in batch mode starts: the program, "-p", a blank and
// the file as given (the batch grammar reads the rest of the line as the name, blanks and all),
// in the program's folder.
ShortcutTarget BatchShortcutTarget(const std::wstring& dataFile);

// The failure message with, under it, what failed.
void ShowCannotMakeShortcut(HWND owner, const std::wstring& why);

// Writes a shortcut at linkPath that runs the data file. A file already there is named in a
// question and replaced only on Yes. A failure shows the failure message with what failed.
enum class ShortcutWrite { Written, Declined, Failed };
ShortcutWrite WriteBatchShortcut(HWND owner, const std::wstring& linkPath, const std::wstring& dataFile);

// Asks for the shortcut's name, its folder (the current file's, or the Desktop for an untitled
// list; a browse button opens the folder picker) and the data file to run, then writes
// "<folder>\<name>.LNK" through WriteBatchShortcut and says where. An empty or cancelled name
// or folder ends quietly; a name no file can have (paths::CheckFileName: a path separator, a
// refused character, a device name, a blank or period at its end, too long) is refused right
// after it is typed, and a missing folder, a path too long for the system or a file named like
// the shortcut without extension after the folder, each with the failure message and the reason.
void MakeBatchShortcut(HWND owner, const std::wstring& currentFile);

}  // namespace tolvane::shell
