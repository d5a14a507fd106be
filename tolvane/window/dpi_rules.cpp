// platform-free
#include "tolvane/window/dpi_rules.h"

#include <algorithm>
#include <cmath>

namespace tolvane::window {
namespace {

// round(value × numerator / denominator), halves up, exact in integers.
int ScaleRounded(int value, int numerator, int denominator) {
    // Adding the denominator before dividing by twice it rounds halves up. For example, 3 at 144
    // DPI gives twice = 960, divided by 192 = 5, since 4.5 rounds to 5.
    const long long twice = 2LL * value * numerator + denominator;
    const long long divisor = 2LL * denominator;
    long long q = twice / divisor;
    // Division truncates toward zero, so a negative inexact quotient is lowered by one: −2 at 144
    // DPI is −2.5, truncated to −2, then floored to −3.
    if (twice % divisor != 0 && twice < 0) --q;  // floor, not truncation
    return static_cast<int>(q);
}

int16_t Clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

int DpiScale::ToDevice(int design) const { return dpi == 96 ? design : ScaleRounded(design, dpi, 96); }
int DpiScale::ToDesign(int device) const { return dpi == 96 ? device : ScaleRounded(device, 96, dpi); }

double DpiScale::NumberToDevice(double design) const {
    return dpi == 96 ? design : std::floor(design * dpi / 96.0 + 0.5);
}

Placement ScalePlacement(const Placement& design, DpiScale scale) {
    if (design.kind == Kind::ControlTwips || scale.dpi == 96) return design;
    Placement p = design;
    p.a = Clamp16(scale.ToDevice(design.a));
    p.b = Clamp16(scale.ToDevice(design.b));
    if (design.kind == Kind::Line) {  // four end-point coordinates
        if (design.c) p.c = Clamp16(scale.ToDevice(*design.c));
        if (design.d) p.d = Clamp16(scale.ToDevice(*design.d));
        return p;
    }
    // The right edge is scaled and the scaled left edge subtracted. At 144 DPI, a = 1 and c = 1
    // give p.a = 2 and c = 3 − 2 = 1, so controls that touch in the design still touch.
    if (design.c) p.c = Clamp16(scale.ToDevice(design.a + *design.c) - p.a);
    if (design.d) p.d = Clamp16(scale.ToDevice(design.b + *design.d) - p.b);
    return p;
}

// ToDevice(1) is 1 at 120 DPI (1.25) and 2 at 144 DPI (1.5 rounds up).
int LineThickness(DpiScale scale) { return std::max(1, scale.ToDevice(1)); }

}  // namespace tolvane::window
