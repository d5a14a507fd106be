// platform-free
#include "tolvane/paths/completion_rules.h"

#include "tolvane/paths/path_rules.h"

namespace tolvane::paths {

CompletionPlan PlanCompletion(const std::wstring& typed) {
    if (typed.empty() || typed.back() == L'\\') return {};
    switch (typed.size()) {
        case 1: return {CompletionQuery::kDriveRoot, typed + L":\\"};
        case 2: return {CompletionQuery::kFolder, typed};
        default: return {CompletionQuery::kListing, typed + L"*"};
    }
}

CompletedText CompleteShortText(const std::wstring& typed) {
    // One character becomes a drive root with ":\" selected; two get their backslash selected.
    const std::wstring added = typed.size() == 1 ? L":\\" : L"\\";
    return {typed + added, typed.size(), added.size()};
}

bool PassedOverAtFront(const std::wstring& name) { return !name.empty() && name.front() == L'.'; }

CompletedText AppendCandidate(const std::wstring& typed, const std::wstring& candidate) {
    const std::size_t partial = GetFileNamePart(typed).size();
    // A long name shorter than the partial name it matched through its alias: nothing to add.
    const std::size_t count = candidate.size() > partial ? candidate.size() - partial : 0;
    return {typed + candidate.substr(candidate.size() - count), typed.size(), count};
}

}  // namespace tolvane::paths
