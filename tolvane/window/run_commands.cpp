#include "tolvane/window/run_commands.h"

#include <optional>
#include <vector>

#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/batch.h"
#include "tolvane/window/list_selection.h"

namespace tolvane::window {
namespace {

// The entries are a copy: a run that waits lets messages through, and a file handed over
// meanwhile may replace the list.
void RunFromEditor(FrmMain& form, const std::vector<launchlist::LaunchEntry> entries, bool chosen,
                   unsigned firstDelaySeconds) {
    if (entries.empty()) return;
    const platform::WaitCursor wait;
    // Relative paths are taken from the list's folder, as when the saved list runs; a run of
    // this list started by one of its entries is refused as it would be there.
    const std::wstring& name = form.list.CurrentFileName;
    const std::wstring listPath = name.empty() ? std::wstring() : paths::FullPath(name);
    std::optional<startup::RunningListMark> running;
    if (!listPath.empty()) running.emplace(listPath);
    const std::vector<startup::StartFailure> failures =
        startup::RunEntries(entries, chosen, form.hwnd, paths::GetFolderPart(listPath), firstDelaySeconds);
    startup::ReportStartFailures(failures, form.hwnd);
}

}  // namespace

// The whole list starts in the file's order, as a batch run of the saved list would.
void mnuFileRun_Click(FrmMain& form) {
    std::vector<launchlist::LaunchEntry> scratch;
    RunFromEditor(form, form.list.InFileOrder(scratch), false, form.list.FirstDelaySeconds);
}

void mnuRightClickPopupRun_Click(FrmMain& form) {
    std::vector<launchlist::LaunchEntry> chosen;
    for (size_t row : SelectedRows(form.Control(Control::lvwPracSoft))) chosen.push_back(form.list.At(row));
    // Rows the user picks start at once: the list's first delay is for a run of the whole list.
    RunFromEditor(form, chosen, true, 0);
}

}  // namespace tolvane::window
