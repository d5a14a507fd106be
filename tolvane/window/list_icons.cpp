/*
 * Keeps the list view's small-icon image list and a cache of what the lookup thread reported for
 * each file and working-folder key. ImageOf starts the image list and the thread on first use,
 * then asks through Ask only for keys not yet asked in the current round. TakeAnswers folds the
 * thread's answers into files_ and folders_, maps each system icon to an index in our own list,
 * and redraws only the shown rows whose keys changed. Recheck opens a new round so the shown rows
 * are asked again, while StateOf only reads the cache.
 */
#include "tolvane/window/list_icons.h"

#include <algorithm>
#include <vector>

#include "tolvane/window/icon_thread.h"
#include "tolvane/window/options_badge.h"

namespace tolvane::window {

using shell::LookupKind;

// The image list starts with room for 2 images and grows by 32; Start fills its first four slots
// in the order the kNeutralImage to kPlaceBadgeImage constants expect.
ListIcons::ListIcons(HWND listView, HWND owner)
    : list_(listView),
      owner_(owner),
      images_(ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK, 2,
                               32)) {
    ListView_SetImageList(list_, images_.get(), LVSIL_SMALL);
    // With LVS_EX_INFOTIP set, the view sends LVN_GETINFOTIP for the item under the mouse.
    ListView_SetExtendedListViewStyleEx(list_, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
}

// The thread is ended first, and the view drops the image list before images_ is destroyed with
// this object.
ListIcons::~ListIcons() {
    thread_.reset();
    if (IsWindow(list_)) ListView_SetImageList(list_, nullptr, LVSIL_SMALL);
}

void ListIcons::Start() {
    // Runs once; later ImageOf calls return here at once.
    if (started_) return;
    started_ = true;
    // Order matters: appending with -1 puts IDI_APPLICATION at index 0 (kNeutralImage) and
    // IDI_WARNING at index 1 (kWarningImage).
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    // The system's own icons, shared: the image list copies them.
    for (const wchar_t* icon : {IDI_APPLICATION, IDI_WARNING})
        ImageList_ReplaceIcon(images_.get(), -1,
                              static_cast<HICON>(LoadImageW(nullptr, icon, IMAGE_ICON, cx, cy, LR_SHARED)));
    // Drawn by the program after the row, not as the view's overlay: Wine draws no overlay over
    // an icon with an alpha channel.
    const platform::UniqueIcon clock = MakeOptionsBadge(cx, cy), place = MakePlaceBadge(cx, cy);
    // The badges count only when both were made and landed at indexes 2 and 3; otherwise
    // DrawBadges draws nothing.
    badged_ = clock && place && ImageList_ReplaceIcon(images_.get(), -1, clock.get()) == kOptionsBadgeImage &&
              ImageList_ReplaceIcon(images_.get(), -1, place.get()) == kPlaceBadgeImage;
    // Without a thread, no answers: neutral images, nothing missing.
    thread_ = IconThread::Start(owner_, WM_LIST_ICONS);
}

ListIcons::Known& ListIcons::Ask(KnownPaths& known, const std::wstring& key, LookupKind kind, const std::wstring& path,
                                 const std::wstring& name) {
    // operator[] creates a default Known (unanswered, round 0) for a new key, and since round_
    // starts at 1 a new key is always asked. A key already asked in this round is not asked again.
    // Without a thread, nothing is asked and the entry stays unanswered, so its image stays
    // neutral.
    Known& entry = known[key];
    if (entry.round != round_ && thread_) {
        entry.round = round_;
        thread_->Ask({key, kind, path, name, round_});
    }
    return entry;
}

const ListIcons::Known* ListIcons::Find(const KnownPaths& known, const std::wstring& key) const {
    // An empty key means there is nothing of that kind to check.
    if (key.empty()) return nullptr;
    const auto found = known.find(key);
    // An entry still waiting for its answer counts as unknown, not as present.
    return found == known.end() || !found->second.answered ? nullptr : &found->second;
}

// Example: if the folder was answered missing, the result is kWarningImage even while the file is
// unanswered; if there is no folder key and the file is unanswered, file.image is still
// kNeutralImage.
int ListIcons::ImageOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder) {
    Start();
    const shell::EntryLookup lookup = shell::LookupOfEntry(entry, listFolder);
    bool missing = false;
    if (!lookup.folderKey.empty()) {
        const Known& folder = Ask(folders_, lookup.folderKey, LookupKind::Folder, lookup.folder, {});
        missing = folder.answered && folder.missing;
    }
    if (lookup.fileKey.empty()) return missing ? kWarningImage : kNeutralImage;
    const Known& file = Ask(files_, lookup.fileKey, lookup.kind, lookup.path, lookup.name);
    return missing || (file.answered && file.missing) ? kWarningImage : file.image;
}

