#pragma once
// Programs that run already: for an entry to be started only when its program is not running,
// or to have the running one's window brought to the front instead.
#include <windows.h>

#include <string>
#include <vector>

namespace tolvane::startup {

// The processes whose image is this program, both compared in their on-disk form (long names,
// case ignored), so that a short name or another case still finds it.
std::vector<DWORD> ProcessesOfProgram(const std::wstring& program);

// Brings the topmost visible top-level window of these processes to the front, restored when it
// was minimised, without waiting on the window: a hung program cannot hold the run.
enum class FrontOutcome { Brought, NoWindow, NotResponding };
FrontOutcome BringToFront(const std::vector<DWORD>& processes);

// How long a window may take to answer before it counts as not responding.
constexpr UINT kWindowAnswerMs = 2000;

}  // namespace tolvane::startup
