// platform-free
#include "tolvane/startup/command_line_rules.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "tolvane/paths/path_rules.h"

namespace tolvane::startup {
namespace {
// Only the space character is trimmed; tabs stay part of the text.
std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

// A chain is marks joined by '|', each written "listPath*run*startedAt" with the start time in
// hexadecimal, or a list path alone when the mark has no run.
constexpr wchar_t kChainSeparator = L'|';
constexpr wchar_t kMarkSeparator = L'*';

bool StartsWithBatchSwitch(std::wstring_view text) {
    // Only a dash form in either case is taken, and nothing after the two characters is checked
    // here.
    return text.size() >= 2 && text[0] == L'-' && (text[1] == L'p' || text[1] == L'P');
}

// "-q" or "/q" in any case, alone or followed by a blank; taken off with that one blank.
bool TakeQuietSwitch(std::wstring_view& text) {
    if (text.size() < 2 || (text[0] != L'-' && text[0] != L'/') || (text[1] != L'q' && text[1] != L'Q')) return false;
    if (text.size() > 2 && text[2] != L' ') return false;
    // For example "-q -p a.lst" becomes "-p a.lst"; a bare "-q" leaves the text empty.
    text.remove_prefix(text.size() > 2 ? 3 : 2);
    return true;
}
}  // namespace

// Skips the program's own name, quoted up to its closing quote (all of the line when none closes
// it) or else up to the first blank or tab, then the blanks and tabs after it: "\"C:\\T\\x.exe\"
// -p a.lst" gives "-p a.lst".
std::wstring ArgumentText(std::wstring_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t close = commandLine.find(L'"', 1);
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t') ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t')) ++i;
    return std::wstring(commandLine.substr(i));
}

CommandLine ParseCommandLine(std::wstring_view argumentText) {
    const std::wstring_view text = TrimBlanks(argumentText);
    // A usage form counts only as the whole trimmed text, so "/? a.lst" is read as a name.
    constexpr std::wstring_view kUsage[] = {L"/?", L"-?", L"-h", L"-H", L"/h", L"/H"};
    for (std::wstring_view form : kUsage)
        if (text == form) return {false, L"", true};
    std::wstring_view batch = text;
    const bool quietFirst = TakeQuietSwitch(batch);
    if (quietFirst) batch = TrimBlanks(batch);
    if (StartsWithBatchSwitch(batch)) {
        // The switch and the one character after it are dropped, so "-p C:\\a.lst" leaves
        // "C:\\a.lst".
        std::wstring_view name = batch.size() > 3 ? batch.substr(3) : std::wstring_view();
        // The quiet switch may come before "-p" or right after it: "-p -q a.lst" gives the name
        // "a.lst" and a quiet run.
        const bool quiet = quietFirst || TakeQuietSwitch(name);
        return {true, paths::StripQuotes(std::wstring(name)), false, quiet};
    }
    return {false, paths::StripQuotes(std::wstring(text))};
}

std::vector<ChainMark> ParseChain(std::wstring_view chain) {
    std::vector<ChainMark> marks;
    while (!chain.empty()) {
        const size_t end = chain.find(kChainSeparator);
        const std::wstring_view text = chain.substr(0, end);
        ChainMark mark{std::wstring(text), L"", 0};
        // Separators are searched from the end, and a mark needs a non-empty path and run and a
        // valid time; anything else is kept whole as a path with no run and time 0.
        const size_t second = text.rfind(kMarkSeparator);
        const size_t first = second == std::wstring_view::npos || second == 0
                                 ? std::wstring_view::npos
                                 : text.rfind(kMarkSeparator, second - 1);
        if (first != std::wstring_view::npos && first > 0 && second > first + 1) {
            const std::wstring started(text.substr(second + 1));
            // ASCII hexadecimal digits only: wcstoull alone would also take blanks, a sign or "0x".
            const auto digit = [](wchar_t c) {
                return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
            };
            // At most 16 digits, so the value fits 64 bits and wcstoull cannot overflow.
            const bool hex = !started.empty() && started.size() <= 16 && std::all_of(started.begin(), started.end(), digit);
            if (hex)
                mark = {std::wstring(text.substr(0, first)), std::wstring(text.substr(first + 1, second - first - 1)),
                        std::wcstoull(started.c_str(), nullptr, 16)};
        }
        // Empty pieces, as in "a||b" or a trailing '|', are dropped.
        if (!text.empty()) marks.push_back(std::move(mark));
        if (end == std::wstring_view::npos) break;
        chain.remove_prefix(end + 1);
    }
    return marks;
}

std::wstring FormatChain(const std::vector<ChainMark>& marks) {
    std::wstring text;
    for (const ChainMark& mark : marks) {
        if (!text.empty()) text += kChainSeparator;
        text += mark.listPath;
        if (mark.run.empty()) continue;
        // Sixteen hexadecimal digits and the terminator, enough for any 64-bit time.
        wchar_t started[17];
        swprintf(started, std::size(started), L"%llx", mark.startedAt);
        text += kMarkSeparator + mark.run + kMarkSeparator + started;
    }
    return text;
}

bool MarkHolds(const ChainMark& mark, bool runAlive, unsigned long long createdAt) {
    // A bare path, written with no run, holds for as long as it stays in the chain.
    if (mark.run.empty() || runAlive) return true;
    // A clock set back makes the process look older than the start: it counts as part of it.
    return createdAt < mark.startedAt || createdAt - mark.startedAt < kChainGrace;
}

bool ChainHolds(std::wstring_view chain, std::wstring_view listPath, const std::function<bool(const std::wstring&)>& runAlive,
                unsigned long long createdAt) {
    // Paths match ignoring case; runAlive is asked only about marks that carry a run.
    for (const ChainMark& mark : ParseChain(chain))
        if (paths::EqualIgnoringCase(mark.listPath, listPath) &&
            MarkHolds(mark, !mark.run.empty() && runAlive(mark.run), createdAt))
            return true;
    return false;
}

std::wstring ChainWith(std::wstring_view chain, const ChainMark& own,
                       const std::function<bool(const std::wstring&)>& runAlive, unsigned long long now,
                       size_t maxLength) {
    std::vector<std::wstring> kept;
    size_t length = 0;
    for (const ChainMark& mark : ParseChain(chain)) {
        // Marks that no longer hold are dropped too, so dead runs do not pile up in the variable.
        if (paths::EqualIgnoringCase(mark.listPath, own.listPath)) continue;  // this run is the newer one
        if (!MarkHolds(mark, !mark.run.empty() && runAlive(mark.run), now)) continue;
        kept.push_back(FormatChain({mark}));
        // Each kept mark counts one separator, which is written after it.
        length += kept.back().size() + 1;
    }
    const std::wstring last = FormatChain({own});
    length += last.size();
    // The oldest marks give way: their runs are the furthest up the chain.
    size_t first = 0;
    while (length > maxLength && first < kept.size()) length -= kept[first++].size() + 1;
    std::wstring text;
    for (size_t i = first; i < kept.size(); ++i) text += kept[i] + kChainSeparator;
    text += last;
    return text;
}

}  // namespace tolvane::startup
