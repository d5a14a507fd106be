#include "tolvane/shell/file_type.h"

#include <shlobj.h>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/launchlist/launch_list.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/program_path.h"

namespace tolvane::shell {

const wchar_t kUserClasses[] = L"Software\\Classes";

namespace {

using platform::LoadText;

std::wstring ExtensionKey() { return LoadText(IDS_PERIOD) + LoadText(IDS_EXT_TVD); }

// Below the classes root the keys stand alone; in the user's part they follow its path.
struct ClassesPlace {
    HKEY root;
    std::wstring prefix;
};

ClassesPlace SystemClasses() { return {HKEY_CLASSES_ROOT, L""}; }
ClassesPlace UserClasses() { return {HKEY_CURRENT_USER, kUserClasses + LoadText(IDS_BACKSLASH)}; }

// Writes every value; on the first refusal takes the extension key away again, since half a
// registration would lead the shell to a type without its command.
LSTATUS WriteValues(const ClassesPlace& place, const std::vector<RegistryValue>& values) {
    for (const RegistryValue& value : values) {
        platform::UniqueKey key;
        LSTATUS status = platform::CreateKey(place.root, place.prefix + value.key, key);
        if (status == ERROR_SUCCESS) status = platform::WriteStringValue(key.get(), value.name, value.data);
        if (status != ERROR_SUCCESS) {
            platform::DeleteTree(place.root, place.prefix + ExtensionKey());
            return status;
        }
    }
    return ERROR_SUCCESS;
}

bool ExtensionOpens(const ClassesPlace& place) {
    return static_cast<bool>(platform::OpenKey(place.root, place.prefix + ExtensionKey(), KEY_ALL_ACCESS));
}

// The machine's own classes: through the classes root a user's key of the same name would
// answer for them.
bool MachineExtensionExists() {
    return static_cast<bool>(
        platform::OpenKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + ExtensionKey(), KEY_QUERY_VALUE));
}

// The folder is part of Windows, yet a system may lack it; whoever may write the machine's
// classes may make it.
void MakeParentFolder(const std::wstring& path) {
    CreateDirectoryW(paths::GetFolderPart(path).c_str(), nullptr);
}

}  // namespace

std::vector<RegistryValue> FileTypeValues(const std::wstring& programPath, const std::wstring& templateName) {
    const std::wstring separator = LoadText(IDS_BACKSLASH);
    const std::wstring extension = ExtensionKey();
    const std::wstring typeName = LoadText(IDS_TVD_CLASS);
    // "tvdfile" becomes "tvd file".
    const std::wstring description = typeName.substr(0, 3) + LoadText(IDS_BLANK) +
                                     typeName.substr(typeName.size() < 4 ? 0 : typeName.size() - 4);
    return {
        {extension, L"", typeName},
        {extension + separator + LoadText(IDS_SHELL_NEW), LoadText(IDS_FILE_NAME), templateName},
        {typeName, L"", description},
        {typeName + separator + LoadText(IDS_DEFAULT_ICON), L"", programPath + LoadText(IDS_ICON_INDEX)},
        {typeName + separator + LoadText(IDS_OPEN_COMMAND), L"",
         L"\"" + programPath + L"\"" + LoadText(IDS_OPEN_ARGUMENT)},
    };
}

std::wstring MachineTemplatePath() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::wstring separator = LoadText(IDS_BACKSLASH);
    return paths::SetTrailingBackslash(folder, true) + LoadText(IDS_SHELL_NEW) + separator + LoadText(IDS_TEMPLATE_NAME);
}

std::wstring UserTemplatePath() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_TEMPLATES, nullptr, SHGFP_TYPE_CURRENT, folder)) || !folder[0])
        return {};
    return paths::SetTrailingBackslash(folder, true) + LoadText(IDS_TEMPLATE_NAME);
}

bool FileTypeRegistered() { return ExtensionOpens(SystemClasses()) || ExtensionOpens(UserClasses()); }

void RegisterFileType(HWND owner) {
    const std::wstring programPath = ProgramPath();
    // Nothing of an earlier registration of the extension survives, in either place.
    for (const ClassesPlace& place : {SystemClasses(), UserClasses()})
        platform::DeleteTree(place.root, place.prefix + ExtensionKey());

    // The template goes where the keys went: a user who may not write the machine's classes may
    // not write the Windows folder either. A normal user of a current Windows may not write the
    // machine-wide part that new keys of the classes root go to; the user's own part is read by
    // the shell all the same.
    std::wstring templatePath;
    if (WriteValues(SystemClasses(), FileTypeValues(programPath, LoadText(IDS_TEMPLATE_NAME))) == ERROR_SUCCESS) {
        templatePath = MachineTemplatePath();
        if (!templatePath.empty()) MakeParentFolder(templatePath);
    } else {
        templatePath = UserTemplatePath();
        // The full path leaves the shell no other folder's file of that name to take.
        const std::wstring named = templatePath.empty() ? LoadText(IDS_TEMPLATE_NAME) : templatePath;
        if (WriteValues(UserClasses(), FileTypeValues(programPath, named)) != ERROR_SUCCESS) return;
    }

    if (templatePath.empty()) {
        platform::ShowTextMessage(owner, IDS_CANNOT_SAVE, MB_OK | MB_ICONERROR);
        return;
    }
    launchlist::WriteDataFile(templatePath, launchlist::LaunchList{}, true, owner);
}

void UnregisterFileType() {
    const bool machineWide = MachineExtensionExists();
    for (const ClassesPlace& place : {SystemClasses(), UserClasses()}) {
        platform::DeleteTree(place.root, place.prefix + ExtensionKey());
        platform::DeleteTree(place.root, place.prefix + LoadText(IDS_TVD_CLASS));
    }
    // The Windows folder's template is touched only by whoever could take the machine's keys
    // away; the user's own is the program's name in the user's folder, and registrations of
    // earlier versions left it there whatever the place of their keys.
    if (machineWide && !MachineExtensionExists()) {
        const std::wstring machineTemplate = MachineTemplatePath();
        if (!machineTemplate.empty()) DeleteTemplateFile(machineTemplate);
    }
    const std::wstring userTemplate = UserTemplatePath();
    if (!userTemplate.empty()) DeleteTemplateFile(userTemplate);
}

void DeleteTemplateFile(const std::wstring& path) {
    if (!paths::PathExists(path, paths::PathWanted::File)) return;
    if (SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL) && DeleteFileW(path.c_str())) return;
    const DWORD error = GetLastError();
    // In use elsewhere (failure 55): left as it is. Gone meanwhile: nothing left to do.
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_FILE_NOT_FOUND) return;
    throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(error, {path}));
}

void ToggleFileType(bool registered, HWND owner) {
    if (registered)
        UnregisterFileType();
    else
        RegisterFileType(owner);
    // So that the data files' icons and the New menu follow without a restart.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace tolvane::shell
