// platform-free
#pragma once
// The launch list: the entries the user edits and a batch run starts, with the document state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::launchlist {

// Window-state codes as the data file stores them; the labels are strings 35 + code.
enum WindowStateCode : uint8_t { kNormal = 0, kMaximised = 1, kMinimised = 2 };
// Run-state codes: 0 run, 1 stop; the labels are strings 38 + code.
enum RunStateCode : uint8_t { kRun = 0, kStop = 1 };

// The longest list: rows are counted in a signed 16-bit integer.
constexpr size_t kMaxRows = 32767;

// How long a run waits after starting an entry before it goes on with the next.
enum class WaitMode : uint8_t { None = 0, InputIdle = 1, Exit = 2 };
// What a run does with an entry whose program is already running.
enum class IfRunning : uint8_t { Start = 0, Skip = 1, BringToFront = 2 };

constexpr uint16_t kMaxDelaySeconds = 600;
constexpr uint16_t kMinWaitLimitSeconds = 1;
constexpr uint16_t kMaxWaitLimitSeconds = 3600;
constexpr uint16_t kDefaultWaitLimitSeconds = 60;

// A rectangle of the screen: left and top inside, right and bottom just outside.
struct ScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

constexpr uint16_t kMinPlaceLimitSeconds = 1;
constexpr uint16_t kMaxPlaceLimitSeconds = 600;
constexpr uint16_t kDefaultPlaceLimitSeconds = 10;
// The longest monitor name a place keeps (the system's names are at most 32 characters).
constexpr size_t kMaxMonitorNameUnits = 64;
// The largest coordinate a place holds, far beyond any screen.
constexpr int32_t kMaxPlaceCoordinate = 1 << 20;

// Where an entry's window goes once it appears: a rectangle on a monitor. The monitor is kept
// by its name and its rectangle at the time, so that it is found again when the screens change;
// the window's rectangle is counted from that monitor's top-left corner in pixels of a 96 DPI
// screen, so that a change of the monitor's DPI keeps the size the user meant.
struct WindowPlace {
    std::wstring Monitor;     // the monitor's device name
    ScreenRect MonitorRect;   // that monitor's rectangle then, in screen pixels
    ScreenRect Window;        // the window's normal rectangle, 96 DPI units from the monitor's corner
    // How long a run looks for the entry's window after the start.
    uint16_t LimitSeconds = kDefaultPlaceLimitSeconds;
    bool operator==(const WindowPlace&) const = default;
};
// Whether a place is one the program can use (what a data file may hold).
bool PlaceInRange(const WindowPlace& place);

// How an entry is started beyond its window state. The defaults are a start as the base data
// file knows it: at once, not waited for, as the user, whatever runs already.
struct EntryOptions {
    uint16_t DelaySeconds = 0;  // before the entry starts, 0 to kMaxDelaySeconds
    WaitMode Wait = WaitMode::None;
    // The longest wait; the run goes on after it. Kept while Wait is None.
    uint16_t WaitLimitSeconds = kDefaultWaitLimitSeconds;
    bool RunAsAdministrator = false;
    IfRunning IfAlreadyRunning = IfRunning::Start;
    // Where its window is put; none leaves it where its program puts it.
    std::optional<WindowPlace> Place{};

    bool operator==(const EntryOptions&) const = default;
    bool IsDefault() const { return *this == EntryOptions{}; }
    // Whether a run does anything beyond a plain start. The limit counts only while the run
    // waits: a kept limit alone changes nothing, and needs no newer file version.
    bool HaveEffect() const {
        return DelaySeconds > 0 || Wait != WaitMode::None || RunAsAdministrator ||
               IfAlreadyRunning != IfRunning::Start || Place.has_value();
    }
};
// Whether every value is one the program knows (what a data file may hold).
bool OptionsInRange(const EntryOptions& options);

// A field's bytes as the data file held them, where its text would not give them back.
struct FieldBytes {
    uint8_t field = 0;  // 0 PracPath, 1 WorkingFolder, 2 Argument
    std::wstring text;  // the text read from the bytes
    std::string bytes;
    bool operator==(const FieldBytes&) const = default;
};

struct LaunchEntry {
    std::wstring PracPath;
    std::wstring WorkingFolder;
    std::wstring Argument;
    // Codes are kept exactly as read, so a code the program does not know survives a read
    // and a write unchanged.
    uint8_t WindowState = kNormal;
    uint8_t PracState = kRun;
    // Bytes that are no valid ANSI text, or another byte form of the same characters, would be
    // rewritten by a save; they are written back as read while the field holds the text read
    // from them. Empty for almost every entry.
    std::vector<FieldBytes> Kept{};
    EntryOptions Options{};

