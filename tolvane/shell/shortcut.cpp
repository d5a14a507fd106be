#include "tolvane/shell/shortcut.h"

#include <shlobj.h>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/paths/file_name_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/program_path.h"

namespace tolvane::shell {
namespace {

using platform::LoadText;

platform::InputBoxForm QuestionForm() {
    return {GetModuleHandleW(nullptr), IDD_INPUT_BOX,    IDC_INPUT_PROMPT, IDC_INPUT_ANSWER, LoadText(IDS_INPUT_OK),
            LoadText(IDS_INPUT_CANCEL), IDC_INPUT_BROWSE, LoadText(IDS_CMD_REFERENCE)};
}

std::wstring Ask(HWND owner, UINT promptId, const std::wstring& defaultAnswer) {
    return platform::ShowInputBox(QuestionForm(), {owner, LoadText(promptId), LoadText(IDS_PRODUCT), defaultAnswer});
}

// The system's folder picker over the box, at the typed folder when there is one.
std::optional<std::wstring> PickFolder(HWND box, const std::wstring& typed) {
    const std::wstring start = paths::PathExists(typed, paths::PathWanted::Folder) ? typed : std::wstring();
    return platform::ShowFolderPicker(
        {box, LoadText(IDS_ASK_SHORTCUT_FOLDER), start, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE});
}

// The folder question, with a browse button that opens the folder picker.
std::wstring AskFolder(HWND owner, const std::wstring& defaultAnswer) {
    return platform::ShowInputBox(
        QuestionForm(), {owner, LoadText(IDS_ASK_SHORTCUT_FOLDER), LoadText(IDS_PRODUCT), defaultAnswer, PickFolder});
}

// The current file's folder, or the user's Desktop for an untitled list.
std::wstring DefaultFolder(const std::wstring& current) {
    if (!current.empty()) return paths::GetFolderPart(current);
    wchar_t desktop[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop))) return {};
    return desktop;
}

std::wstring LinkExtension() { return LoadText(IDS_PERIOD) + LoadText(IDS_LNK); }

// What a refused name's message says, its one insert.
enum class NameInsert { None, Character, Limit, Name };
struct NameFaultText {
    paths::NameFault fault;
    UINT textId;
    NameInsert insert;
};
constexpr NameFaultText kNameFaultTexts[] = {
    {paths::NameFault::Separator, IDS_SHORTCUT_NAME_SEPARATOR, NameInsert::None},
    {paths::NameFault::ControlCharacter, IDS_SHORTCUT_NAME_CONTROL, NameInsert::None},
    {paths::NameFault::ReservedCharacter, IDS_SHORTCUT_NAME_CHARACTER, NameInsert::Character},
    {paths::NameFault::TooLong, IDS_SHORTCUT_NAME_TOO_LONG, NameInsert::Limit},
    {paths::NameFault::EndsInBlankOrPeriod, IDS_SHORTCUT_NAME_TRAILING, NameInsert::None},
    {paths::NameFault::DeviceName, IDS_SHORTCUT_NAME_DEVICE, NameInsert::Name},
};

// Why the shortcut cannot have the typed name (empty when it can): "<name>.LNK" is a file's name.
std::wstring NameRefusal(const std::wstring& name) {
    const size_t suffix = LinkExtension().size();
    const paths::NameVerdict verdict = paths::CheckFileName(name, suffix);
    for (const NameFaultText& text : kNameFaultTexts) {
        if (text.fault != verdict.fault) continue;
        const std::wstring inserts[] = {L"", std::wstring(1, verdict.character),
                                        std::to_wstring(paths::MostNameUnitsBefore(suffix)), name};
        return LoadText(text.textId, {inserts[static_cast<size_t>(text.insert)]});
    }
    return {};
}

// Why the shortcut cannot be written at the path for its length (empty when it can).
std::wstring PathLengthRefusal(const std::wstring& linkPath) {
    const size_t length = paths::FullPath(linkPath).size();
    if (length <= paths::kMostPathUnits) return {};
    return LoadText(IDS_SHORTCUT_PATH_TOO_LONG, {std::to_wstring(length), std::to_wstring(paths::kMostPathUnits)});
}

}  // namespace

std::wstring StripExtension(const std::wstring& name) {
    const size_t period = name.rfind(L'.');
    return period == std::wstring::npos ? std::wstring() : name.substr(0, period);
}

