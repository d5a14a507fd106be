// platform-free
#include "tolvane/launchlist/launch_list.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace tolvane::launchlist {

namespace {
// Window-state labels are consecutive strings from here, so code 2 (kMinimised) maps to 37.
constexpr unsigned kFirstWindowStateLabel = 35;
constexpr unsigned kFirstRunStateLabel = 38;
// The number of window-state choices the fields offer, codes 0 to 2.
constexpr int16_t kOptionCount = 3;
}  // namespace

// A code above kMinimised has no label, so a code of 3 read from a file gives nullopt and an empty
// cell.
std::optional<unsigned> WindowStateLabelId(uint8_t code) {
    if (code > kMinimised) return std::nullopt;
    return kFirstWindowStateLabel + code;
}

// Only kRun maps to 38; every other code, such as 1 or 7, maps to 39.
unsigned RunStateLabelId(uint8_t code) { return kFirstRunStateLabel + (code == kRun ? 0 : 1); }

LaunchEntry EntryFromFields(std::wstring pracPath, std::wstring workingFolder, std::wstring argument,
                            int16_t selectedOption, bool practiceChecked) {
    // A selection of -1 (none chosen) or 3 and above falls back to code 0, the normal window
    // state.
    const bool known = selectedOption >= 0 && selectedOption < kOptionCount;
    return LaunchEntry{std::move(pracPath), std::move(workingFolder), std::move(argument),
                       static_cast<uint8_t>(known ? selectedOption : 0),
                       practiceChecked ? kRun : kStop};
}

bool OptionsInRange(const EntryOptions& options) {
    // The wait limit is checked even while Wait is None, because the limit is kept then; Place is
    // checked only when present.
    return options.DelaySeconds <= kMaxDelaySeconds && options.Wait <= WaitMode::Exit &&
           options.WaitLimitSeconds >= kMinWaitLimitSeconds && options.WaitLimitSeconds <= kMaxWaitLimitSeconds &&
           options.IfAlreadyRunning <= IfRunning::BringToFront && (!options.Place || PlaceInRange(*options.Place));
}

bool PlaceInRange(const WindowPlace& place) {
    // Each corner must lie within plus or minus 2^20 before Width and Height subtract, so those
    // subtractions stay in range; a rectangle with left 10 and right 10 has width 0 and is
    // refused.
    const auto sane = [](const ScreenRect& rect) {
        for (int32_t value : {rect.left, rect.top, rect.right, rect.bottom})
            if (value < -kMaxPlaceCoordinate || value > kMaxPlaceCoordinate) return false;
        return rect.Width() > 0 && rect.Height() > 0;
    };
    return place.Monitor.size() <= kMaxMonitorNameUnits && sane(place.MonitorRect) && sane(place.Window) &&
           place.LimitSeconds >= kMinPlaceLimitSeconds && place.LimitSeconds <= kMaxPlaceLimitSeconds;
}

// ranks_[i] is shown row i's place in the file, so scattering each row to scratch[ranks_[i]]
// restores the file order; with ranks {2,0,1}, shown row 0 lands at scratch[2].
const std::vector<LaunchEntry>& LaunchList::InFileOrder(std::vector<LaunchEntry>& scratch) const {
    if (!less_) return entries_;
    scratch.assign(entries_.size(), LaunchEntry{});
    for (size_t i = 0; i < entries_.size(); ++i) scratch[ranks_[i]] = entries_[i];
    return scratch;
}

// order must be a permutation of the shown indexes, because each source row is moved from once;
// the marked row follows to its new shown index.
void LaunchList::Reorder(const std::vector<size_t>& order) {
    std::vector<LaunchEntry> entries;
    std::vector<size_t> ranks;
    entries.reserve(order.size());
    ranks.reserve(order.size());
    std::optional<size_t> marked;
    for (size_t shown = 0; shown < order.size(); ++shown) {
        if (marked_ == order[shown]) marked = shown;
        entries.push_back(std::move(entries_[order[shown]]));
        ranks.push_back(ranks_[order[shown]]);
    }
    entries_ = std::move(entries);
    ranks_ = std::move(ranks);
    marked_ = marked;
}

void LaunchList::SortAll() {
    // The file's order first: a stable sort then keeps equal rows in it.
    std::vector<size_t> order(entries_.size());
    // Inverting ranks_ gives the order that shows the file's order; after this Reorder, ranks_ is
    // the identity.
    for (size_t i = 0; i < entries_.size(); ++i) order[ranks_[i]] = i;
    Reorder(order);
    if (!less_) return;
    if (sorter_) {
        // The sorter's result is used as the order directly, so it must be a permutation of the
        // indexes.
        order = sorter_(entries_);
    } else {
        std::iota(order.begin(), order.end(), size_t{0});
        // entries_ is in file order here, so the stable sort keeps equal rows in the file's order.
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return less_(entries_[a], entries_[b]); });
    }
    Reorder(order);
}

// An empty Less still calls SortAll, which restores the file's order and then stops.
void LaunchList::SetOrdering(Less less, Sorter sorter) {
    less_ = std::move(less);
    sorter_ = std::move(sorter);
    SortAll();
}

// Row a is shown before row b when Less puts it first, or when neither comes first and a is
// earlier in the file; the rank breaks ties the same way SortAll does.
bool LaunchList::ShownBefore(const LaunchEntry& a, size_t rankA, size_t b) const {
    if (less_(a, entries_[b])) return true;
    return !less_(entries_[b], a) && rankA < ranks_[b];
}

