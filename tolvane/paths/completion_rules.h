// platform-free
#pragma once
// What the inline completion of a path field adds and selects, as text arithmetic only.
// The file system is asked by the caller; these rules say what to ask and what to show.
#include <cstddef>
#include <string>

namespace tolvane::paths {

// What the caller has to find out about the typed text S before anything is completed.
enum class CompletionQuery {
    kNone,        // empty, or ends with a backslash: never completed
    kDriveRoot,   // one character: does S + ":\" exist as a folder?
    kFolder,      // two characters: does S exist as a folder?
    kListing,     // three or more: the first usable name of the listing of S + "*"
};

struct CompletionPlan {
    CompletionQuery query = CompletionQuery::kNone;
    // The folder to test or the pattern to list; empty with kNone.
    std::wstring probe;
};

// The field's text and selection after a completion.
struct CompletedText {
    std::wstring text;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
};

CompletionPlan PlanCompletion(const std::wstring& typed);

// The text once the probe of kDriveRoot or kFolder was found to be a folder.
CompletedText CompleteShortText(const std::wstring& typed);

// True for a listed name passed over at the front of a listing (".", "..", ".hidden").
bool PassedOverAtFront(const std::wstring& name);

// The typed text followed by the part of the candidate name beyond the partial name typed
// after the last backslash (counted by length, so a match through a short alias still adds
// the long name's tail), with that part selected. A candidate no longer than the partial
// name adds nothing and puts the caret at the end.
CompletedText AppendCandidate(const std::wstring& typed, const std::wstring& candidate);

}  // namespace tolvane::paths
