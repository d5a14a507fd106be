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

// Both programs keep their title as text 1 of their string table.
constexpr UINT kTitleTextId = 1;
// A message box with a text of the string table, titled with the program's title.
int ShowTextMessage(HWND owner, UINT textId, UINT flags);
// The same with what the text is about on a line below it: the system's reason, a path.
int ShowTextMessage(HWND owner, UINT textId, const std::wstring& detail, UINT flags);

// A quiet run (a script's) shows no box at all: each message is answered with its default
// button as if the user had pressed Enter. For the whole process; a batch run ends after it.
void SetMessagesQuiet(bool quiet);
// The button a box of these MB_ flags has as its default.
int DefaultButton(UINT flags);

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
    // Without its period; the system adds it to a name typed without one. Empty: none.
    std::wstring defaultExtension = {};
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

// A one-line question with a default answer, as the program asks it.
struct InputBoxCall {
    HWND owner;
    std::wstring prompt;
    std::wstring title;
    std::wstring defaultAnswer;
    // Offered as the form's browse button when set: called with the box and the field's text,
    // its answer replaces the field's text (nullopt leaves it). An answerer sees it was offered.
    std::function<std::optional<std::wstring>(HWND box, const std::wstring& field)> browse = {};
};

// The program's own dialog resource that shows the question: a static control for the prompt,
// a one-line edit control for the answer, and the buttons IDOK and IDCANCEL, whose texts are
// set from here so that every text comes from the program's string table.
struct InputBoxForm {
    HINSTANCE module;
    UINT dialog;
    int promptControl;
    int answerControl;
    std::wstring okText;
    std::wstring cancelText;
    // A hidden button of the resource, shown with this text only when the call offers browsing.
    int browseControl = 0;
    std::wstring browseText = {};
};

// Shows the form modally with the default answer selected; the text in the field on OK, ""
// on Cancel (the Cancel button, Escape or the close box). Or the answerer, when one is
// installed. Throws failure 5 when the form cannot be shown.
std::wstring ShowInputBox(const InputBoxForm& form, const InputBoxCall& call);

// Answers with the typed text, or nullopt for Cancel.
using InputBoxAnswerer = std::function<std::optional<std::wstring>(const InputBoxCall&)>;
void SetInputBoxAnswerer(InputBoxAnswerer answerer);

// The system's folder picker as the program asks for it.
struct FolderPickerCall {
    HWND owner;
    std::wstring title;
    // Selected when the picker opens; empty: the picker's own start.
    std::wstring startFolder;
    // The BIF_ flags as the picker receives them.
    UINT flags;
};

// SHBrowseForFolderW, or the answerer when one is installed: the chosen folder's path, or
// nullopt when the user cancelled or chose something that is no folder on disk.
std::optional<std::wstring> ShowFolderPicker(const FolderPickerCall& call);

// Answers with the chosen folder, or nullopt for Cancel.
using FolderPickerAnswerer = std::function<std::optional<std::wstring>(const FolderPickerCall&)>;
void SetFolderPickerAnswerer(FolderPickerAnswerer answerer);

}  // namespace platform
