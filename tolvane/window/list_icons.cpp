#include "tolvane/window/list_icons.h"

#include <shellapi.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unordered_set>

#include "platform/text.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/launch_rules.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/option_rules.h"
#include "tolvane/window/options_badge.h"

namespace tolvane::window {

namespace {

using What = ListIcons::What;

struct Request {
    std::wstring key;
    What what = What::File;
    std::wstring path;  // made whole
    std::wstring name;  // a bare name as the entry gives it
    unsigned round = 0;
};

struct Answer {
    std::wstring key;
    bool folder = false;
    unsigned round = 0;
    bool missing = false;
    int systemImage = -1;  // the system image list's index of the icon; -1 for none
    platform::UniqueIcon icon;
};

// Every URL shows the one image of an Internet shortcut.
constexpr wchar_t kUrlKey[] = L"<url>";
// A bare name's key: the path in the list's folder behind a character no path starts with.
constexpr wchar_t kBareNameMark = L'?';

// How long the end of the window waits for a lookup held by a slow drive; after it, the
// thread ends on its own and posts nothing.
constexpr DWORD kEndWait = 2000;

}  // namespace

struct ListIcons::Shared {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<Request> requests;  // the newest, likeliest still shown, is taken first
    std::vector<Answer> answers;
    bool stopping = false;
    HWND owner = nullptr;
};

struct ListIcons::Lookup {
    std::wstring fileKey, folderKey;  // empty: nothing to look up
    What what = What::File;
    std::wstring path, name, folder;
};

namespace {

// The shell's small icon of a path, or of a file type by a name alone (which reads no disk).
void IconOf(const std::wstring& path, bool byTypeOnly, Answer& answer) {
    SHFILEINFOW info{};
    const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SYSICONINDEX | (byTypeOnly ? SHGFI_USEFILEATTRIBUTES : 0);
    const DWORD_PTR found =
        SHGetFileInfoW(path.c_str(), byTypeOnly ? FILE_ATTRIBUTE_NORMAL : 0, &info, sizeof info, flags);
    answer.icon.reset(info.hIcon);
    if (found != 0 && answer.icon) answer.systemImage = info.iIcon;
}

Answer LookUp(const Request& request) {
    Answer answer;
    answer.key = request.key;
    answer.folder = request.what == What::Folder;
    answer.round = request.round;
    switch (request.what) {
        case What::Folder:
            answer.missing = !paths::PathExists(request.path, paths::PathWanted::Folder);
            break;
        case What::Url:
            IconOf(L"x.url", true, answer);
            break;
        case What::File:
        case What::BareName: {
            std::wstring found = request.path;
            if (paths::KindOfPath(found) == paths::PathKind::None)
                found = request.what == What::BareName ? paths::FindBareName(request.name) : std::wstring();
            answer.missing = found.empty();
            if (!answer.missing) IconOf(found, false, answer);
            break;
        }
    }
    return answer;
}

// The thread's own reference keeps the queue alive when the window stops waiting for it.
DWORD WINAPI LookupThread(void* parameter) {
    const std::unique_ptr<std::shared_ptr<ListIcons::Shared>> own(static_cast<std::shared_ptr<ListIcons::Shared>*>(parameter));
    ListIcons::Shared& shared = **own;
    const platform::ComApartment com;  // the shell's calls want COM
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(shared.lock);
            shared.wake.wait(lock, [&] { return shared.stopping || !shared.requests.empty(); });
            if (shared.stopping) return 0;
            request = std::move(shared.requests.back());
            shared.requests.pop_back();
        }
        Answer answer = LookUp(request);
        std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.stopping) return 0;
        // One message for a run of answers: the window takes them all at once.
        if (shared.answers.empty()) PostMessageW(shared.owner, WM_LIST_ICONS, 0, 0);
        shared.answers.push_back(std::move(answer));
    }
}

std::wstring ListFolder(const FrmMain& form) { return paths::GetFolderPart(form.list.CurrentFileName); }

}  // namespace

