#pragma once
// Program-wide state and the start, the end and the failure report of TOLVANE.
#include <cstdint>
#include <string>

namespace tolvane {

// True from just before frmMain is created until it is shown: resizes then write nothing.
extern bool StartingUp;
// The help file beside the program.
extern std::wstring HelpFilePath;

// The start-up sequence; returns once the window is shown.
void Main();
// Destroys the windows and ends the process at once, asking nothing and saving nothing.
[[noreturn]] void QuitProgram();
// Shows the three boxes of the unexpected-failure report for the exception being handled,
// then ends the program. Call only from a catch block.
[[noreturn]] void ReportUnexpectedError(int16_t location);

// Runs an event handler; what it throws ends in the report. For the window procedures, whose
// exceptions must not cross into the system.
template <typename F>
auto Guarded(F&& handler) noexcept -> decltype(handler()) {
    try {
        return handler();
    } catch (...) {
        ReportUnexpectedError(0);
    }
}

}  // namespace tolvane
