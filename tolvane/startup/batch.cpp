#include "tolvane/startup/batch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/places/window_placer.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/chain_mark.h"
#include "tolvane/startup/entry_start.h"
#include "tolvane/startup/launch_rules.h"
#include "tolvane/startup/run_pacer.h"
#include "tolvane/startup/running_programs.h"

namespace tolvane::startup {

namespace {

// The entries whose windows a run puts in their places, by the placer's numbers.
struct Placing {
    places::WindowPlacer placer;
    std::vector<const launchlist::LaunchEntry*> entries;

    void Watch(const launchlist::LaunchEntry& entry, platform::UniqueHandle process, const std::wstring& program,
               places::WindowPlacer::Shown before) {
        placer.Watch(*entry.Options.Place, std::move(process), program, std::move(before));
        entries.push_back(&entry);
    }
    // Waits for the windows still to come (the run's Cancel ends the wait), then names those
    // that did not come.
    void Finish(RunPacer& pacer, std::vector<EntryOutcome>& outcomes) {
        if (entries.empty()) return;
        pacer.WaitForPlaces(placer.Idle(), placer.LongestWaitMs());
        for (size_t number : placer.NotPlaced()) {
            const launchlist::LaunchEntry& entry = *entries[number];
            const std::wstring limit = std::to_wstring(entry.Options.Place->LimitSeconds);
            outcomes.push_back(
                {entry.PracPath, platform::LoadText(IDS_NOT_PLACED, {limit}), EntryOutcome::Kind::NotPlaced});
        }
    }
};

// One entry of a run with its options: what came of it for the summary, nothing when it
// started (or its running program was brought to the front as asked).
// An entry whose program runs already, as its options ask: nothing when it starts anyway, else
// what came of it (skipped, or its window brought to the front: nothing more to do).
std::optional<std::optional<EntryOutcome>> IfAlreadyRunning(const launchlist::LaunchEntry& entry,
                                                            const std::wstring& program, Placing& placing) {
    const launchlist::EntryOptions& options = entry.Options;
    if (options.IfAlreadyRunning == launchlist::IfRunning::Start || program.empty()) return std::nullopt;
    const std::vector<DWORD> running = ProcessesOfProgram(program);
    if (running.empty()) return std::nullopt;
    const auto notStarted = [&entry](UINT reason) -> std::optional<EntryOutcome> {
        return EntryOutcome{entry.PracPath, platform::LoadText(reason), EntryOutcome::Kind::NotStarted};
    };
    if (options.IfAlreadyRunning != launchlist::IfRunning::BringToFront) return notStarted(IDS_START_SKIPPED_RUNNING);
    switch (BringToFront(running)) {
        case FrontOutcome::Brought:
            // The window brought to the front is the one to place.
            if (options.Place) placing.Watch(entry, {}, program, {});
            return std::optional<EntryOutcome>();
        case FrontOutcome::NoWindow:
            return notStarted(IDS_FRONT_NO_WINDOW);
        case FrontOutcome::NotResponding:
            break;
    }
    return notStarted(IDS_FRONT_NOT_RESPONDING);
}

// One entry of a run with its options: what came of it for the summary, nothing when it
// started (or its running program was brought to the front as asked).
std::optional<EntryOutcome> RunEntry(const launchlist::LaunchEntry& entry, int showCommand, HWND owner,
                                     const std::wstring& listFolder, RunPacer& pacer, Placing& placing) {
    const launchlist::EntryOptions& options = entry.Options;
    const auto failed = [&entry](std::wstring reason) {
        return EntryOutcome{entry.PracPath, std::move(reason), EntryOutcome::Kind::Failed};
    };
    const std::wstring open = platform::LoadText(IDS_VERB_OPEN);
    std::wstring folder = entry.WorkingFolder;
    const StartPlan plan = PlanEntry(open, entry.PracPath, folder, entry.Argument, listFolder);
    if (plan.refusal) return failed(*plan.refusal);
    if (std::optional<std::optional<EntryOutcome>> running = IfAlreadyRunning(entry, plan.decision.program, placing))
        return std::move(*running);
    const std::wstring verb = options.RunAsAdministrator ? std::wstring(L"runas") : open;
    RenewCurrentMark();
    platform::UniqueHandle process;
    const bool wait = options.Wait != launchlist::WaitMode::None;
    // The windows shown before the start tell the new one of a program that runs already.
    places::WindowPlacer::Shown before;
    if (options.Place) before = places::WindowPlacer::ShownNow();
    const std::optional<std::wstring> reason = RefusalReason(
        ShellOpen(owner, verb, plan, folder, showCommand, wait || options.Place ? &process : nullptr),
        plan.decision.file);
    if (reason) return failed(*reason);
    pacer.WaitFor(process.get(), options.Wait, options.WaitLimitSeconds, entry.PracPath);
    if (options.Place) placing.Watch(entry, std::move(process), plan.decision.program, std::move(before));
    return std::nullopt;
}

}  // namespace

std::vector<EntryOutcome> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder, const std::wstring& listName) {
    std::vector<launchlist::LaunchEntry> scratch;
    return RunEntries(list.InFileOrder(scratch), owner, listFolder, list.FirstDelaySeconds, listName);
}

std::vector<EntryOutcome> RunEntries(const std::vector<launchlist::LaunchEntry>& entries, HWND owner,
                                     const std::wstring& listFolder, unsigned firstDelaySeconds,
                                     const std::wstring& listName) {
    std::vector<EntryOutcome> outcomes;
    // The shell may start a document through COM; joined at the first start, so a run that
    // starts nothing never loads it.
    std::unique_ptr<platform::ComApartment> apartment;
    const auto due = [&](const launchlist::LaunchEntry& entry) {
        return entry.PracState == launchlist::kRun && ShowCommandForCode(entry.WindowState).has_value();
    };
    RunPacer pacer(owner, listName,
                   static_cast<size_t>(std::count_if(entries.begin(), entries.end(), due)));
    Placing placing;
    bool first = true;
    // Nothing changes the entries while they run: a run of the editor's list is a process of its
    // own, on a copy.
    for (const launchlist::LaunchEntry& entry : entries) {
        if (!due(entry)) continue;
        const std::optional<int> show = ShowCommandForCode(entry.WindowState);
        const unsigned delay = entry.Options.DelaySeconds + (first ? firstDelaySeconds : 0);
        first = false;
        pacer.NextEntry();
        if (pacer.Cancelled() || !pacer.Delay(delay, entry.PracPath)) {
            outcomes.push_back({entry.PracPath, platform::LoadText(IDS_START_CANCELLED), EntryOutcome::Kind::Cancelled});
            continue;
        }
        pacer.Starting(entry.PracPath);
        if (!apartment) apartment = std::make_unique<platform::ComApartment>();
        try {
            std::optional<EntryOutcome> outcome = RunEntry(entry, *show, owner, listFolder, pacer, placing);
            if (outcome) outcomes.push_back(std::move(*outcome));
        } catch (const platform::Failure& failure) {
            // One entry's failure never ends the run.
            outcomes.push_back({entry.PracPath, failure.description(), EntryOutcome::Kind::Failed});
        }
    }
    placing.Finish(pacer, outcomes);
    return outcomes;
}

}  // namespace tolvane::startup
