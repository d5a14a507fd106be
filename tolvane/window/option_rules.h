// platform-free
#pragma once
// How an entry's start options read in the list's tips, and the seconds the user types for them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

// The words of a summary, from the string table; "%1" in a text stands for a number (filled as
// platform::FillInserts fills a message).
struct OptionTexts {
    std::wstring delay;         // "%1秒後"
    std::wstring waitInputIdle;
    std::wstring waitExit;
    std::wstring waitLimit;     // after the wait: " (最長%1秒)"
    std::wstring administrator;
    std::wstring skipIfRunning;
    std::wstring frontIfRunning;
    std::wstring separator;     // between the parts
};

// Whether the entry starts otherwise than a plain start: a delay, a wait, as administrator or
// not started again while it runs. A limit kept while nothing waits counts for nothing.
bool HasStartOptions(const launchlist::EntryOptions& options);

// What differs from a plain start, in the order a run meets it: the delay, the wait with its
// limit, the administrator, what happens when the program already runs. Empty without start
// options.
std::wstring OptionsSummary(const launchlist::EntryOptions& options, const OptionTexts& texts);

// The seconds a field holds: blanks around it aside, ASCII or full-width digits only, within
// [least, most]. Nothing for an empty text, any other character or a number out of range.
std::optional<uint16_t> ParseSeconds(std::wstring_view text, uint16_t least, uint16_t most);

}  // namespace tolvane::window
