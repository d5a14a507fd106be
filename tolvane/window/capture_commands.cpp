/*
 * Gathers the shown windows of other programs, shows them with their icons in the capture dialog,
 * and adds each ticked one to the form as a new row. OfferedWindows filters the windows and reads
 * each one's state and place. RowsOf then builds one dialog row per offered window, in the same
 * order, so the indexes the dialog returns point straight into `offered`. The CaptureIcons must
 * outlive the dialog, which draws from its image list. After the dialog closes, FactsNow reads
 * each ticked window again and EntryOfWindow turns the result into a row.
 */
#include "tolvane/window/capture_commands.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/unique.h"
#include "tolvane/places/monitors.h"
#include "tolvane/places/shown_windows.h"
#include "tolvane/window/capture_dialog.h"
#include "tolvane/window/capture_icons.h"
#include "tolvane/window/capture_rules.h"
#include "tolvane/window/list_editing.h"

namespace tolvane::window {
namespace {

struct OfferedWindow {
    HWND window = nullptr;
    WindowFacts facts;
};

// The caption as the system keeps it: GetWindowTextW sends nothing to another program's window
// (GetWindowTextLengthW would, and a hung one would not answer).
std::wstring TitleOf(HWND window) {
    // The buffer starts empty, so a window with no caption, or a failed read, gives an empty
    // title; longer captions are cut to the buffer.
    wchar_t title[512] = L"";
    GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    return title;
}

void ReadShape(HWND window, WindowFacts& facts, const std::vector<places::Monitor>& monitors) {
    // The state is only overwritten when the shape can be read; otherwise it keeps what it had
    // (kNormal for a new offer, the earlier reading in FactsNow).
    if (const std::optional<places::WindowShape> shape = places::ShapeOfWindow(window)) facts.state = shape->state;
    facts.place = places::PlaceOfWindow(window, monitors);
}

std::vector<OfferedWindow> OfferedWindows() {
    const std::vector<places::Monitor> monitors = places::CurrentMonitors();
    std::vector<OfferedWindow> offered;
    for (places::ShownWindow& shown : places::ShownWindows()) {
        // The facts start normal with no place; the image is moved because `shown` is not used
        // again.
        OfferedWindow window{shown.window, {shown.process, std::move(shown.image), launchlist::kNormal, std::nullopt}};
        // Filtering comes before ReadShape, so windows that are not offered cost no shape reading.
        if (!OfferedForCapture(window.facts, GetCurrentProcessId())) continue;
        ReadShape(window.window, window.facts, monitors);
        offered.push_back(std::move(window));
    }
    return offered;
}

std::vector<CaptureRow> RowsOf(const std::vector<OfferedWindow>& offered, CaptureIcons& icons) {
    std::vector<CaptureRow> rows;
    // Row i describes offered[i]; the ticked indexes rely on this order.
    for (const OfferedWindow& window : offered)
        rows.push_back({TitleOf(window.window), window.facts.image,
                        icons.Add(window.window, window.facts.process, window.facts.image)});
    return rows;
}

// The window as it is when 追加 is pressed (the user may have arranged it meanwhile); one that
// has gone since keeps what it was when the dialog opened.
WindowFacts FactsNow(const OfferedWindow& window, const std::vector<places::Monitor>& monitors) {
    WindowFacts facts = window.facts;
    DWORD process = 0;
    // The process check keeps a handle that now belongs to another program's window from lending
    // its shape.
    if (IsWindow(window.window) && GetWindowThreadProcessId(window.window, &process) != 0 && process == facts.process)
        ReadShape(window.window, facts, monitors);
    return facts;
}

}  // namespace

void mnuFileCapture_Click(FrmMain& form) {
    std::vector<OfferedWindow> offered;
    // This outlives the dialog because the dialog shows icons from its image list.
    CaptureIcons icons;
    std::vector<CaptureRow> rows;
    {
        const platform::WaitCursor wait;
        offered = OfferedWindows();
        rows = RowsOf(offered, icons);
    }
    const std::optional<std::vector<size_t>> ticked = ShowCaptureDialog(form.hwnd, rows, icons.get());
    if (!ticked) return;
    // Monitors are read again because they may have changed while the dialog was open.
    const std::vector<places::Monitor> monitors = places::CurrentMonitors();
    std::vector<launchlist::LaunchEntry> entries;
    // Rows are added in ticked order, top first.
    for (size_t row : *ticked) entries.push_back(EntryOfWindow(FactsNow(offered[row], monitors)));
    AddEntries(form, std::move(entries));
}

}  // namespace tolvane::window
