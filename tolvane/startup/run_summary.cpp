#include "tolvane/startup/run_summary.h"

#include <windows.h>

#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/resources/resource.h"

namespace tolvane::startup {

bool RunWasCancelled(const std::vector<EntryOutcome>& outcomes) {
    return std::any_of(outcomes.begin(), outcomes.end(), [](const EntryOutcome& outcome) {
        return outcome.kind == EntryOutcome::Kind::Cancelled;
    });
}

size_t CountFailed(const std::vector<EntryOutcome>& outcomes) {
    return static_cast<size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const EntryOutcome& outcome) {
        return outcome.kind == EntryOutcome::Kind::Failed;
    }));
}

void ReportEntriesNotStarted(const std::vector<EntryOutcome>& outcomes, platform::MessageOwner owner) {
    if (outcomes.empty()) return;
    std::wstring text;
    // Those that failed first, then those left out as their options or the user asked, then
    // those that started without their window placed.
    constexpr struct {
        UINT headingId;
        bool (*holds)(EntryOutcome::Kind);
    } kSections[] = {
        {IDS_START_FAILURES, [](EntryOutcome::Kind kind) { return kind == EntryOutcome::Kind::Failed; }},
        {IDS_START_NOT_STARTED,
         [](EntryOutcome::Kind kind) {
             return kind == EntryOutcome::Kind::NotStarted || kind == EntryOutcome::Kind::Cancelled;
         }},
        {IDS_START_NOT_PLACED, [](EntryOutcome::Kind kind) { return kind == EntryOutcome::Kind::NotPlaced; }},
    };
    for (const auto& section : kSections) {
        std::wstring part;
        for (const EntryOutcome& outcome : outcomes)
            if (section.holds(outcome.kind)) part += L"\n\n" + outcome.path + L"\n" + outcome.reason;
        if (part.empty()) continue;
        text += (text.empty() ? L"" : L"\n\n") + platform::LoadText(section.headingId) + part;
    }
    const UINT icon = CountFailed(outcomes) > 0 ? MB_ICONERROR : MB_ICONINFORMATION;
    // Over the programs the run started: the foreground where the system grants it, and above
    // every window where it does not (it cannot be told beforehand).
    platform::ShowMessage(owner.get(), text, platform::LoadText(platform::kTitleTextId),
                          MB_OK | icon | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace tolvane::startup
