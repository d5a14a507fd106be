#include "tolvane/window/options_badge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane::window {
namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kRim = 0xFFFFFFFF;
constexpr uint32_t kFace = 0xFF1E5AC8;  // a blue that stands out on most program icons
constexpr uint32_t kHand = 0xFFFFFFFF;
constexpr uint32_t kFrame = 0xFF1E8C46;  // a green apart from the clock's blue
constexpr uint32_t kPane = 0xFFFFFFFF;

// The badge's pixel at (x, y), top-down: a disc of a bit more than half the icon's height
// with a white rim, and two white hands from its centre, up and to the right.
uint32_t BadgePixel(int x, int y, int width, int height) {
    const double radius = height * 0.28;
    const double cx = width - radius - 0.5, cy = height - radius - 0.5;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > radius) return kClear;
    if (distance > radius - 1.2) return kRim;
    const bool upHand = std::abs(dx) < 0.6 && dy <= 0.5 && -dy < radius - 1.5;
    const bool rightHand = std::abs(dy) < 0.6 && dx >= -0.5 && dx < radius - 2.0;
    return upHand || rightHand ? kHand : kFace;
}

// The place badge's pixel at (x, y), top-down: a window of a bit more than half the icon's
// height in its lower left corner, a green frame with a thick top (its caption bar) around a
// white pane, and a white rim to part it from the icon under it. Lines grow with the icon.
uint32_t PlacePixel(int x, int y, int, int height) {
    const int side = (height * 9 + 8) / 16;
    const int line = std::max(1, height / 16);
    const int top = height - side;
    if (x >= side || y < top) return kClear;
    const int inX = x, inY = y - top;
    const int edge = std::min({inX, inY, side - 1 - inX, side - 1 - inY});
    if (edge < line) return kRim;
    if (edge < 2 * line || inY < 3 * line + std::max(1, side / 8)) return kFrame;
    return kPane;
}

using PixelRule = uint32_t (*)(int x, int y, int width, int height);

// An icon with an alpha channel of the rule's pixels.
platform::UniqueIcon MakeBadge(int width, int height, PixelRule pixelAt) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::UniqueBitmap colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour || bits == nullptr) return {};
    // The mask: one bit a pixel, rows padded to 16 bits, set where the icon is transparent.
    const int stride = (width + 15) / 16 * 2;
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * height, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixelAt(x, y, width, height);
            pixels[y * width + x] = pixel;
            if (pixel == kClear) mask[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    GdiFlush();
    const platform::UniqueBitmap monochrome(CreateBitmap(width, height, 1, 1, mask.data()));
    if (!monochrome) return {};
    ICONINFO icon{TRUE, 0, 0, monochrome.get(), colour.get()};
    return platform::UniqueIcon(CreateIconIndirect(&icon));
}

}  // namespace

platform::UniqueIcon MakeOptionsBadge(int width, int height) { return MakeBadge(width, height, BadgePixel); }

platform::UniqueIcon MakePlaceBadge(int width, int height) { return MakeBadge(width, height, PlacePixel); }

}  // namespace tolvane::window
