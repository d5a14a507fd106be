// platform-free
#pragma once
// Where each control of the two windows goes for a given client size, as tables of data.
// All arithmetic is 16-bit signed, as the stored sizes are.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane::window {

enum class Control : uint8_t {
    // the main window
    linGray, linWhite, chkPractice, fraWindowState,
    optWindowState0, optWindowState1, optWindowState2,
    txtArgument, cmdAddition, txtWorkingFolder, cmdReference, txtPracPath, lvwPracSoft,
    lblArgument, lblWorkingFolder, lblPracPath, lblPracFile, cmdChange,
    // frmAbout
    imgAbout, lblTitle, lblVersion, lblCopyright, lblAll, cmdOK,
};

// base + w·W + h·H, with W and H the client width and height in pixels.
struct Term {
    int16_t base;
    int8_t w = 0;
    int8_t h = 0;
    int16_t At(int16_t width, int16_t height) const;
};

enum class Kind : uint8_t {
    Control,       // left, top, width, height in client pixels
    ControlTwips,  // the same in twips inside the window-state frame
    Line,          // x1, x2, y1, y2
};

struct Step {
    Control control;
    Kind kind;
    Term a, b, c, d;    // left, top, width, height; or x1, x2, y1, y2 for a line
    int16_t fontPoints;  // 0: the font is not touched
};

// What one step sets, in the order the properties are set. A step whose width or height comes
// out negative sets what comes before that property and ends the pass.
struct Placement {
    Control control;
    Kind kind;
    int16_t a, b;
    std::optional<int16_t> c, d;
    int16_t fontPoints;  // 0 when the font is not set
};

// The client size the main window's table is designed for.
inline constexpr int16_t kMainDesignWidth = 368, kMainDesignHeight = 226;

std::span<const Step> MainWindowSteps();
std::span<const Step> AboutBoxSteps();

std::vector<Placement> LayoutPass(std::span<const Step> steps, int16_t width, int16_t height);


// Twips per pixel for a logical DPI (15 at 96).
double TwipsPerPixel(int dpi);

}  // namespace tolvane::window
