#pragma once
// The main window's state: its controls, fonts, the list and the state of its handlers. The form
// is attached to its window and handed to every handler; nothing reaches it through a global.
// Its window procedure is window/main_window.
#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique.h"
#include "platform/window.h"
#include "tolvane/launchlist/launch_list.h"
#include "tolvane/startup/hand_over_rules.h"
#include "tolvane/window/caption_rules.h"
#include "tolvane/window/dpi_rules.h"
#include "tolvane/window/layout_rules.h"

namespace tolvane::window {

// The class of the main window, by which a second start finds the editor.
inline constexpr std::wstring_view kMainWindowClass = startup::kEditorWindowClass;

struct LinePosition {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A rectangle in twips, as the layout sets the option buttons inside their frame.
struct TwipRect {
    int16_t left = 0, top = 0, width = 0, height = 0;
};

class ListIcons;

// The path fields' completion state. Its members keep the names of the form's design.
struct PathFieldState {
    // Ctrl+Space was pressed in a path field and its completion has not run yet.
    bool ForceCompletion = false;
    // Each path field's text after the previous key release in it.
    std::wstring LastPracPathText;
    std::wstring LastWorkingFolderText;
};

// The list's sort column (0 to 4) and direction (0 ascending, 1 descending), and whether the
// list is shown sorted by them; unsorted it shows the file's order. A sort is a view: a save
// writes the file's order whatever is shown.
struct ListSort {
    int16_t key = 0;
    int32_t order = 0;
    bool shown = false;
};

struct FrmMain {
    FrmMain();
    // Destroys the window; no handler runs while it goes.
    ~FrmMain();
    FrmMain(const FrmMain&) = delete;
    FrmMain& operator=(const FrmMain&) = delete;

    HWND hwnd = nullptr;
    // Indexed by window::Control; the About box's entries stay empty.
    std::array<HWND, static_cast<size_t>(window::Control::cmdOK) + 1> controls{};
    LinePosition linGray, linWhite;
    platform::UniqueMenu popupMenu;
    HACCEL accelerators = nullptr;  // a resource: released with the module
    // The window's DPI: the layout is the 96 DPI design scaled to it.
    platform::Dpi dpi;
    // Fonts of the form's face at the window's DPI; the form's own size is 9.75 points.
    platform::PointFonts fonts;
    // The launch list that lvwPracSoft shows.
    launchlist::LaunchList list;
    // How the list is shown (window/list_view).
    ListSort sort;

    // From before the window is made until it is first shown: resizes then write nothing and
    // lay out nothing (the start lays the window out once, after restoring its size).
    bool startingUp = true;
    // The option buttons' places in the frame, as last set by the layout.
    std::array<TwipRect, 3> optionTwips{};
    // The path fields' completion (window/path_fields).
    PathFieldState pathFields;
    // The program itself is moving the selection: a row that gains the focus then is not
    // copied into the fields, as a keyboard move would be.
    bool placingSelection = false;
    // The help engine was asked for something and must be told when the program ends.
    bool helpUsed = false;
    // A run from the editor goes on (window/run_commands): the editor, disabled, then takes no
    // command, drop or key for the list, whatever way it comes (window/main_window), until the
    // run ends.
    bool runGoing = false;
    // Data files that later starts handed to this editor, not yet opened (window/handed_files).
    std::deque<std::wstring> handedFiles;
    // The list's font in bold, for the row being edited; made when first needed.
    platform::UniqueFont editedRowFont;
    // The icons of the list's rows and which entries are missing.
    std::unique_ptr<ListIcons> icons;
    // What RefreshCaption last put in the caption; nothing before its first call.
    std::optional<CaptionState> caption;

    HWND Control(window::Control c) const { return controls[static_cast<size_t>(c)]; }
    double TwipsPerPixelX() const { return TwipsPerPixel(dpi.x); }
    double TwipsPerPixelY() const { return TwipsPerPixel(dpi.y); }
    DpiScale Scale() const { return {dpi.x}; }
};

// The font of the form's face at a point size (0: the form's own size).
HFONT FormFont(FrmMain& form, int16_t points);
// Takes the window's DPI and makes its fonts for it; returns the fonts it had, which the
// caller keeps until no control uses them.
platform::PointFonts SetFormDpi(FrmMain& form, platform::Dpi dpi);

}  // namespace tolvane::window
