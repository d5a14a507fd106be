#include "tolvane/shell/program_path.h"

#include <windows.h>

#include "platform/text.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"

namespace tolvane::shell {
namespace {

std::wstring ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring ProgramPath() {
    const std::wstring module = ModuleFileName();
    const std::wstring name = paths::GetFileNamePart(module);
    const size_t period = name.rfind(L'.');
    return paths::SetTrailingBackslash(paths::GetFolderPart(module), true) + name.substr(0, period) +
           platform::LoadText(IDS_PERIOD) + platform::LoadText(IDS_EXE);
}

}  // namespace tolvane::shell