HRESULT CreateShortcut(const std::wstring& linkPath, const ShortcutTarget& target) {
    const platform::ComApartment apartment;
    platform::ComObject<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put());
    if (FAILED(result)) return result;
    if (FAILED(result = link->SetPath(target.path.c_str()))) return result;
    if (FAILED(result = link->SetArguments(target.arguments.c_str()))) return result;
    if (FAILED(result = link->SetWorkingDirectory(target.workingFolder.c_str()))) return result;
    if (FAILED(result = link->SetShowCmd(target.showCommand))) return result;
    platform::ComObject<IPersistFile> file;
    if (FAILED(result = link->QueryInterface(IID_IPersistFile, file.put()))) return result;
    return file->Save(linkPath.c_str(), TRUE);
}

void ShowCannotMakeShortcut(HWND owner, const std::wstring& why) {
    platform::ShowTextMessage(owner, IDS_CANNOT_MAKE_SHORTCUT, why, MB_OK | MB_ICONERROR);
}

ShortcutTarget BatchShortcutTarget(const std::wstring& dataFile) {
    return {ProgramPath(), LoadText(IDS_BATCH_SWITCH) + LoadText(IDS_BLANK) + dataFile, platform::ProgramFolder(),
            SW_SHOWNORMAL};
}

ShortcutWrite WriteBatchShortcut(HWND owner, const std::wstring& linkPath, const std::wstring& dataFile) {
    if (paths::PathExists(linkPath, paths::PathWanted::Anything)) {
        if (platform::ShowMessage(owner, LoadText(IDS_REPLACE_SHORTCUT, {linkPath}), LoadText(IDS_PRODUCT),
                                  MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return ShortcutWrite::Declined;
        // A folder of that name is no shortcut to replace.
        if (paths::PathExists(linkPath, paths::PathWanted::Folder)) {
            ShowCannotMakeShortcut(owner, platform::DescribeError(ERROR_ALREADY_EXISTS));
            return ShortcutWrite::Failed;
        }
    }
    const HRESULT result = CreateShortcut(linkPath, BatchShortcutTarget(dataFile));
    if (SUCCEEDED(result)) return ShortcutWrite::Written;
    ShowCannotMakeShortcut(owner, platform::DescribeError(static_cast<DWORD>(result)));
    return ShortcutWrite::Failed;
}

void MakeBatchShortcut(HWND owner, const std::wstring& current) {
    const std::wstring name = Ask(owner, IDS_ASK_SHORTCUT_NAME, StripExtension(paths::GetFileNamePart(current)));
    if (name.empty()) return;
    // A name is a name: a path separator in it would put the shortcut outside the folder asked
    // for, and the rest of the rule keeps the file system from taking it for something else.
    if (const std::wstring refusal = NameRefusal(name); !refusal.empty()) return ShowCannotMakeShortcut(owner, refusal);
    const std::wstring folderAnswer = AskFolder(owner, DefaultFolder(current));
    if (folderAnswer.empty()) return;
    if (!paths::PathExists(folderAnswer, paths::PathWanted::Folder))
        return ShowCannotMakeShortcut(owner, LoadText(IDS_SHORTCUT_FOLDER_MISSING, {folderAnswer}));

    const std::wstring folder = paths::SetTrailingBackslash(folderAnswer, true);
    const std::wstring linkPath = folder + name + LinkExtension();
    if (const std::wstring refusal = PathLengthRefusal(linkPath); !refusal.empty())
        return ShowCannotMakeShortcut(owner, refusal);
    // A file named like the shortcut without its extension is the user's and stays untouched;
    // an earlier shortcut of the name is the writer's to offer for replacing.
    if (paths::PathExists(folder + name, paths::PathWanted::File))
        return ShowCannotMakeShortcut(owner, folder + name + L"\n" + platform::DescribeError(ERROR_FILE_EXISTS));

    // Taken as typed: the batch grammar reads the rest of the line as the name, blanks and all.
    const std::wstring dataFile = Ask(owner, IDS_ASK_PRAC_PATH, current);
    if (WriteBatchShortcut(owner, linkPath, dataFile) == ShortcutWrite::Written)
        platform::ShowMessage(owner, LoadText(IDS_SHORTCUT_MADE, {linkPath}), LoadText(IDS_PRODUCT),
                              MB_OK | MB_ICONINFORMATION);
}

}  // namespace tolvane::shell
