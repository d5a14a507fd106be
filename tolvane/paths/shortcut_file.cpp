#include "tolvane/paths/shortcut_file.h"

#include <shlobj.h>

#include <cstdint>

#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"

namespace tolvane::paths {
namespace {

// The show command as the file's header holds it (ShowCommand at 0x3C of the 0x4C-byte header):
// Wine's link object answers GetShowCmd with 1 after Load, whatever the file says.
std::optional<int> StoredShowCommand(const std::wstring& linkPath) {
    const platform::UniqueFile file(CreateFileW(linkPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
    uint32_t header[0x4C / 4] = {};
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), header, sizeof header, &read, nullptr) || read != sizeof header ||
        header[0] != sizeof header)
        return std::nullopt;
    return static_cast<int>(header[0x3C / 4]);
}

}  // namespace

std::optional<ShortcutTarget> ReadShortcut(const std::wstring& linkPath) {
    const platform::ComApartment apartment;
    platform::ComObject<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
        return std::nullopt;
    platform::ComObject<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put())) || FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return std::nullopt;
    // Arguments may be as long as a command line; a path or folder fits the long-path limit.
    std::wstring text(32768, L'\0');
    const int size = static_cast<int>(text.size());
    const auto take = [&](HRESULT result) {
        return SUCCEEDED(result) && result != S_FALSE ? std::wstring(text.c_str()) : std::wstring();
    };
    ShortcutTarget target;
    text[0] = L'\0';
    target.path = take(link->GetPath(text.data(), size, nullptr, 0));
    text[0] = L'\0';
    target.arguments = take(link->GetArguments(text.data(), size));
    text[0] = L'\0';
    target.workingFolder = take(link->GetWorkingDirectory(text.data(), size));
    if (const std::optional<int> stored = StoredShowCommand(linkPath)) {
        target.showCommand = *stored;
    } else if (FAILED(link->GetShowCmd(&target.showCommand))) {
        target.showCommand = SW_SHOWNORMAL;
    }
    return target;
}

std::optional<std::wstring> ShortcutTargetPath(const std::wstring& linkPath) {
    const std::optional<ShortcutTarget> target = ReadShortcut(linkPath);
    if (!target) return std::nullopt;
    return target->path.empty() ? target->path : FullPath(target->path);
}

}  // namespace tolvane::paths