size_t LaunchList::Insert(LaunchEntry entry, std::optional<size_t> after) {
    // The new row takes the file place just after the row shown at `after`, and every rank at or
    // above it moves up. With ranks {0,1,2} and after pointing at rank 1, the new rank is 2 and
    // the old rank 2 becomes 3.
    const size_t rank = after && *after < entries_.size() ? ranks_[*after] + 1 : entries_.size();
    for (size_t& r : ranks_)
        if (r >= rank) ++r;
    // Unordered, ranks_ is the identity, so the file place is also the shown place.
    size_t place = rank;
    if (less_) {
        // The first row shown after the new one: equal rows stay in the file's order.
        size_t low = 0, high = entries_.size();
        // This is a binary search for the first shown row the new entry precedes. It works because
        // the shown rows are sorted by Less and then by rank.
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (ShownBefore(entry, rank, mid)) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        place = low;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
    ranks_.insert(ranks_.begin() + static_cast<std::ptrdiff_t>(place), rank);
    // A marked row at or after the insertion point moves down by one.
    if (marked_ && *marked_ >= place) ++*marked_;
    return place;
}

void LaunchList::AddRead(std::vector<LaunchEntry> rows) {
    const size_t first = entries_.size();
    if (entries_.empty()) {
        entries_ = std::move(rows);  // the file's rows as read, not moved again one by one
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    ranks_.resize(entries_.size());
    // The read rows get ranks after every existing row, in the order they were read.
    std::iota(ranks_.begin() + static_cast<std::ptrdiff_t>(first), ranks_.end(), first);
    if (less_) SortAll();
}

void LaunchList::RemoveRows(std::vector<size_t> indexes) {
    // Sorting and removing duplicates lets the sweep below walk the indexes with one cursor.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // How many removed rows come before each place of the file's order.
    std::vector<size_t> removedBefore(entries_.size() + 1, 0);
    for (size_t i : indexes)
        if (i < entries_.size()) removedBefore[ranks_[i] + 1] = 1;
    // For example, removing the shown row with rank 0 from ranks {2,0,1} sets {0,1,0,0}, which
    // sums to {0,1,1,1}; the kept ranks 2 and 1 then become 1 and 0.
    std::partial_sum(removedBefore.begin(), removedBefore.end(), removedBefore.begin());
    size_t next = 0;
    size_t kept = 0;
    std::optional<size_t> marked;
    // kept never exceeds i, so moving rows forward within the same vector never overwrites a row
    // still to be read.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        if (marked_ == i) marked = kept;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ranks_[kept] = ranks_[i] - removedBefore[ranks_[i]];
        ++kept;
    }
    entries_.resize(kept);
    ranks_.resize(kept);
    marked_ = marked;
}

// Indexes past the end are ignored; a chosen row can move only into a neighbour that is not
// chosen.
bool LaunchList::CanMove(const std::vector<size_t>& indexes, int delta) const {
    const size_t count = entries_.size();
    std::vector<bool> chosen(count, false);
    for (size_t i : indexes)
        if (i < count) chosen[i] = true;
    for (size_t i = 1; i < count; ++i) {
        if (delta < 0 && chosen[i] && !chosen[i - 1]) return true;
        if (delta > 0 && chosen[i - 1] && !chosen[i]) return true;
    }
    return false;
}

std::vector<size_t> LaunchList::MoveRows(const std::vector<size_t>& indexes, int delta) {
    const size_t count = entries_.size();
    std::vector<bool> chosen(count, false);
    for (size_t i : indexes)
        if (i < count) chosen[i] = true;
    // Once any row will move, sorting is dropped and ranks_ becomes the identity, so the shown
    // order becomes the file's order. If no row can move, the ordering stays.
    if (CanMove(indexes, delta)) {
        // What the user sees is the order they go on arranging.
        less_ = nullptr;
        sorter_ = nullptr;
        std::iota(ranks_.begin(), ranks_.end(), size_t{0});
    }
    // Each swap carries the chosen flags and the mark along with the rows.
    auto swapRows = [&](size_t a, size_t b) {
        std::swap(entries_[a], entries_[b]);
        std::vector<bool>::swap(chosen[a], chosen[b]);
        if (marked_ == a) {
            marked_ = b;
        } else if (marked_ == b) {
            marked_ = a;
        }
    };
    if (delta < 0) {
        // Walking top to bottom moves a block as one. With chosen rows {2,3}, swapping rows 1 and
        // 2 makes the chosen rows {1,3}, and then swapping rows 2 and 3 makes them {1,2}.
        for (size_t i = 1; i < count; ++i)
            if (chosen[i] && !chosen[i - 1]) swapRows(i - 1, i);
    } else if (delta > 0) {
        // Walking bottom to top moves a downward block as one, in the same way.
        for (size_t i = count; i-- > 1;)
            if (chosen[i - 1] && !chosen[i]) swapRows(i - 1, i);
    }
    std::vector<size_t> moved;
    for (size_t i = 0; i < count; ++i)
        if (chosen[i]) moved.push_back(i);
    return moved;
}

void LaunchList::EditRows(const std::vector<size_t>& indexes, const std::function<void(LaunchEntry&)>& edit) {
    // Out-of-range indexes are skipped; a duplicate index is edited once for each time it appears.
    for (size_t i : indexes)
        if (i < entries_.size()) edit(entries_[i]);
    // An edit may change a row's sorted place, so an ordered list is sorted again.
    if (less_) SortAll();
}

}  // namespace tolvane::launchlist
