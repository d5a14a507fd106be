// platform-free
#pragma once
// The command line of TOLVANE: "-p" and a data file runs the file; a data file alone opens it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::startup {

// What follows the program's own name on a full command line as the system passes it.
std::wstring ArgumentText(std::wstring_view commandLine);

struct CommandLine {
    bool batch = false;
    // The data file named, its surrounding quotes removed; not yet tested for existence.
    std::wstring name;
    // "/?", "-?", "-h" or "/h" alone: the user asks how to call the program.
    bool usage = false;
    // A batch run for a script: "-q" (or "/q") before "-p", or right after it and its blank.
    // No message box at all; the exit code tells.
    bool quiet = false;
};

// Blanks around the text are ignored; "-p" in any case at the start means batch mode with the
// name from the fourth character on (the third is skipped whatever it is). A name that begins
// with a double quote loses its first and last characters.
CommandLine ParseCommandLine(std::wstring_view argumentText);

// The runs of data files in progress along a chain of started programs, kept in an environment
// variable that each run passes to what it starts: marks separated by "|" (which no path holds),
// each "path*run*started": the list's full path, the id of the run (a kernel object the run holds
// while it runs) and, in hexadecimal, the system time (100 ns units) of the run's latest start.
// "*" is in no path either. A text without the two fields is a bare path (a mark of an older
// version, or anything else found there). Paths compare without regard to case.
struct ChainMark {
    std::wstring listPath;
    std::wstring run;  // empty for a bare path
    unsigned long long startedAt = 0;
    bool operator==(const ChainMark&) const = default;
};
std::vector<ChainMark> ParseChain(std::wstring_view chain);
std::wstring FormatChain(const std::vector<ChainMark>& marks);

// How long after a run's latest start a program it started still counts as part of that start,
// so that a list that starts itself through a script or a shortcut stops even when the run that
// started it has ended meanwhile.
constexpr unsigned long long kChainGrace = 15ull * 10'000'000;  // 15 s in 100 ns units

// Whether a mark stops a run of its list by a process created at createdAt: a bare path always;
// a mark while its run still runs, or for a process created within the grace after its latest
// start. A program started by a run that has ended runs the list again once the grace is over.
bool MarkHolds(const ChainMark& mark, bool runAlive, unsigned long long createdAt);
bool ChainHolds(std::wstring_view chain, std::wstring_view listPath, const std::function<bool(const std::wstring&)>& runAlive,
                unsigned long long createdAt);

// The chain to pass on with the own mark last: marks that no longer hold at `now`, and an earlier
// mark of the same list, are dropped; when the text would pass maxLength the oldest marks give
// way, so that the own mark always goes in whatever was inherited.
std::wstring ChainWith(std::wstring_view chain, const ChainMark& own,
                       const std::function<bool(const std::wstring&)>& runAlive, unsigned long long now,
                       size_t maxLength);

}  // namespace tolvane::startup
