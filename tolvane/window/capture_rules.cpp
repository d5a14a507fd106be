// platform-free
#include "tolvane/window/capture_rules.h"

#include "tolvane/window/drop_rules.h"

namespace tolvane::window {

bool OfferedForCapture(const WindowFacts& window, uint32_t ownProcess) {
    return window.process != ownProcess && !window.image.empty();
}

launchlist::LaunchEntry EntryOfWindow(const WindowFacts& window) {
    // A program's path as a dropped program makes it: started in its own folder.
    launchlist::LaunchEntry entry = EntryForDroppedItem(window.image);
    entry.WindowState = window.state;
    entry.Options.Place = window.place;
    return entry;
}

}  // namespace tolvane::window
