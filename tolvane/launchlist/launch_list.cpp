// platform-free
#include "tolvane/launchlist/launch_list.h"

#include <algorithm>
#include <iterator>

namespace tolvane::launchlist {

namespace {
constexpr unsigned kFirstWindowStateLabel = 35;
constexpr unsigned kFirstRunStateLabel = 38;
constexpr int16_t kOptionCount = 3;
}  // namespace

std::optional<unsigned> WindowStateLabelId(uint8_t code) {
    if (code > kMinimised) return std::nullopt;
    return kFirstWindowStateLabel + code;
}

unsigned RunStateLabelId(uint8_t code) { return kFirstRunStateLabel + (code == kRun ? 0 : 1); }

LaunchEntry EntryFromFields(std::wstring pracPath, std::wstring workingFolder, std::wstring argument,
                            int16_t selectedOption, bool practiceChecked) {
    const bool known = selectedOption >= 0 && selectedOption < kOptionCount;
    return LaunchEntry{std::move(pracPath), std::move(workingFolder), std::move(argument),
                       static_cast<uint8_t>(known ? selectedOption : 0),
                       practiceChecked ? kRun : kStop};
}

int16_t OptionIndexForCode(uint8_t windowState) {
    return windowState < kOptionCount ? windowState : 0;
}

bool PracticeCheckedForCode(uint8_t pracState) { return pracState == kRun; }

void LaunchList::SetOrdering(Less less, Sorter sorter) {
    less_ = std::move(less);
    sorter_ = std::move(sorter);
    if (less_) SortAll();
}

void LaunchList::SortAll() {
    if (sorter_) {
        sorter_(entries_);
    } else {
        std::stable_sort(entries_.begin(), entries_.end(), less_);
    }
}

size_t LaunchList::SortedPlace(const LaunchEntry& entry) const {
    // The first row not less than the new one: the newest of equal rows comes first.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry, less_);
    return static_cast<size_t>(it - entries_.begin());
}

size_t LaunchList::Insert(LaunchEntry entry) {
    const size_t place = less_ ? SortedPlace(entry) : 0;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
    return place;
}

void LaunchList::AddRead(std::vector<LaunchEntry> rows) {
    if (!less_) {
        entries_.insert(entries_.end(), std::make_move_iterator(rows.begin()),
                        std::make_move_iterator(rows.end()));
        return;
    }
    // A file's rows keep their order among equal rows (it is the launch order), and go before
    // equal rows already in the list, as an added row does: ahead of the list, one stable sort.
    rows.insert(rows.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
    entries_ = std::move(rows);
    SortAll();
}

void LaunchList::RemoveRows(std::vector<size_t> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    size_t next = 0;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
}

}  // namespace tolvane::launchlist
