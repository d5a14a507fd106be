#pragma once
// The editor's half of the hand-over: a second start hands it a data file (or nothing); the
// editor comes to the front and opens the file as File > Open would.
#include <windows.h>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Posted by the editor to itself: act on what was handed over, outside WM_COPYDATA.
constexpr UINT WM_HANDED_OVER = WM_APP + 1;
// The timer that waits for a modal window of the editor to close before a handed file opens.
constexpr UINT_PTR kHandOverTimer = 1;

// Makes the form's window the one that later starts hand their files to.
void MarkAsEditor(FrmMain& form);
// Removes the mark, before the window goes.
void UnmarkEditor(FrmMain& form);

// WM_COPYDATA: keeps a valid hand-over and posts WM_HANDED_OVER. TRUE when taken.
LRESULT ReceiveHandOver(FrmMain& form, const COPYDATASTRUCT& data);
// WM_HANDED_OVER (comeForward) and kHandOverTimer: brings the editor to the front, then opens
// each handed file in turn, after the question about a changed list; waits while the editor
// shows a modal window. A path that can name no data file is refused with a message and the
// list stays; a missing file opens nothing. The question comes once for what is queued: Cancel
// drops every file handed over until it was answered.
void OpenHandedFiles(FrmMain& form, bool comeForward);

}  // namespace tolvane::window