EntryState ListIcons::StateOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder,
                              bool withTip) const {
    EntryState state;
    // Before Start nothing was asked, so the default state is returned: not missing, no tip.
    if (!started_) return state;
    const shell::EntryLookup lookup = shell::LookupOfEntry(entry, listFolder);
    const Known* file = Find(files_, lookup.fileKey);
    const Known* folder = Find(folders_, lookup.folderKey);
    const bool fileMissing = file != nullptr && file->missing;
    const bool folderMissing = folder != nullptr && folder->missing;
    state.missing = fileMissing || folderMissing;
    if (withTip) state.tip = shell::MissingTip(lookup, fileMissing, folderMissing);
    return state;
}

std::pair<size_t, size_t> ListIcons::ShownRows(size_t count) const {
    const size_t first = static_cast<size_t>(std::max(ListView_GetTopIndex(list_), 0));
    // A row cut off at the bottom counts as shown.
    const size_t last = first + static_cast<size_t>(std::max(ListView_GetCountPerPage(list_), 0)) + 1;
    return {std::min(first, count), std::min(last, count)};
}

int ListIcons::ImageOfSystemIcon(int systemImage, HICON icon) {
    if (systemImage < 0) return kNeutralImage;
    // Each system image index is copied into our list once, and later answers with the same index
    // reuse it. A failed append (-1) is kept as kNeutralImage for that index.
    const auto [ours, fresh] = systemImages_.try_emplace(systemImage, kNeutralImage);
    if (fresh) ours->second = std::max(ImageList_ReplaceIcon(images_.get(), -1, icon), kNeutralImage);
    return ours->second;
}

void ListIcons::TakeAnswers(const launchlist::LaunchList& list, const std::wstring& listFolder) {
    if (!thread_) return;
    Keys changedFiles, changedFolders;
    for (const IconThread::Answer& answer : thread_->TakeAnswers()) {
        KnownPaths& known = answer.folder ? folders_ : files_;
        const auto found = known.find(answer.key);
        // An answer of an earlier round may come after the newer one was asked for.
        if (found == known.end() || found->second.round != answer.round) continue;
        const int image = ImageOfSystemIcon(answer.facts.systemImage, answer.facts.icon.get());
        Known& state = found->second;
        // An answer that changes nothing leaves the row undrawn.
        if (state.answered && state.missing == answer.facts.missing && state.image == image) continue;
        // The round written back equals the current round, so the key is not asked again within
        // it.
        state = {true, answer.facts.missing, image, answer.round};
        (answer.folder ? changedFolders : changedFiles).insert(answer.key);
    }
    RedrawShownRows(list, listFolder, changedFiles, changedFolders);
}

void ListIcons::RedrawShownRows(const launchlist::LaunchList& list, const std::wstring& listFolder, const Keys& files,
                                const Keys& folders) const {
    if (files.empty() && folders.empty()) return;
    const auto [first, last] = ShownRows(list.Count());
    for (size_t row = first; row < last; ++row) {
        const shell::EntryLookup lookup = shell::LookupOfEntry(list.At(row), listFolder);
        if (files.count(lookup.fileKey) || folders.count(lookup.folderKey))
            ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
    }
}

void ListIcons::Recheck(const launchlist::LaunchList& list, const std::wstring& listFolder) {
    if (!started_) return;  // nothing known yet
    // Raising round_ makes Ask treat every key as unasked while its answered, missing and image
    // fields stay, so rows keep their old look until TakeAnswers sees a different answer. Rows
    // that are not shown are asked only when ImageOf next runs for them.
    ++round_;
    const auto [first, last] = ShownRows(list.Count());
    for (size_t row = first; row < last; ++row) ImageOf(list.At(row), listFolder);
}

void ListIcons::DrawBadges(HDC dc, const RECT& icon, const RowBadges& badges) const {
    if (!badged_) return;
    // The clock last: where the two touch at small sizes, its rim parts them.
    if (badges.place) ImageList_Draw(images_.get(), kPlaceBadgeImage, dc, icon.left, icon.top, ILD_TRANSPARENT);
    if (badges.clock) ImageList_Draw(images_.get(), kOptionsBadgeImage, dc, icon.left, icon.top, ILD_TRANSPARENT);
}

}  // namespace tolvane::window
