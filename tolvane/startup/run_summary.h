#pragma once
// What a run did not start, and the one message that tells the user.
#include <string>
#include <vector>

#include "platform/message_owner.h"

namespace tolvane::startup {

// What the start of an entry gave when it did not start it, for the run's summary: it failed
// (missing, refused by the shell or the elevation), or was left out as its options (NotStarted)
// or the user's Cancel (Cancelled) asked. An entry that started has no outcome, unless its window
// was to be placed and did not appear (NotPlaced, which is no failure).
struct EntryOutcome {
    enum class Kind { Failed, NotStarted, Cancelled, NotPlaced };
    std::wstring path;    // as the entry holds it
    std::wstring reason;  // one line for the user
    Kind kind = Kind::Failed;
};

// The entries that failed: a batch run's exit code unless the user cancelled the run.
size_t CountFailed(const std::vector<EntryOutcome>& outcomes);
// True when the user's Cancel left entries out.
bool RunWasCancelled(const std::vector<EntryOutcome>& outcomes);

// One message that names every entry that was not started, those that failed first; nothing
// when every entry started. It comes to the front over what the run started.
void ReportEntriesNotStarted(const std::vector<EntryOutcome>& outcomes, platform::MessageOwner owner);

}  // namespace tolvane::startup
