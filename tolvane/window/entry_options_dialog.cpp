#include "tolvane/window/entry_options_dialog.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/dialog.h"
#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/option_rules.h"

namespace tolvane::window {
namespace {

using launchlist::EntryOptions;
using launchlist::IfRunning;
using launchlist::WaitMode;
using launchlist::WindowPlace;

EntryOptionsAnswerer& Answerer() {
    static EntryOptionsAnswerer answerer;
    return answerer;
}

// A seconds field with its up-down control, its range and the message that refuses it.
struct SecondsField {
    int edit;
    int spin;
    uint16_t least;
    uint16_t most;
    UINT refusal;
};
constexpr SecondsField kDelay{IDC_OPTIONS_DELAY, IDC_OPTIONS_DELAY_SPIN, 0, launchlist::kMaxDelaySeconds, IDS_BAD_DELAY};
constexpr SecondsField kLimit{IDC_OPTIONS_LIMIT, IDC_OPTIONS_LIMIT_SPIN, launchlist::kMinWaitLimitSeconds,
                              launchlist::kMaxWaitLimitSeconds, IDS_BAD_WAIT_LIMIT};
constexpr SecondsField kPlaceLimit{IDC_OPTIONS_PLACE_LIMIT, IDC_OPTIONS_PLACE_LIMIT_SPIN,
                                   launchlist::kMinPlaceLimitSeconds, launchlist::kMaxPlaceLimitSeconds,
                                   IDS_BAD_PLACE_LIMIT};

template <typename Value>
struct RadioButton {
    Value value;
    int id;
};
constexpr RadioButton<WaitMode> kWaitButtons[] = {
    {WaitMode::None, IDC_OPTIONS_WAIT_NONE},
    {WaitMode::InputIdle, IDC_OPTIONS_WAIT_INPUT_IDLE},
    {WaitMode::Exit, IDC_OPTIONS_WAIT_EXIT},
};
constexpr RadioButton<IfRunning> kIfRunningButtons[] = {
    {IfRunning::Start, IDC_OPTIONS_IF_RUNNING_START},
    {IfRunning::Skip, IDC_OPTIONS_IF_RUNNING_SKIP},
    {IfRunning::BringToFront, IDC_OPTIONS_IF_RUNNING_FRONT},
};
// The limit means something only while a wait is chosen.
constexpr int kLimitControls[] = {IDC_OPTIONS_LIMIT_LABEL, IDC_OPTIONS_LIMIT, IDC_OPTIONS_LIMIT_SPIN,
                                  IDC_OPTIONS_LIMIT_UNIT};
// The place's limit, only while there is a place.
constexpr int kPlaceLimitControls[] = {IDC_OPTIONS_PLACE_LIMIT_LABEL, IDC_OPTIONS_PLACE_LIMIT,
                                       IDC_OPTIONS_PLACE_LIMIT_SPIN, IDC_OPTIONS_PLACE_LIMIT_UNIT};

// What the dialog works on: the options as they will be on OK, the place as the buttons left it.
struct DialogState {
    EntryOptions options;
    PlaceFinder findPlace;
};

template <typename Value, size_t N>
void CheckButton(HWND dialog, const RadioButton<Value> (&buttons)[N], Value value) {
    for (const auto& button : buttons) CheckDlgButton(dialog, button.id, button.value == value ? BST_CHECKED : BST_UNCHECKED);
}

// The checked button's value; the first one's when none is (an unknown stored code).
template <typename Value, size_t N>
Value CheckedValue(HWND dialog, const RadioButton<Value> (&buttons)[N]) {
    for (const auto& button : buttons)
        if (IsDlgButtonChecked(dialog, button.id) == BST_CHECKED) return button.value;
    return buttons[0].value;
}

void ShowSeconds(HWND dialog, const SecondsField& field, uint16_t seconds) {
    SendDlgItemMessageW(dialog, field.spin, UDM_SETRANGE32, field.least, field.most);
    SendDlgItemMessageW(dialog, field.spin, UDM_SETPOS32, 0, seconds);
    SetDlgItemTextW(dialog, field.edit, std::to_wstring(seconds).c_str());
}

std::optional<uint16_t> ReadSeconds(HWND dialog, const SecondsField& field) {
    return ParseSeconds(platform::WindowText(GetDlgItem(dialog, field.edit)), field.least, field.most);
}

// The seconds of the field; else the message, then the field's text selected so that typing
// replaces it, and nothing.
std::optional<uint16_t> TakeSeconds(HWND dialog, const SecondsField& field) {
    const std::optional<uint16_t> seconds = ReadSeconds(dialog, field);
    if (seconds) return seconds;
    platform::ShowTextMessage(dialog, field.refusal, MB_OK | MB_ICONEXCLAMATION);
    const HWND edit = GetDlgItem(dialog, field.edit);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return std::nullopt;
}

void EnableLimit(HWND dialog) {
    const bool waits = CheckedValue(dialog, kWaitButtons) != WaitMode::None;
    for (int id : kLimitControls) EnableWindow(GetDlgItem(dialog, id), waits);
}

// The place in the tip's words and its monitor, or "なし"; its limit enabled only with a place.
void ShowPlace(HWND dialog, const std::optional<WindowPlace>& place) {
    using platform::LoadText;
    const std::wstring text = place ? PlaceText(*place, LoadText(IDS_OPTIONS_PLACE)) : LoadText(IDS_OPTIONS_PLACE_NONE);
    const std::wstring monitor =
        place ? LoadText(IDS_OPTIONS_PLACE_MONITOR, {place->Monitor, std::to_wstring(place->MonitorRect.Width()),
                                                     std::to_wstring(place->MonitorRect.Height())})
              : std::wstring();
    SetDlgItemTextW(dialog, IDC_OPTIONS_PLACE_TEXT, text.c_str());
    SetDlgItemTextW(dialog, IDC_OPTIONS_PLACE_MONITOR, monitor.c_str());
    for (int id : kPlaceLimitControls) EnableWindow(GetDlgItem(dialog, id), place.has_value());
}

void ShowOptions(HWND dialog, const DialogState& state) {
    const EntryOptions& options = state.options;
    ShowSeconds(dialog, kDelay, options.DelaySeconds);
    CheckButton(dialog, kWaitButtons, options.Wait);
    ShowSeconds(dialog, kLimit, options.WaitLimitSeconds);
    CheckDlgButton(dialog, IDC_OPTIONS_ADMINISTRATOR, options.RunAsAdministrator ? BST_CHECKED : BST_UNCHECKED);
    CheckButton(dialog, kIfRunningButtons, options.IfAlreadyRunning);
    EnableLimit(dialog);
    ShowSeconds(dialog, kPlaceLimit, options.Place ? options.Place->LimitSeconds : launchlist::kDefaultPlaceLimitSeconds);
    ShowPlace(dialog, options.Place);
    EnableWindow(GetDlgItem(dialog, IDC_OPTIONS_PLACE_TAKE), static_cast<bool>(state.findPlace));
}

// The options as the dialog shows them into `options`; false after refusing a field. A limit
// while nothing waits, or without a place, is neither read nor refused: it keeps what it was.
bool TakeOptions(HWND dialog, EntryOptions& options) {
    const std::optional<uint16_t> delay = TakeSeconds(dialog, kDelay);
    if (!delay) return false;
    const WaitMode wait = CheckedValue(dialog, kWaitButtons);
    std::optional<uint16_t> waitLimit = options.WaitLimitSeconds;
    if (wait != WaitMode::None && !(waitLimit = TakeSeconds(dialog, kLimit))) return false;
    std::optional<uint16_t> placeLimit;
    if (options.Place && !(placeLimit = TakeSeconds(dialog, kPlaceLimit))) return false;
    options.DelaySeconds = *delay;
    options.Wait = wait;
    options.WaitLimitSeconds = *waitLimit;
    options.RunAsAdministrator = IsDlgButtonChecked(dialog, IDC_OPTIONS_ADMINISTRATOR) == BST_CHECKED;
    options.IfAlreadyRunning = CheckedValue(dialog, kIfRunningButtons);
    if (options.Place) options.Place->LimitSeconds = *placeLimit;
    return true;
}

// "現在の位置を使う": the place of the program's window replaces the one shown; the limit stays as
// typed. Nothing changes when there is no window to take it from.
void TakePlace(HWND dialog, DialogState& state) {
    if (!state.findPlace) return;
    std::optional<WindowPlace> place = state.findPlace(dialog);
    if (!place) return;
    state.options.Place = std::move(place);
    ShowPlace(dialog, state.options.Place);
}

void ShowRowCount(HWND dialog, size_t rows) {
    SetDlgItemTextW(dialog, IDC_OPTIONS_ROW_COUNT, platform::LoadText(IDS_OPTIONS_ROW_COUNT, {std::to_wstring(rows)}).c_str());
}

INT_PTR Command(HWND dialog, DialogState& state, WORD id) {
    switch (id) {
        case IDC_OPTIONS_WAIT_NONE:
        case IDC_OPTIONS_WAIT_INPUT_IDLE:
        case IDC_OPTIONS_WAIT_EXIT:
            EnableLimit(dialog);
            return TRUE;
        case IDC_OPTIONS_PLACE_TAKE:
            TakePlace(dialog, state);
            return TRUE;
        case IDC_OPTIONS_PLACE_CLEAR:
            state.options.Place.reset();
            ShowPlace(dialog, state.options.Place);
            return TRUE;
        case IDOK:
            if (TakeOptions(dialog, state.options)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::optional<EntryOptions> ShowEntryOptionsDialog(HWND owner, const EntryOptions& shown, size_t rows,
                                                   PlaceFinder findPlace) {
    if (Answerer()) return Answerer()(shown);
    // The editor registers the list view's classes at its start; the up-down is this dialog's own.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    DialogState state{shown, std::move(findPlace)};
    const auto handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            ShowOptions(dialog, state);
            ShowRowCount(dialog, rows);
            return TRUE;  // the focus to the first field
        }
        return message == WM_COMMAND ? Command(dialog, state, LOWORD(wParam)) : FALSE;
    };
    const INT_PTR pressed = platform::ShowModalDialog(GetModuleHandleW(nullptr), IDD_ENTRY_OPTIONS, owner, handle);
    if (pressed == -1) throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(GetLastError()));
    if (pressed != IDOK) return std::nullopt;
    return state.options;
}

void SetEntryOptionsAnswerer(EntryOptionsAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace tolvane::window
