#pragma once
// The start, the end and the failure report of TOLVANE, and the one main window they share.
#include <cstdint>
#include <string>

namespace tolvane::window {
struct FrmMain;
}  // namespace tolvane::window

namespace tolvane::startup {

// The one main window, from Main to QuitProgram: for the message loop, the end of the program
// and the failure report, which act on "the" window. Everything else is handed its form.
extern window::FrmMain* frmMain;
// The help file beside the program, and the compiled HTML help beside it.
extern std::wstring HelpFilePath;
extern std::wstring HtmlHelpFilePath;

// The start-up sequence; returns once the window is shown.
void Main();
// The start steps that the single-instance check and the command line do not decide: the
// version in the settings and the help file's place.
void RecordProgramStart();
// Destroys the windows and ends the process at once, asking nothing and saving nothing.
[[noreturn]] void QuitProgram(unsigned exitCode = 0);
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

}  // namespace tolvane::startup
