#pragma once
// The icons of lvwPracSoft's first column and what is known of the entries whose file or working
// folder is missing: the image list and the answers kept per path. The disk is asked on a
// thread of its own (icon_thread), only about rows the view shows.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/unique.h"
#include "tolvane/launchlist/launch_list.h"
#include "tolvane/shell/entry_lookup.h"
#include "tolvane/window/option_rules.h"

namespace tolvane::window {

class IconThread;

// Posted to the main window when answers wait, and by the window itself when it has asked for
// lookups: the thread starts on them after the paint that asked.
inline constexpr UINT WM_LIST_ICONS = WM_APP + 20;

// What the disk said of an entry, as far as it is known yet.
struct EntryState {
    bool missing = false;  // its file or its working folder does not exist
    std::wstring tip;      // what does not exist, for the user
};

// The small images of the list view and what is known of each path. The thread that looks
// paths up starts with the first image asked for, so a window that shows no row starts none.
class ListIcons {
public:
    // The list view is given an empty image list; owner receives WM_LIST_ICONS.
    ListIcons(HWND listView, HWND owner);
    // Ends the thread; it posts nothing afterwards.
    ~ListIcons();
    ListIcons(const ListIcons&) = delete;
    ListIcons& operator=(const ListIcons&) = delete;

    // The image of the entry; the neutral one until its file is known. Asks for what is not known.
    int ImageOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder);
    // What is known of the entry, with the tip when asked for; asks nothing.
    EntryState StateOf(const launchlist::LaunchEntry& entry, const std::wstring& listFolder, bool withTip) const;
    // Takes the thread's answers, the shown rows whose state changed are drawn again, and wakes
    // the thread for what was asked meanwhile.
    void TakeAnswers(const launchlist::LaunchList& list, const std::wstring& listFolder);
    // Everything known may have changed on disk: the shown rows are asked about again, and
    // keep what they show until the answers differ.
    void Recheck(const launchlist::LaunchList& list, const std::wstring& listFolder);

    // The images every list has: until known, and missing.
    static constexpr int kNeutralImage = 0;
    static constexpr int kWarningImage = 1;
    // The badges over the icon of an entry with start options: the clock, the place's window.
    static constexpr int kOptionsBadgeImage = 2;
    static constexpr int kPlaceBadgeImage = 3;
    // Draws these badges over the icon in this rectangle, once the images are there.
    void DrawBadges(HDC dc, const RECT& icon, const RowBadges& badges) const;

private:
    // What a path is, once the thread answered for it.
    struct Known {
        bool answered = false;
        bool missing = false;
        int image = kNeutralImage;
        unsigned round = 0;  // the round it was last asked in
    };
    using KnownPaths = std::unordered_map<std::wstring, Known>;
    using Keys = std::unordered_set<std::wstring>;

    void Start();
    Known& Ask(KnownPaths& known, const std::wstring& key, shell::LookupKind kind, const std::wstring& path,
               const std::wstring& name);
    const Known* Find(const KnownPaths& known, const std::wstring& key) const;
    // Our image of an icon of the system's image list, added at its first answer.
    int ImageOfSystemIcon(int systemImage, HICON icon);
    // The shown rows of the entries whose file or folder is among these keys are drawn again.
    void RedrawShownRows(const launchlist::LaunchList& list, const std::wstring& listFolder, const Keys& files,
                         const Keys& folders) const;
    // The rows the view shows now: the first, and the one past the last.
    std::pair<size_t, size_t> ShownRows(size_t count) const;

    HWND list_;
    HWND owner_;
    platform::UniqueImageList images_;
    bool started_ = false;
    bool badged_ = false;  // the badges' images are in the list
    std::unordered_map<int, int> systemImages_;  // the system's image index to ours
    KnownPaths files_, folders_;
    // Each activation starts a round: what was known before is asked again as rows show.
    unsigned round_ = 1;
    std::unique_ptr<IconThread> thread_;
};

}  // namespace tolvane::window
