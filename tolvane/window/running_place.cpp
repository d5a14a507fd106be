/*
 * Finds where an entry's program has a window on screen. TakeRunningPlace resolves the program
 * from the entry and the list's folder. PlaceOfProgramWindow collects that program's process ids
 * and takes the first shown window owned by any of them. Each failure shows a message and returns
 * nothing.
 */
#include "tolvane/window/running_place.h"

#include <algorithm>
#include <vector>

#include "platform/prompts.h"
#include "tolvane/places/monitors.h"
#include "tolvane/places/shown_windows.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/entry_lookup.h"
#include "tolvane/startup/running_programs.h"

namespace tolvane::window {

std::optional<launchlist::WindowPlace> PlaceOfProgramWindow(const std::wstring& program) {
    if (program.empty()) return std::nullopt;
    const std::vector<DWORD> processes = startup::ProcessesOfProgram(program);
    // With no process running the program, there is no need to walk the windows.
    if (processes.empty()) return std::nullopt;
    for (HWND window : places::ShownWindowHandles()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The first matching window in ShownWindowHandles' order wins, measured against the
        // current monitors.
        if (std::find(processes.begin(), processes.end(), process) != processes.end())
            return places::PlaceOfWindow(window, places::CurrentMonitors());
    }
    return std::nullopt;
}

std::optional<launchlist::WindowPlace> TakeRunningPlace(HWND owner, const launchlist::LaunchEntry& entry,
                                                        const std::wstring& listFolder) {
    const std::wstring program = shell::ProgramOfEntry(entry, listFolder);
    if (program.empty()) {
        platform::ShowTextMessage(owner, IDS_PLACE_NO_PROGRAM, entry.PracPath, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    std::optional<launchlist::WindowPlace> place = PlaceOfProgramWindow(program);
    if (!place) platform::ShowTextMessage(owner, IDS_PLACE_NO_WINDOW, program, MB_OK | MB_ICONEXCLAMATION);
    return place;
}

}  // namespace tolvane::window
