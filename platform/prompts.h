#pragma once
// Every modal prompt goes through here, so that in-process tests can answer from a script
// instead of blocking on a real box.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct MessageBoxCall {
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT flags;
};

// MessageBoxW with the texts as given; returns the button pressed (IDOK, IDYES, ...).
int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags);

// Tests install an answerer; with none installed the real boxes appear.
using MessageBoxAnswerer = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// An open or save dialog as the program asks for it.
struct FileDialogCall {
    HWND owner;
    bool save;
    std::wstring startName;
    // Description and pattern pairs separated by bars ("Text files|*.txt|...").
    std::wstring filter;
    // Empty: the system's own title.
    std::wstring title;
    // The OFN_ flags as the dialog receives them.
    DWORD flags;
};

struct FileDialogResult {
    // 0 when a file was chosen, 32755 when the user cancelled, else CommDlgExtendedError().
    int number;
    std::wstring path;
};

// GetOpenFileNameW or GetSaveFileNameW, or the answerer when one is installed.
FileDialogResult ShowFileDialogPrompt(const FileDialogCall& call);

// Answers with the chosen path, or nullopt for Cancel.
using FileDialogAnswerer = std::function<std::optional<std::wstring>(const FileDialogCall&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

// The filter in the form the dialog reads: every bar a NUL, and the whole ended by two NULs.
std::wstring DialogFilter(const std::wstring& barred);

}  // namespace platform
