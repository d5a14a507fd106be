// platform-free
#include "tolvane/window/layout_rules.h"

#include <array>

namespace tolvane::window {

// The sum is worked in int and narrowed to 16 bits. For example W(-112) at width 368 gives -112 +
// 368 = 256, and H(-122) at height 226 gives 104.
int16_t Term::At(int16_t width, int16_t height) const {
    return static_cast<int16_t>(base + w * width + h * height);
}

namespace {
using C = Control;
using K = Kind;
// W follows the client width, H follows the client height, and N stays fixed at its base.
constexpr Term W(int16_t base) { return Term{base, 1, 0}; }
constexpr Term H(int16_t base) { return Term{base, 0, 1}; }
constexpr Term N(int16_t base) { return Term{base, 0, 0}; }

// The main window is designed for a client area of kMainDesignWidth × kMainDesignHeight (368 × 226).
constexpr std::array kMainSteps{
    Step{C::linGray, K::Line, N(-8), W(8), N(0), N(0), 0},
    Step{C::linWhite, K::Line, N(-8), W(8), N(1), N(1), 0},
    Step{C::chkPractice, K::Control, W(-112), H(-50), N(89), N(17), 10},
    Step{C::fraWindowState, K::Control, N(8), H(-50), N(241), N(41), 10},
    Step{C::optWindowState2, K::ControlTwips, N(2280), N(240), N(1215), N(255), 10},
    Step{C::optWindowState1, K::ControlTwips, N(1080), N(240), N(1215), N(255), 10},
    Step{C::optWindowState0, K::ControlTwips, N(120), N(240), N(975), N(255), 10},
    Step{C::txtArgument, K::Control, N(96), H(-74), W(-103), N(19), 10},
    Step{C::cmdAddition, K::Control, W(-112), H(-26), N(57), N(25), 10},
    Step{C::txtWorkingFolder, K::Control, N(96), H(-98), W(-103), N(19), 10},
    Step{C::cmdReference, K::Control, W(-72), H(-122), N(65), N(19), 10},
    Step{C::txtPracPath, K::Control, N(96), H(-122), W(-167), N(19), 10},
    Step{C::lvwPracSoft, K::Control, N(8), N(24), W(-15), H(-153), 0},
    Step{C::lblArgument, K::Control, N(40), H(-72), N(57), N(17), 10},
    Step{C::lblWorkingFolder, K::Control, N(0), H(-96), N(97), N(17), 10},
    Step{C::lblPracPath, K::Control, N(16), H(-120), N(81), N(17), 10},
    Step{C::lblPracFile, K::Control, N(8), N(8), N(73), N(17), 10},
    // Beside 追加, shown while a row is being edited.
    Step{C::cmdChange, K::Control, W(-52), H(-26), N(47), N(25), 10},
};

// frmAbout has a fixed client area of 274 × 154.
constexpr std::array kAboutSteps{
    Step{C::imgAbout, K::Control, N(24), N(16), N(36), N(36), 0},
    Step{C::lblTitle, K::Control, N(64), N(16), N(201), N(17), 12},
    Step{C::lblVersion, K::Control, N(64), N(40), N(185), N(17), 12},
    Step{C::lblCopyright, K::Control, N(104), N(64), N(121), N(12), 9},
    Step{C::lblAll, K::Control, N(104), N(80), N(103), N(12), 9},
    Step{C::cmdOK, K::Control, N(72), N(104), N(129), N(41), 26},
};
}  // namespace

// Both spans view static constexpr arrays, so they stay valid for the whole run.
std::span<const Step> MainWindowSteps() { return kMainSteps; }
std::span<const Step> AboutBoxSteps() { return kAboutSteps; }

// One placement per step, in table order, until a step's width or height comes out negative. For
// example, txtPracPath's width W(-167) at a client width of 150 is -17. That step keeps only left
// and top, and no later step is placed.
std::vector<Placement> LayoutPass(std::span<const Step> steps, int16_t width, int16_t height) {
    std::vector<Placement> placements;
    placements.reserve(steps.size());
    for (const Step& step : steps) {
        Placement p{step.control, step.kind, step.a.At(width, height), step.b.At(width, height),
                    std::nullopt, std::nullopt, 0};
        const int16_t c = step.c.At(width, height);
        const int16_t d = step.d.At(width, height);
        // A line's c and d are coordinates, not sizes, so negative values are kept and never end
        // the pass.
        const bool isLine = step.kind == Kind::Line;
        // The placement keeps a and b, leaves c and d empty, and fontPoints stays 0.
        if (!isLine && c < 0) {
            placements.push_back(p);
            break;
        }
        p.c = c;
        if (!isLine && d < 0) {
            placements.push_back(p);
            break;
        }
        p.d = d;
        // The font is given only to a step that got both sizes.
        p.fontPoints = step.fontPoints;
        placements.push_back(p);
    }
    return placements;
}

// 1440 twips make an inch, so 96 DPI gives 15. A zero or negative DPI falls back to 15, as at 96.
double TwipsPerPixel(int dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

}  // namespace tolvane::window