ListIcons::ListIcons(HWND listView, HWND owner)
    : list_(listView),
      owner_(owner),
      images_(ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), ILC_COLOR32 | ILC_MASK, 2,
                               32)) {
    ListView_SetImageList(list_, images_.get(), LVSIL_SMALL);
    ListView_SetExtendedListViewStyleEx(list_, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
}

ListIcons::~ListIcons() {
    if (shared_) {
        {
            std::lock_guard<std::mutex> lock(shared_->lock);
            shared_->stopping = true;
            shared_->requests.clear();
        }
        shared_->wake.notify_all();
    }
    if (thread_) WaitForSingleObject(thread_.get(), kEndWait);
    if (IsWindow(list_)) ListView_SetImageList(list_, nullptr, LVSIL_SMALL);
}

void ListIcons::Start() {
    if (started_) return;
    started_ = true;
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    // The system's own icons, shared: the image list copies them.
    for (const wchar_t* icon : {IDI_APPLICATION, IDI_WARNING})
        ImageList_ReplaceIcon(images_.get(), -1,
                              static_cast<HICON>(LoadImageW(nullptr, icon, IMAGE_ICON, cx, cy, LR_SHARED)));
    // Drawn by the program after the row, not as the view's overlay: Wine draws no overlay over
    // an icon with an alpha channel.
    const platform::UniqueIcon badge = MakeOptionsBadge(cx, cy);
    badged_ = badge && ImageList_ReplaceIcon(images_.get(), -1, badge.get()) == kOptionsBadgeImage;
    shared_ = std::make_shared<Shared>();
    shared_->owner = owner_;
    auto* parameter = new std::shared_ptr<Shared>(shared_);
    thread_.reset(CreateThread(nullptr, 0, LookupThread, parameter, 0, nullptr));
    if (!thread_) delete parameter;  // no answers then: neutral images, nothing missing
}

ListIcons::Lookup ListIcons::LookupOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder) {
    const std::wstring expanded = paths::ExpandVariables(entry.PracPath);
    const startup::EntryTarget target =
        startup::TargetOfEntry(expanded, paths::ExpandVariables(entry.WorkingFolder), listFolder);
    Lookup lookup;
    if (!target.folder.empty()) lookup.folder = lookup.folderKey = paths::FullPath(target.folder);
    switch (target.kind) {
        case startup::EntryTarget::Kind::Url:
            lookup.what = What::Url;
            lookup.fileKey = kUrlKey;
            break;
        case startup::EntryTarget::Kind::Path:
            lookup.path = paths::FullPath(target.path);
            lookup.what = target.bareName ? What::BareName : What::File;
            lookup.fileKey = target.bareName ? kBareNameMark + lookup.path : lookup.path;
            if (target.bareName) lookup.name = expanded;
            break;
        case startup::EntryTarget::Kind::None:
        case startup::EntryTarget::Kind::Wildcards:
            break;  // names no one file: nothing to show of it
    }
    return lookup;
}

ListIcons::Known& ListIcons::Ask(std::unordered_map<std::wstring, Known>& known, const std::wstring& key, What what,
                                 const std::wstring& path, const std::wstring& name) {
    Known& entry = known[key];
    if (entry.round != round_ && thread_) {
        entry.round = round_;
        std::lock_guard<std::mutex> lock(shared_->lock);
        shared_->requests.push_back({key, what, path, name, round_});
        // The thread is woken by the window's own message, after the paint that asks.
        if (!wakePosted_) wakePosted_ = PostMessageW(owner_, WM_LIST_ICONS, 0, 0) != FALSE;
    }
    return entry;
}

const ListIcons::Known* ListIcons::Find(const std::unordered_map<std::wstring, Known>& known,
                                        const std::wstring& key) const {
    if (key.empty()) return nullptr;
    const auto found = known.find(key);
    return found == known.end() || !found->second.answered ? nullptr : &found->second;
}

int ListIcons::ImageOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder) {
    Start();
    const Lookup lookup = LookupOf(entry, listFolder);
    bool missing = false;
    if (!lookup.folderKey.empty()) {
        const Known& folder = Ask(folders_, lookup.folderKey, What::Folder, lookup.folder, {});
        missing = folder.answered && folder.missing;
    }
    if (lookup.fileKey.empty()) return missing ? kWarningImage : kNeutralImage;
    const Known& file = Ask(files_, lookup.fileKey, lookup.what, lookup.path, lookup.name);
    return missing || (file.answered && file.missing) ? kWarningImage : file.image;
}

EntryState ListIcons::StateOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder,
                              bool withTip) const {
    EntryState state;
    if (!started_) return state;
    const Lookup lookup = LookupOf(entry, listFolder);
    const Known* file = Find(files_, lookup.fileKey);
    const Known* folder = Find(folders_, lookup.folderKey);
    const bool fileMissing = file != nullptr && file->missing;
    const bool folderMissing = folder != nullptr && folder->missing;
    state.missing = fileMissing || folderMissing;
    if (!withTip) return state;
    if (fileMissing) {
        state.tip = lookup.what == What::BareName
                        ? platform::LoadText(IDS_NOT_ON_SEARCH_PATH) + L"\n" + lookup.name
                        : platform::LoadText(IDS_FILE_MISSING) + L"\n" + lookup.path;
    }
    if (folderMissing) {
        if (!state.tip.empty()) state.tip += L"\n";
        state.tip += platform::LoadText(IDS_FOLDER_MISSING) + L"\n" + lookup.folder;
    }
    return state;
}

std::pair<size_t, size_t> ListIcons::ShownRows(size_t count) const {
    const size_t first = static_cast<size_t>(std::max(ListView_GetTopIndex(list_), 0));
    // A row cut off at the bottom counts as shown.
    const size_t last = first + static_cast<size_t>(std::max(ListView_GetCountPerPage(list_), 0)) + 1;
    return {std::min(first, count), std::min(last, count)};
}

