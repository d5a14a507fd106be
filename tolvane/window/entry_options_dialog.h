#pragma once
// The options dialog: how the selected rows start beyond their window state.
#include <windows.h>

#include <functional>
#include <optional>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

// What "現在の位置を使う" asks for: the place of the row's program's window as it is now, or
// nothing once the user was told why (the dialog owns that message).
using PlaceFinder = std::function<std::optional<launchlist::WindowPlace>(HWND dialog)>;

// Shows the options modally over the owner; the chosen options on OK, nothing on Cancel. Out of
// range seconds are refused on OK with a message and the focus in their field. With an answerer
// installed, its answer instead. Throws failure 5 when the dialog cannot be shown.
// `rows` is how many rows the options go to, which the dialog tells; without a finder (several
// rows) "現在の位置を使う" is disabled.
std::optional<launchlist::EntryOptions> ShowEntryOptionsDialog(HWND owner, const launchlist::EntryOptions& shown,
                                                               size_t rows = 1, PlaceFinder findPlace = {});

// Tests answer in the user's place: the options shown in, the chosen ones or nothing (Cancel) out.
using EntryOptionsAnswerer = std::function<std::optional<launchlist::EntryOptions>(const launchlist::EntryOptions&)>;
void SetEntryOptionsAnswerer(EntryOptionsAnswerer answerer);

}  // namespace tolvane::window
