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

bool OptionsInRange(const EntryOptions& options) {
    return options.DelaySeconds <= kMaxDelaySeconds && options.Wait <= WaitMode::Exit &&
           options.WaitLimitSeconds >= kMinWaitLimitSeconds && options.WaitLimitSeconds <= kMaxWaitLimitSeconds &&
           options.IfAlreadyRunning <= IfRunning::BringToFront;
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
    std::optional<LaunchEntry> marked;
    size_t occurrence = 0;
    if (marked_) {
        marked = entries_[*marked_];
        occurrence = static_cast<size_t>(std::count(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(*marked_), *marked));
    }
    if (sorter_) {
        sorter_(entries_);
    } else {
        std::stable_sort(entries_.begin(), entries_.end(), less_);
    }
    if (!marked) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i] != *marked) continue;
        if (occurrence-- == 0) {
            marked_ = i;
            return;
        }
    }
    marked_.reset();
}

size_t LaunchList::SortedPlace(const LaunchEntry& entry) const {
    // The first row not less than the new one: the newest of equal rows comes first.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry, less_);
    return static_cast<size_t>(it - entries_.begin());
}

size_t LaunchList::Insert(LaunchEntry entry) {
    const size_t place = less_ ? SortedPlace(entry) : 0;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
    if (marked_ && *marked_ >= place) ++*marked_;
    return place;
}

void LaunchList::AddRead(std::vector<LaunchEntry> rows) {
    if (!less_) {
        if (entries_.empty()) {
            entries_ = std::move(rows);  // the file's rows as read, not moved again one by one
            return;
        }
        entries_.insert(entries_.end(), std::make_move_iterator(rows.begin()),
                        std::make_move_iterator(rows.end()));
        return;
    }
    // A file's rows keep their order among equal rows (it is the launch order), and go before
    // equal rows already in the list, as an added row does: ahead of the list, one stable sort.
    if (marked_) *marked_ += rows.size();
    rows.insert(rows.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
    entries_ = std::move(rows);
    SortAll();
}

void LaunchList::RemoveRows(std::vector<size_t> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    size_t next = 0;
    size_t kept = 0;
    std::optional<size_t> marked;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        if (marked_ == i) marked = kept;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
    marked_ = marked;
}

std::vector<size_t> LaunchList::MoveRows(const std::vector<size_t>& indexes, int delta) {
    less_ = nullptr;
    sorter_ = nullptr;
    const size_t count = entries_.size();
    std::vector<bool> chosen(count, false);
    for (size_t i : indexes)
        if (i < count) chosen[i] = true;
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
        for (size_t i = 1; i < count; ++i)
            if (chosen[i] && !chosen[i - 1]) swapRows(i - 1, i);
    } else if (delta > 0) {
        for (size_t i = count; i-- > 1;)
            if (chosen[i - 1] && !chosen[i]) swapRows(i - 1, i);
    }
    std::vector<size_t> moved;
    for (size_t i = 0; i < count; ++i)
        if (chosen[i]) moved.push_back(i);
    return moved;
}

void LaunchList::EditRows(const std::vector<size_t>& indexes, const std::function<void(LaunchEntry&)>& edit) {
    for (size_t i : indexes)
        if (i < entries_.size()) edit(entries_[i]);
    if (less_) SortAll();
}

}  // namespace tolvane::launchlist
