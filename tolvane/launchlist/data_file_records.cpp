// platform-free
#include "tolvane/launchlist/data_file_records.h"

#include <algorithm>
#include <utility>

#include "tolvane/launchlist/byte_reader.h"
#include "tolvane/launchlist/byte_writer.h"

namespace tolvane::launchlist {
namespace {

constexpr std::string_view kMagic = "TV";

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

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A record's form of a text it cannot hold whole: each character's own bytes, "?" for one the
// code page has no form for, up to the last character that fits in 255 bytes.
std::string BestAnsi(std::wstring_view text, const ToAnsi& toAnsi) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t units =
            IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        const std::string character = toAnsi(text.substr(at, units)).value_or("?");
        if (out.size() + character.size() > kMaxFieldBytes) break;
        out += character;
        at += units;
    }
    return out;
}

// Reads forward through the records of some bytes; a record they do not hold whole moves nothing.
class RecordReader {
public:
    RecordReader(std::string_view bytes, const FromAnsi& fromAnsi, const ConvertsBack& convertsBack)
        : in_(bytes), fromAnsi_(fromAnsi), convertsBack_(convertsBack) {}

    std::optional<LaunchEntry> Next() {
        ByteReader in = in_;
        std::string_view texts[3];
        for (std::string_view& text : texts) {
            uint8_t length = 0;
            if (!in.U8(length) || !in.Bytes(length, text)) return std::nullopt;
        }
        LaunchEntry entry;
        if (!in.U8(entry.WindowState) || !in.U8(entry.PracState)) return std::nullopt;
        in_ = in;
        uint8_t index = 0;
        for (std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            ReadField(entry, index, *field, texts[index]);
            ++index;
        }
        return entry;
    }
    size_t Offset() const { return in_.Offset(); }

private:
    // A field's text, and its bytes where they have to be kept. Without fromAnsi the texts come
    // from elsewhere; bytes that might have to be kept are checked against them there.
    void ReadField(LaunchEntry& entry, uint8_t index, std::wstring& field, std::string_view bytes) const {
        const bool check = convertsBack_ && !IsPlainAscii(bytes);
        if (!fromAnsi_) {
            if (check) entry.Kept.push_back({index, {}, std::string(bytes)});
            return;
        }
        field = fromAnsi_(bytes);
        if (check && !convertsBack_(field, bytes)) entry.Kept.push_back({index, field, std::string(bytes)});
    }

    ByteReader in_;
    const FromAnsi& fromAnsi_;
    const ConvertsBack& convertsBack_;
};

}  // namespace

Header DecodeHeader(std::string_view bytes) {
    ByteReader in(bytes);
    std::string_view magic;
    uint16_t version = 0;
    uint16_t count = 0;
    // Header bytes the file lacks read as 0.
    if (in.Bytes(kMagic.size(), magic) && in.U16(version)) in.U16(count);
    return {magic == kMagic, static_cast<int16_t>(version), static_cast<int16_t>(count)};
}

void AppendHeader(std::string& out, int16_t version, int16_t count) {
    out.append(kMagic);
    AppendU16(out, static_cast<uint16_t>(version));
    AppendU16(out, static_cast<uint16_t>(count));
}

void SetVersion(std::string& file, int16_t version) { StoreU16(file, kMagic.size(), static_cast<uint16_t>(version)); }

bool AppendRecord(std::string& out, const LaunchEntry& entry, const ToAnsi& toAnsi) {
    bool whole = true;
    uint8_t index = 0;
    for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
        std::optional<std::string> ansi = FieldAnsi(entry, index++, *field, toAnsi);
        if (!ansi || ansi->size() > kMaxFieldBytes) {
            whole = false;
            ansi = BestAnsi(*field, toAnsi);
        }
        out.push_back(static_cast<char>(ansi->size()));
        out.append(*ansi);
    }
    out.push_back(static_cast<char>(entry.WindowState));
    out.push_back(static_cast<char>(entry.PracState));
    return whole;
}

RecordDecoder::RecordDecoder(int16_t count, size_t bytesAfterHeader, FromAnsi fromAnsi, ConvertsBack convertsBack)
    : count_(count > 0 ? static_cast<size_t>(count) : 0),
      fromAnsi_(std::move(fromAnsi)),
      convertsBack_(std::move(convertsBack)) {
    // Each record takes at least five bytes.
    entries_.reserve(std::min(count_, bytesAfterHeader / 5));
}

bool RecordDecoder::CompleteCut(std::string_view& piece) {
    // The cut record and the start of this piece; a record is never longer than that.
    const size_t before = cut_.size();
    cut_.append(piece.substr(0, std::min(piece.size(), kMaxRecordSize - before)));
    RecordReader reader(cut_, fromAnsi_, convertsBack_);
    std::optional<LaunchEntry> entry = reader.Next();
    if (!entry) return false;
    piece.remove_prefix(reader.Offset() - before);
    cut_.clear();
    entries_.push_back(std::move(*entry));
    return true;
}

bool RecordDecoder::Feed(std::string_view piece) {
    rest_ = {};
    if (Done()) {
        rest_ = piece;
        return false;
    }
    // A piece too short to complete the cut record waits with it, all of it.
    if (!cut_.empty() && !CompleteCut(piece)) return true;
    RecordReader reader(piece, fromAnsi_, convertsBack_);
    while (!Done()) {
        std::optional<LaunchEntry> entry = reader.Next();
        if (!entry) {
            cut_.assign(piece.substr(reader.Offset()));
            return true;
        }
        entries_.push_back(std::move(*entry));
    }
    rest_ = piece.substr(reader.Offset());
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
