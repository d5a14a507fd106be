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

// The link object with the file loaded, as it stores its target: nothing is resolved.
bool LoadLink(const std::wstring& linkPath, platform::ComObject<IShellLinkW>& link) {
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
        return false;
    platform::ComObject<IPersistFile> file;
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put())) && SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ));
}

// One text of the link; empty when it has none. Arguments may be as long as a command line; a
// path or folder fits the long-path limit.
template <typename Get>
std::wstring LinkText(Get get) {
    std::wstring text(32768, L'\0');
    const HRESULT result = get(text.data(), static_cast<int>(text.size()));
    return SUCCEEDED(result) && result != S_FALSE ? std::wstring(text.c_str()) : std::wstring();
}

}  // namespace

std::optional<ShortcutTarget> ReadShortcut(const std::wstring& linkPath) {
    const platform::ComApartment apartment;
    platform::ComObject<IShellLinkW> link;
    if (!LoadLink(linkPath, link)) return std::nullopt;
    ShortcutTarget target;
    target.path = LinkText([&](wchar_t* text, int size) { return link->GetPath(text, size, nullptr, 0); });
    target.arguments = LinkText([&](wchar_t* text, int size) { return link->GetArguments(text, size); });
    target.workingFolder = LinkText([&](wchar_t* text, int size) { return link->GetWorkingDirectory(text, size); });
    if (const std::optional<int> stored = StoredShowCommand(linkPath)) {
        target.showCommand = *stored;
    } else if (FAILED(link->GetShowCmd(&target.showCommand))) {
        target.showCommand = SW_SHOWNORMAL;
    }
    return target;
}

// Only the path: a chain of shortcuts is followed before each start, and needs nothing else.
std::optional<std::wstring> ShortcutTargetPath(const std::wstring& linkPath) {
    const platform::ComApartment apartment;
    platform::ComObject<IShellLinkW> link;
    if (!LoadLink(linkPath, link)) return std::nullopt;
    const std::wstring path = LinkText([&](wchar_t* text, int size) { return link->GetPath(text, size, nullptr, 0); });
    return path.empty() ? path : FullPath(path);
}

}  // namespace tolvane::paths
