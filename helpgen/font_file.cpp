/*
 * Serialises |FONT as an 8-byte header (face count, descriptor count, face table offset,
 * descriptor table offset), then each face name NUL-padded to 20 bytes, then one 11-byte
 * descriptor per font.
 */
#include "helpgen/font_file.h"

#include <stdexcept>

namespace helpgen {

Bytes BuildFontFile(const std::vector<std::string>& faces, const std::vector<FontDescriptor>& fonts) {
    if (faces.empty() || fonts.empty()) throw std::runtime_error("a help file needs at least one font");
    constexpr std::size_t header = 8;
    // With one face, the descriptors start at 8 + 20 = 28.
    const std::size_t descriptors_at = header + faces.size() * kFaceNameSize;
    ByteWriter w;
    w.u16(static_cast<std::uint32_t>(faces.size()));
    w.u16(static_cast<std::uint32_t>(fonts.size()));
    w.u16(header);
    w.u16(static_cast<std::uint32_t>(descriptors_at));
    for (const auto& face : faces) {
        // The check uses >= so at least one zero byte always follows the name inside its 20 bytes.
        if (face.size() >= kFaceNameSize) throw std::runtime_error("font face name too long: " + face);
        w.text(face);
        w.zeros(kFaceNameSize - face.size());
    }
    for (const auto& f : fonts) {
        if (f.face >= faces.size()) throw std::runtime_error("font descriptor names a missing face");
        w.u8(f.attributes);
        w.u8(f.half_points);
        w.u8(f.family);
        w.u16(f.face);
        // The colour is 0x00BBGGRR, so the low byte is red; 0x800000 writes 00 00 80.
        w.u8(f.color & 0xFF);  // foreground red, green, blue
        w.u8((f.color >> 8) & 0xFF);
        w.u8((f.color >> 16) & 0xFF);
        w.u8(0xFF);  // background: white
        w.u8(0xFF);
        w.u8(0xFF);
    }
    return w.take();
}

}  // namespace helpgen
