#pragma once
// Registration of the data-file type with the shell: the keys of the extension and of its
// type, the template that the shell's New menu copies, and the check mark of the File menu
// item that shows whether the type is registered.
#include <windows.h>

#include <string>
#include <vector>

namespace tolvane::shell {

// One string value of the registration: the key below the classes root, the value's name
// ("" for the key's default value) and its text.
struct RegistryValue {
    std::wstring key;
    std::wstring name;
    std::wstring data;
};

// The values that register the type for the program at programPath, in the order they are
// written. The open command quotes the program path, so that a path with blanks starts this
// program and no other. The ShellNew entry names templateName.
std::vector<RegistryValue> FileTypeValues(const std::wstring& programPath, const std::wstring& templateName);

// The per-user part of the classes root, below HKEY_CURRENT_USER.
extern const wchar_t kUserClasses[];

// The template of a machine-wide registration: in the Windows folder's ShellNew, where the shell
// finds the bare file name for every user.
std::wstring MachineTemplatePath();
// The template of a per-user registration: in the user's Templates folder, where the user may
// write; "" when the system names no such folder.
std::wstring UserTemplatePath();

// Whether the extension key opens with full access through the classes root or in the user's
// own classes: what this program can change counts as registered.
bool FileTypeRegistered();

// Writes the keys through the classes root, or in the user's own classes where the classes
// root refuses, then the template beside those keys (with the save-failure message when it
// cannot be written); nothing more when both places refuse. The extension key is rebuilt from
// scratch; other keys of an existing type stay.
void RegisterFileType(HWND owner);
// Removes the extension and the type, with everything below them, from both places where
// they exist and may be removed, and the templates: the user's own, and the machine's when the
// machine-wide keys were there and went.
void UnregisterFileType();
// Deletes the file at the path, read-only or not; nothing when there is no such file. A file
// in use stays; any other refusal throws failure 5.
void DeleteTemplateFile(const std::wstring& path);

// Unregisters the type when it counts as registered, else registers it; then tells the shell
// once.
void ToggleFileType(bool registered, HWND owner);

}  // namespace tolvane::shell
