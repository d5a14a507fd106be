/*
 * Builds the path under which shortcuts and the shell start this program, from the running
 * module's path.
 */
#include "tolvane/shell/program_path.h"

#include <windows.h>

#include "platform/text.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"

namespace tolvane::shell {

std::wstring ProgramPath() {
    const std::wstring module = platform::ModulePath();
    const std::wstring name = paths::GetFileNamePart(module);
    // For "tolvane.exe" this keeps "tolvane", to which ".EXE" is added; a name without a period is
    // kept whole.
    const size_t period = name.rfind(L'.');
    return paths::SetTrailingBackslash(paths::GetFolderPart(module), true) + name.substr(0, period) +
           platform::LoadText(IDS_PERIOD) + platform::LoadText(IDS_EXE);
}

}  // namespace tolvane::shell
