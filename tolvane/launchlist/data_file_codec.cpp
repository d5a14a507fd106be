// platform-free
#include "tolvane/launchlist/data_file_codec.h"

#include <algorithm>

namespace tolvane::launchlist {
namespace {

constexpr char kMagic[] = {'T', 'V'};

void PutInt16(std::string& out, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

int16_t GetInt16(std::string_view bytes, size_t offset) {
    if (bytes.size() < offset + 2) return 0;
    const auto lo = static_cast<uint8_t>(bytes[offset]);
    const auto hi = static_cast<uint8_t>(bytes[offset + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

// Every ANSI code page maps these bytes one to one, so only other fields need the check.
bool IsPlainAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b != 0 && b < 0x80;
    });
}

// The bytes a field is written as: those it was read from while it holds their text.
std::optional<std::string> FieldAnsi(const LaunchEntry& entry, uint8_t index, const std::wstring& text,
                                     const ToAnsi& toAnsi) {
    for (const FieldBytes& kept : entry.Kept)
        if (kept.field == index && kept.text == text) return kept.bytes;
    return toAnsi(text);
}

// Reads forward through the records; every read checks that the bytes are there.
class RecordReader {
public:
    RecordReader(std::string_view bytes, const FromAnsi& fromAnsi, const ToAnsi& toAnsi)
        : bytes_(bytes), fromAnsi_(fromAnsi), toAnsi_(toAnsi), offset_(kHeaderSize) {}

    std::optional<LaunchEntry> Next() {
        LaunchEntry entry;
        uint8_t index = 0;
        for (std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            std::optional<std::string_view> text = Text();
            if (!text) return std::nullopt;
            *field = fromAnsi_(*text);
            if (toAnsi_ && !IsPlainAscii(*text)) {
                const std::optional<std::string> back = toAnsi_(*field);
                if (!back || *back != *text) entry.Kept.push_back({index, *field, std::string(*text)});
            }
            ++index;
        }
        if (Remaining() < 2) return std::nullopt;
        entry.WindowState = Byte();
        entry.PracState = Byte();
        return entry;
    }

private:
    size_t Remaining() const { return bytes_.size() - offset_; }
    uint8_t Byte() { return static_cast<uint8_t>(bytes_[offset_++]); }
    std::optional<std::string_view> Text() {
        if (Remaining() < 1) return std::nullopt;
        const size_t length = Byte();
        if (Remaining() < length) return std::nullopt;
        std::string_view text = bytes_.substr(offset_, length);
        offset_ += length;
        return text;
    }

    std::string_view bytes_;
    const FromAnsi& fromAnsi_;
    const ToAnsi& toAnsi_;
    size_t offset_;
};

}  // namespace

Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi) {
    if (!templateOnly && entries.size() > kMaxRows) return {EncodeProblem::TooManyRows, {}, entries.size(), 0};
    std::string out;
    // The most the rows can take: only what is written is touched, and the text never moves.
    out.reserve(kHeaderSize + (templateOnly ? 0 : entries.size() * (3 * (1 + kMaxFieldBytes) + 2)));
    out.append(kMagic, sizeof kMagic);
    PutInt16(out, kFormatVersion);
    if (templateOnly) {
        PutInt16(out, 0);
        return {EncodeProblem::None, std::move(out)};
    }
    PutInt16(out, static_cast<int16_t>(entries.size()));
    for (size_t row = 0; row < entries.size(); ++row) {
        const LaunchEntry& entry = entries[row];
        uint8_t index = 0;
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            std::optional<std::string> ansi = FieldAnsi(entry, index, *field, toAnsi);
            if (!ansi) return {EncodeProblem::Unrepresentable, {}, row, index};
            if (ansi->size() > kMaxFieldBytes) return {EncodeProblem::FieldTooLong, {}, row, index};
            out.push_back(static_cast<char>(ansi->size()));
            out.append(*ansi);
            ++index;
        }
        out.push_back(static_cast<char>(entry.WindowState));
        out.push_back(static_cast<char>(entry.PracState));
    }
    return {EncodeProblem::None, std::move(out)};
}

Header DecodeHeader(std::string_view bytes) {
    Header header;
    header.isDataFile = bytes.size() >= 2 && bytes[0] == kMagic[0] && bytes[1] == kMagic[1];
    header.version = GetInt16(bytes, 2);
    header.count = GetInt16(bytes, 4);
    return header;
}

std::vector<LaunchEntry> DecodeRecords(std::string_view bytes, int16_t count, const FromAnsi& fromAnsi,
                                       const ToAnsi& toAnsi) {
    std::vector<LaunchEntry> entries;
    if (count <= 0 || bytes.size() <= kHeaderSize) return entries;
    // Each record takes at least five bytes, which bounds what a lying count can reserve.
    entries.reserve(std::min<size_t>(static_cast<size_t>(count), (bytes.size() - kHeaderSize) / 5));
    RecordReader reader(bytes, fromAnsi, toAnsi);
    for (int16_t i = 0; i < count; ++i) {
        std::optional<LaunchEntry> entry = reader.Next();
        if (!entry) break;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace tolvane::launchlist
