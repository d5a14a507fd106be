// platform-free
#include "tolvane/launchlist/data_file_codec.h"

#include <algorithm>
#include <utility>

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

// Reads forward through the records of some bytes; every read checks that the bytes are there,
// and a record they do not hold whole moves nothing.
class RecordReader {
public:
    RecordReader(std::string_view bytes, const FromAnsi& fromAnsi, const ConvertsBack& convertsBack)
        : bytes_(bytes), fromAnsi_(fromAnsi), convertsBack_(convertsBack) {}

    std::optional<LaunchEntry> Next() {
        std::string_view texts[3];
        size_t at = offset_;
        for (std::string_view& text : texts) {
            if (at >= bytes_.size()) return std::nullopt;
            const size_t length = static_cast<uint8_t>(bytes_[at++]);
            if (bytes_.size() - at < length) return std::nullopt;
            text = bytes_.substr(at, length);
            at += length;
        }
        if (bytes_.size() - at < 2) return std::nullopt;
        LaunchEntry entry;
        uint8_t index = 0;
        for (std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            const std::string_view text = texts[index];
            *field = fromAnsi_(text);
            if (convertsBack_ && !IsPlainAscii(text) && !convertsBack_(*field, text))
                entry.Kept.push_back({index, *field, std::string(text)});
            ++index;
        }
        entry.WindowState = static_cast<uint8_t>(bytes_[at++]);
        entry.PracState = static_cast<uint8_t>(bytes_[at++]);
        offset_ = at;
        return entry;
    }
    size_t Offset() const { return offset_; }

private:
    std::string_view bytes_;
    const FromAnsi& fromAnsi_;
    const ConvertsBack& convertsBack_;
    size_t offset_ = 0;
};

}  // namespace

Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi) {
    if (!templateOnly && entries.size() > kMaxRows) return {EncodeProblem::TooManyRows, {}, entries.size(), 0};
    std::string out;
    // The most the rows can take: only what is written is touched, and the text never moves.
    out.reserve(kHeaderSize + (templateOnly ? 0 : entries.size() * kMaxRecordSize));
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

RecordDecoder::RecordDecoder(int16_t count, size_t bytesAfterHeader, FromAnsi fromAnsi, ConvertsBack convertsBack)
    : count_(count > 0 ? static_cast<size_t>(count) : 0),
      fromAnsi_(std::move(fromAnsi)),
      convertsBack_(std::move(convertsBack)) {
    // Each record takes at least five bytes.
    entries_.reserve(std::min(count_, bytesAfterHeader / 5));
}

bool RecordDecoder::Feed(std::string_view piece) {
    if (Done()) return false;
    if (!cut_.empty()) {
        // The cut record and the start of this piece; a record is never longer than that.
        const size_t before = cut_.size();
        cut_.append(piece.substr(0, std::min(piece.size(), kMaxRecordSize - before)));
        RecordReader reader(cut_, fromAnsi_, convertsBack_);
        std::optional<LaunchEntry> entry = reader.Next();
        if (!entry) return true;  // the piece was too short to complete it: all of it waits
        piece.remove_prefix(reader.Offset() - before);
        cut_.clear();
        entries_.push_back(std::move(*entry));
    }
    RecordReader reader(piece, fromAnsi_, convertsBack_);
    while (!Done()) {
        std::optional<LaunchEntry> entry = reader.Next();
        if (!entry) {
            cut_.assign(piece.substr(reader.Offset()));
            return true;
        }
        entries_.push_back(std::move(*entry));
    }
    return false;
}

std::vector<LaunchEntry> DecodeRecords(std::string_view bytes, int16_t count, const FromAnsi& fromAnsi,
                                       const ConvertsBack& convertsBack) {
    if (bytes.size() <= kHeaderSize) return {};
    RecordDecoder decoder(count, bytes.size() - kHeaderSize, fromAnsi, convertsBack);
    decoder.Feed(bytes.substr(kHeaderSize));
    return decoder.Take();
}

}  // namespace tolvane::launchlist
