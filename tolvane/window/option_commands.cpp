/*
 * The two menu commands that change how the list starts: the selected rows' options through the
 * entry options dialog, and the list's first delay through an input box. The options command reads
 * the selection and shows the dialog with the leading row's options and a place finder. It then
 * hands a real change to EditSelectedRows for every selected row. The delay command repeats the
 * input box until Cancel or an answer that ParseSeconds accepts, and marks the list changed only
 * when the number differs.
 */
#include "tolvane/window/option_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/entry_options_dialog.h"
#include "tolvane/window/list_selection.h"
#include "tolvane/window/option_rules.h"
#include "tolvane/window/running_place.h"

namespace tolvane::window {
namespace {

using launchlist::EntryOptions;
using platform::LoadText;

// The box is filled in advance with `shown`; the caller takes an empty answer as Cancel.
std::wstring AskFirstDelay(HWND owner, const std::wstring& shown) {
    const platform::InputBoxForm box{GetModuleHandleW(nullptr), IDD_INPUT_BOX, IDC_INPUT_PROMPT, IDC_INPUT_ANSWER,
                                     LoadText(IDS_INPUT_OK), LoadText(IDS_INPUT_CANCEL)};
    return platform::ShowInputBox(box, {owner, LoadText(IDS_ASK_FIRST_DELAY), LoadText(IDS_PRODUCT), shown});
}

// "現在の位置を使う" for one row: its program's window. Several rows have no one program, and
// one place for all their windows is rarely meant: the button is off for them.
PlaceFinder FinderOfRows(const FrmMain& form, const std::vector<size_t>& selected, size_t leading) {
    if (selected.size() != 1) return {};
    // The init-capture copies the row's entry and takes the folder of the current list file, so
    // the finder keeps them as they were when the dialog opened.
    return [entry = form.list.At(leading), folder = paths::GetFolderPart(form.list.CurrentFileName)](HWND dialog) {
        return TakeRunningPlace(dialog, entry, folder);
    };
}

}  // namespace

void mnuRightClickPopupOptions_Click(FrmMain& form) {
    const HWND list = form.Control(Control::lvwPracSoft);
    const std::vector<size_t> selected = SelectedRows(list);
    // LeadingRow picks the row whose options the dialog shows; without one there is no selection,
    // and the command only beeps.
    const std::optional<size_t> leading = LeadingRow(list, selected);
    if (!leading) {
        MessageBeep(MB_OK);
        return;
    }
    const std::optional<EntryOptions> chosen = ShowEntryOptionsDialog(
        form.hwnd, form.list.At(*leading).Options, selected.size(), FinderOfRows(form, selected, *leading));
    if (!chosen) return;
    // OK on what every row already has changes nothing.
    if (std::all_of(selected.begin(), selected.end(), [&](size_t row) { return form.list.At(row).Options == *chosen; }))
        return;
    // Every selected row gets the same options; the early return above keeps an OK that changes
    // nothing from counting as an edit.
    EditSelectedRows(form, selected, [&chosen](launchlist::LaunchEntry& entry) { entry.Options = *chosen; });
}

void mnuFileFirstDelay_Click(FrmMain& form) {
    // The box starts with the current delay; after a refused answer it shows the refused text, so
    // the user corrects it instead of typing it again.
    std::wstring answer = std::to_wstring(form.list.FirstDelaySeconds);
    for (;;) {
        answer = AskFirstDelay(form.hwnd, answer);
        if (answer.empty()) return;  // Cancel
        // Accepts 0 to kMaxDelaySeconds: "  5 " or full-width "５" give 5, while "5s" or a number
        // over the limit give nothing, and the loop asks again after the message.
        const std::optional<uint16_t> seconds = ParseSeconds(answer, 0, launchlist::kMaxDelaySeconds);
        if (seconds) {
            // The same number is no change, so ListChanged stays as it was.
            if (*seconds == form.list.FirstDelaySeconds) return;
            form.list.FirstDelaySeconds = *seconds;
            form.list.ListChanged = true;
            return;
        }
        platform::ShowTextMessage(form.hwnd, IDS_BAD_FIRST_DELAY, MB_OK | MB_ICONEXCLAMATION);
    }
}

}  // namespace tolvane::window
