#pragma once
// The editor is single: a second start hands the data file it names (or nothing) to the running
// editor and ends; the editor comes to the front and opens the file as File > Open would.
#include <windows.h>

#include <string>

#include "tolvane/window/frm_main.h"

namespace tolvane::startup {

// Posted by the editor to itself: act on what was handed over, outside WM_COPYDATA.
constexpr UINT WM_HANDED_OVER = WM_APP + 1;
// The timer that waits for a modal window of the editor to close before a handed file opens.
constexpr UINT_PTR kHandOverTimer = 1;

// In the second start: finds the running editor and hands it the file (empty: none), named
// as given on this process's command line. False when no editor took it within a few seconds.
bool HandToRunningEditor(const std::wstring& fileName);

// Makes the form's window the one that later starts hand their files to.
void MarkAsEditor(window::FrmMain& form);
// Removes the mark, before the window goes.
void UnmarkEditor(window::FrmMain& form);

// WM_COPYDATA: keeps a valid hand-over and posts WM_HANDED_OVER. TRUE when taken.
LRESULT ReceiveHandOver(window::FrmMain& form, const COPYDATASTRUCT& data);
// WM_HANDED_OVER (comeForward) and kHandOverTimer: brings the editor to the front, then opens
// each handed file in turn, after the question about a changed list; waits while the editor
// shows a modal window. A path that can name no data file is refused with a message and the
// list stays; a missing file opens nothing. The question comes once for what is queued: Cancel
// drops every file handed over until it was answered.
void OpenHandedFiles(window::FrmMain& form, bool comeForward);

}  // namespace tolvane::startup
