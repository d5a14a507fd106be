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

// Reads forward through the records; every read checks that the bytes are there.
class RecordReader {
public:
    RecordReader(std::string_view bytes, const FromAnsi& fromAnsi)
        : bytes_(bytes), fromAnsi_(fromAnsi), offset_(kHeaderSize) {}

    std::optional<LaunchEntry> Next() {
        LaunchEntry entry;
        for (std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            std::optional<std::string_view> text = Text();
            if (!text) return std::nullopt;
            *field = fromAnsi_(*text);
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
    size_t offset_;
};

}  // namespace

Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi) {
    if (!templateOnly && entries.size() > kMaxRows) return {EncodeProblem::TooManyRows, {}};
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
    for (const LaunchEntry& entry : entries) {
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            std::optional<std::string> ansi = toAnsi(*field);
            if (!ansi) return {EncodeProblem::Unrepresentable, {}};
            if (ansi->size() > kMaxFieldBytes) return {EncodeProblem::FieldTooLong, {}};
            out.push_back(static_cast<char>(ansi->size()));
            out.append(*ansi);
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

std::vector<LaunchEntry> DecodeRecords(std::string_view bytes, int16_t count, const FromAnsi& fromAnsi) {
    std::vector<LaunchEntry> entries;
    if (count <= 0 || bytes.size() <= kHeaderSize) return entries;
    // Each record takes at least five bytes, which bounds what a lying count can reserve.
    entries.reserve(std::min<size_t>(static_cast<size_t>(count), (bytes.size() - kHeaderSize) / 5));
    RecordReader reader(bytes, fromAnsi);
    for (int16_t i = 0; i < count; ++i) {
        std::optional<LaunchEntry> entry = reader.Next();
        if (!entry) break;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace tolvane::launchlist
