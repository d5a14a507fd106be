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
    std::wstring place;         // "位置: %1, %2 (%3×%4)": the window's corner, its width and height
};

// Whether the entry starts otherwise than a plain start: a delay, a wait, as administrator, not
// started again while it runs, or a place for its window. A limit kept while nothing waits
// counts for nothing.
bool HasStartOptions(const launchlist::EntryOptions& options);

// The marks over a row's icon: the clock for how and when the entry starts, the window for a
// place. Either, both or none.
struct RowBadges {
    bool clock = false;
    bool place = false;
    bool operator==(const RowBadges&) const = default;
};
RowBadges BadgesOf(const launchlist::EntryOptions& options);

// What differs from a plain start, in the order a run meets it: the delay, the wait with its
// limit, the administrator, what happens when the program already runs, then the place. Empty
// without start options.
std::wstring OptionsSummary(const launchlist::EntryOptions& options, const OptionTexts& texts);

// A place in the words of `pattern` ("%1, %2 (%3×%4)"): its window's top-left corner, counted
// from the monitor's, and its size, in pixels of a 96 DPI screen.
std::wstring PlaceText(const launchlist::WindowPlace& place, const std::wstring& pattern);

// The seconds a field holds: blanks around it aside, ASCII or full-width digits only, within
// [least, most]. Nothing for an empty text, any other character or a number out of range.
std::optional<uint16_t> ParseSeconds(std::wstring_view text, uint16_t least, uint16_t most);

}  // namespace tolvane::window