void ListIcons::TakeAnswers(const launchlist::LaunchList& list, const std::wstring& listFolder) {
    if (!shared_) return;
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(shared_->lock);
        answers.swap(shared_->answers);
        wakePosted_ = false;
    }
    shared_->wake.notify_one();
    std::unordered_set<std::wstring> changedFiles, changedFolders;
    for (Answer& answer : answers) {
        auto& known = answer.folder ? folders_ : files_;
        const auto found = known.find(answer.key);
        // An answer of an earlier round may come after the newer one was asked for.
        if (found == known.end() || found->second.round != answer.round) continue;
        int image = kNeutralImage;
        if (answer.systemImage >= 0) {
            const auto [ours, fresh] = systemImages_.try_emplace(answer.systemImage, kNeutralImage);
            if (fresh) ours->second = std::max(ImageList_ReplaceIcon(images_.get(), -1, answer.icon.get()), kNeutralImage);
            image = ours->second;
        }
        Known& state = found->second;
        if (state.answered && state.missing == answer.missing && state.image == image) continue;
        state = {true, answer.missing, image, answer.round};
        (answer.folder ? changedFolders : changedFiles).insert(answer.key);
    }
    if (changedFiles.empty() && changedFolders.empty()) return;
    const auto [first, last] = ShownRows(list.Count());
    for (size_t row = first; row < last; ++row) {
        const Lookup lookup = LookupOf(list.At(row), listFolder);
        if (changedFiles.count(lookup.fileKey) || changedFolders.count(lookup.folderKey))
            ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
    }
}

void ListIcons::Recheck(const launchlist::LaunchList& list, const std::wstring& listFolder) {
    if (!started_) return;  // nothing known yet
    ++round_;
    const auto [first, last] = ShownRows(list.Count());
    for (size_t row = first; row < last; ++row) ImageOf(list.At(row), listFolder);
}

bool EntryMissing(const FrmMain& form, size_t row) {
    return form.icons && row < form.list.Count() &&
           form.icons->StateOf(form.list.At(row), ListFolder(form), false).missing;
}

namespace {

// What is missing replaces the list view's own tip (the whole text of a cut-off cell); the
// options follow either.
void FillInfoTip(const FrmMain& form, NMLVGETINFOTIPW& tip) {
    if (!form.icons || tip.pszText == nullptr || tip.cchTextMax <= 0) return;
    if (tip.iItem < 0 || static_cast<size_t>(tip.iItem) >= form.list.Count()) return;
    const launchlist::LaunchEntry& entry = form.list.At(static_cast<size_t>(tip.iItem));
    const EntryState state = form.icons->StateOf(entry, ListFolder(form), true);
    const std::wstring options = OptionsTip(entry);
    if (!state.missing && options.empty()) return;
    std::wstring text = state.missing ? state.tip : std::wstring(tip.pszText);
    if (!options.empty()) text += (text.empty() ? L"" : L"\n") + options;
    const size_t length = std::min(text.size(), static_cast<size_t>(tip.cchTextMax - 1));
    text.copy(tip.pszText, length);
    tip.pszText[length] = L'\0';
}

}  // namespace

void FillCellImage(const FrmMain& form, LVITEMW& item) {
    if (!form.icons || item.iSubItem != 0 || item.iItem < 0 || static_cast<size_t>(item.iItem) >= form.list.Count())
        return;
    item.iImage = form.icons->ImageOf(form.list.At(static_cast<size_t>(item.iItem)), ListFolder(form));
}

void ListIcons::DrawOptionsBadge(HDC dc, const RECT& icon) const {
    if (badged_) ImageList_Draw(images_.get(), kOptionsBadgeImage, dc, icon.left, icon.top, ILD_TRANSPARENT);
}

void DrawRowBadge(const FrmMain& form, size_t row, HDC dc) {
    if (!form.icons || row >= form.list.Count() || !HasStartOptions(form.list.At(row).Options)) return;
    RECT icon{};
    icon.left = LVIR_ICON;
    if (SendMessageW(form.Control(Control::lvwPracSoft), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon)))
        form.icons->DrawOptionsBadge(dc, icon);
}

bool HandleIconNotify(FrmMain& form, NMHDR& header, LRESULT& result) {
    switch (header.code) {
        case LVN_GETINFOTIPW:
            FillInfoTip(form, reinterpret_cast<NMLVGETINFOTIPW&>(header));
            result = 0;
            return true;
    }
    return false;
}

void ListIconsAnswered(FrmMain& form) {
    if (form.icons) form.icons->TakeAnswers(form.list, ListFolder(form));
}

void ListIconsActivated(FrmMain& form) {
    if (form.icons) form.icons->Recheck(form.list, ListFolder(form));
}

}  // namespace tolvane::window
