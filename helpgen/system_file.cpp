#include "helpgen/system_file.h"

namespace helpgen {
namespace {

void Record(ByteWriter& w, std::uint16_t type, const Bytes& data) {
    w.u16(type);
    w.u16(static_cast<std::uint32_t>(data.size()));
    w.bytes(data);
}

Bytes CString(const std::string& s) {
    ByteWriter w;
    w.cstr(s);
    return w.take();
}

}  // namespace

Bytes BuildSystemFile(const SystemInfo& info) {
    ByteWriter w;
    w.u16(kSystemMagic);
    w.u16(kSystemMinor);
    w.u16(1);  // major
    w.u32(info.build_time);
    w.u16(kSystemFlagsUncompressed);
    Record(w, kRecordTitle, CString(info.title));
    if (!info.copyright.empty()) Record(w, kRecordCopyright, CString(info.copyright));
    ByteWriter contents;
    contents.u32(info.contents_offset);
    // The contents record holds the 4-byte topic offset of the contents topic.
    Record(w, kRecordContents, contents.data());
    // Without it the engine draws the text as code page 1252.
    ByteWriter charset;
    // The character set value is written as a 16-bit field.
    charset.u16(kCharsetShiftJis);
    Record(w, kRecordCharset, charset.data());
    return w.take();
}

}  // namespace helpgen