    bool operator==(const LaunchEntry&) const = default;
};

// String numbers of the labels a row shows. An unknown window state shows an empty cell;
// every run-state code but 0 shows "stop".
std::optional<unsigned> WindowStateLabelId(uint8_t code);
unsigned RunStateLabelId(uint8_t code);

// The fields of the main window as an entry and back.
LaunchEntry EntryFromFields(std::wstring pracPath, std::wstring workingFolder, std::wstring argument,
                            int16_t selectedOption, bool practiceChecked);

// The rows in two orders: the file's order, which is the launch order that a save writes and a
// run follows, and the order they are shown in. Unordered, the two are the same; ordered (a sort
// the user chose to look at), the rows are shown sorted while the file's order stays as it was.
class LaunchList {
public:
    // Strict weak order of two rows; empty while the list is unordered.
    using Less = std::function<bool(const LaunchEntry&, const LaunchEntry&)>;
    // The indexes of these rows in the order of Less, equal rows as they come (a stable sort);
    // it may be faster than sorting with Less.
    using Sorter = std::function<std::vector<size_t>(const std::vector<LaunchEntry>&)>;

    size_t Count() const { return entries_.size(); }
    // Rows by their place on screen.
    const LaunchEntry& At(size_t index) const { return entries_[index]; }
    const std::vector<LaunchEntry>& Entries() const { return entries_; }
    bool Ordered() const { return static_cast<bool>(less_); }
    // The rows in the file's order: the shown rows themselves while unordered, else a copy in
    // `scratch` (no copy of a large list for a save or a run in the common case).
    const std::vector<LaunchEntry>& InFileOrder(std::vector<LaunchEntry>& scratch) const;

    // Shows the rows in this order from now on (equal rows in the file's order); an empty Less
    // shows the file's order again. Without a sorter, whole-list sorts use Less.
    void SetOrdering(Less less, Sorter sorter = {});
    // A new entry, in the file's order right after the row shown at `after`, or last without
    // one; shown there, or at its sorted place while ordered. Returns where it is shown.
    size_t Insert(LaunchEntry entry, std::optional<size_t> after = std::nullopt);
    // The rows of a file, in file order, after the rows already there.
    void AddRead(std::vector<LaunchEntry> rows);
    // Removes the rows at these indexes (any order, duplicates allowed).
    void RemoveRows(std::vector<size_t> indexes);
    void Clear() {
        entries_.clear();
        ranks_.clear();
        marked_.reset();
        FirstDelaySeconds = 0;
    }
    // Whether MoveRows would move any of these rows.
    bool CanMove(const std::vector<size_t>& indexes, int delta) const;
    // Moves the rows at these indexes one place up (delta < 0) or down, each past its nearest
    // row that does not move; a row at the edge stays, and so do the chosen rows right behind
    // it. Moving is the user arranging the order: when a row moves, the order shown becomes the
    // file's order and the list is unordered from then on; when none can, nothing changes.
    // Returns the rows' new indexes, ascending.
    std::vector<size_t> MoveRows(const std::vector<size_t>& indexes, int delta);
    // Edits these rows in place; an ordered list then shows them where its order says.
    void EditRows(const std::vector<size_t>& indexes, const std::function<void(LaunchEntry&)>& edit);

    // The row the fields are editing, followed through inserts, removals, moves and sorts;
    // nothing once it is removed or the list is cleared.
    std::optional<size_t> Marked() const { return marked_; }
    void Mark(std::optional<size_t> row) { marked_ = row && *row < entries_.size() ? row : std::nullopt; }

    // The data file the list was read from or last written to; empty while untitled.
    std::wstring CurrentFileName;
    // The list was edited since it was last read, cleared or saved.
    bool ListChanged = false;
    // Seconds a run of the whole list waits before its first entry, 0 to kMaxDelaySeconds.
    uint16_t FirstDelaySeconds = 0;

private:
    // Shows the rows in this order: order[i] is the index of the row to show at i.
    void Reorder(const std::vector<size_t>& order);
    // Shows the rows in the file's order, then sorted while ordered.
    void SortAll();
    bool ShownBefore(const LaunchEntry& a, size_t rankA, size_t b) const;

    std::vector<LaunchEntry> entries_;
    // Each shown row's place in the file's order: a permutation of 0 .. Count()-1, the
    // identity while unordered.
    std::vector<size_t> ranks_;
    std::optional<size_t> marked_;
    Less less_;
    Sorter sorter_;
};

}  // namespace tolvane::launchlist
