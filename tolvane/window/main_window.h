#pragma once
// The main window's procedure: its class, its load (the controls and their subclasses) and
// the dispatch of its messages to the handlers.
#include <memory>

#include "tolvane/window/frm_main.h"

namespace tolvane::window {

// Makes the form with its window hidden; its load runs now.
std::unique_ptr<FrmMain> LoadMainWindow();

}  // namespace tolvane::window
