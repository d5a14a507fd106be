// platform-free
#include "tolvane/launchlist/data_file_codec.h"

#include <algorithm>
#include <array>
#include <utility>

#include "tolvane/launchlist/utf8.h"

namespace tolvane::launchlist {
namespace {

constexpr char kMagic[] = {'T', 'V'};

void PutInt16(std::string& out, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutUint32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t GetUint32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    return value;
}

uint16_t GetUint16(std::string_view bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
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

// The extension block: magic "TVEX", block version 1, row count, the list's first delay, one
// row per record, and the CRC-32 of everything before it.
constexpr char kBlockMagic[] = {'T', 'V', 'E', 'X'};
constexpr uint16_t kBlockVersion = 1;
constexpr size_t kBlockHeaderSize = 10;
constexpr size_t kTextLengthSize = 4;
constexpr size_t kOptionsSize = 7;
constexpr size_t kChecksumSize = 4;
// UTF-8 takes at most three bytes for each UTF-16 unit.
constexpr size_t kMaxTextBytes = 3 * kMaxTextUnits;
constexpr uint8_t kRunAsAdministratorFlag = 0x01;

uint32_t Crc32(uint32_t crc, std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutUint16(std::string& out, uint16_t value) { PutInt16(out, static_cast<int16_t>(value)); }

void AppendOptions(std::string& out, const EntryOptions& options) {
    PutUint16(out, options.DelaySeconds);
    out.push_back(static_cast<char>(options.Wait));
    PutUint16(out, options.WaitLimitSeconds);
    out.push_back(static_cast<char>(options.RunAsAdministrator ? kRunAsAdministratorFlag : 0));
    out.push_back(static_cast<char>(options.IfAlreadyRunning));
}

std::optional<EntryOptions> ReadOptions(std::string_view bytes) {
    EntryOptions options;
    options.DelaySeconds = GetUint16(bytes, 0);
    options.Wait = static_cast<WaitMode>(static_cast<uint8_t>(bytes[2]));
    options.WaitLimitSeconds = GetUint16(bytes, 3);
    const auto flags = static_cast<uint8_t>(bytes[5]);
    options.RunAsAdministrator = (flags & kRunAsAdministratorFlag) != 0;
    options.IfAlreadyRunning = static_cast<IfRunning>(static_cast<uint8_t>(bytes[6]));
    if ((flags & ~kRunAsAdministratorFlag) != 0 || !OptionsInRange(options)) return std::nullopt;
    return options;
}

// The block's exact size, so that it is appended without the text moving again.
size_t BlockSize(const std::vector<LaunchEntry>& entries) {
    size_t size = kBlockHeaderSize + kChecksumSize;
    for (const LaunchEntry& entry : entries) {
        size += 3 * kTextLengthSize + kOptionsSize;
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument})
            size += Utf8Size(*field);
    }
    return size;
}

void AppendExtension(std::string& out, const std::vector<LaunchEntry>& entries, uint16_t firstDelaySeconds) {
    const size_t start = out.size();
    out.reserve(start + BlockSize(entries));
    out.append(kBlockMagic, sizeof kBlockMagic);
    PutUint16(out, kBlockVersion);
    PutInt16(out, static_cast<int16_t>(entries.size()));
    PutUint16(out, firstDelaySeconds);
    for (const LaunchEntry& entry : entries) {
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            const size_t length = out.size();
            PutUint32(out, 0);
            AppendUtf8(out, *field);
            const auto bytes = static_cast<uint32_t>(out.size() - length - kTextLengthSize);
            for (size_t i = 0; i < kTextLengthSize; ++i) out[length + i] = static_cast<char>((bytes >> (8 * i)) & 0xFF);
        }
        AppendOptions(out, entry.Options);
    }
    PutUint32(out, Crc32(0, std::string_view(out).substr(start)));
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
            if (!fromAnsi_) {
                // The texts come from elsewhere; bytes that might have to be kept are checked
                // against them there.
                if (convertsBack_ && !IsPlainAscii(text)) entry.Kept.push_back({index, {}, std::string(text)});
                ++index;
                continue;
            }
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

Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi,
                       uint16_t firstDelaySeconds) {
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
    bool extended = firstDelaySeconds != 0;
    for (size_t row = 0; row < entries.size(); ++row) {
        const LaunchEntry& entry = entries[row];
        extended = extended || entry.Options.HaveEffect();
        uint8_t index = 0;
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            if (field->size() > kMaxTextUnits) return {EncodeProblem::FieldTooLong, {}, row, index};
            std::optional<std::string> ansi = FieldAnsi(entry, index, *field, toAnsi);
            if (!ansi || ansi->size() > kMaxFieldBytes) {
                extended = true;
                ansi = BestAnsi(*field, toAnsi);
            }
            out.push_back(static_cast<char>(ansi->size()));
            out.append(*ansi);
            ++index;
        }
        out.push_back(static_cast<char>(entry.WindowState));
        out.push_back(static_cast<char>(entry.PracState));
    }
    if (extended) {
        out[2] = static_cast<char>(kExtendedFormatVersion & 0xFF);
        out[3] = static_cast<char>(kExtendedFormatVersion >> 8);
        AppendExtension(out, entries, firstDelaySeconds);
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
    rest_ = {};
    if (Done()) {
        rest_ = piece;
        return false;
    }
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

ExtensionDecoder::ExtensionDecoder(int16_t count) : count_(count < 0 ? 0 : static_cast<size_t>(count)) {
    // A negative count has no block that agrees with it.
    if (count < 0) stage_ = Stage::Damaged;
}

bool ExtensionDecoder::Fail() {
    stage_ = Stage::Damaged;
    pending_.clear();
    block_ = {};
    return false;
}

bool ExtensionDecoder::ParseHeader(std::string_view& bytes) {
    if (bytes.size() < kBlockHeaderSize) return false;
    if (!std::equal(std::begin(kBlockMagic), std::end(kBlockMagic), bytes.begin()) ||
        GetUint16(bytes, 4) != kBlockVersion || GetInt16(bytes, 6) != static_cast<int16_t>(count_) ||
        GetUint16(bytes, 8) > kMaxDelaySeconds)
        return Fail();
    block_.firstDelaySeconds = GetUint16(bytes, 8);
    block_.rows.reserve(count_);
    crc_ = Crc32(crc_, bytes.substr(0, kBlockHeaderSize));
    bytes.remove_prefix(kBlockHeaderSize);
    stage_ = count_ == 0 ? Stage::Checksum : Stage::Rows;
    return true;
}

bool ExtensionDecoder::ParseRow(std::string_view& bytes) {
    // The lengths first: the texts are converted only once the whole row is there.
    size_t at = 0;
    size_t lengths[3];
    for (size_t& length : lengths) {
        if (bytes.size() - at < kTextLengthSize) return false;
        length = GetUint32(bytes, at);
        if (length > kMaxTextBytes) return Fail();
        at += kTextLengthSize;
        if (bytes.size() - at < length) return false;
        at += length;
    }
    if (bytes.size() - at < kOptionsSize) return false;
    const std::optional<EntryOptions> options = ReadOptions(bytes.substr(at, kOptionsSize));
    if (!options) return Fail();
    Extension::Row row;
    row.options = *options;
    size_t text = 0;
    for (int i = 0; i < 3; ++i) {
        std::optional<std::wstring> decoded = FromUtf8(bytes.substr(text + kTextLengthSize, lengths[i]));
        if (!decoded || decoded->size() > kMaxTextUnits) return Fail();
        row.texts[i] = std::move(*decoded);
        text += kTextLengthSize + lengths[i];
    }
    at += kOptionsSize;
    crc_ = Crc32(crc_, bytes.substr(0, at));
    bytes.remove_prefix(at);
    block_.rows.push_back(std::move(row));
    if (block_.rows.size() == count_) stage_ = Stage::Checksum;
    return true;
}

bool ExtensionDecoder::Feed(std::string_view piece) {
    if (stage_ == Stage::Damaged) return false;
    if (piece.empty()) return true;
    const bool held = !pending_.empty();
    if (held) pending_.append(piece);
    std::string_view bytes = held ? std::string_view(pending_) : piece;
    const size_t size = bytes.size();
    for (bool progressed = true; progressed && stage_ != Stage::Damaged;) {
        switch (stage_) {
        case Stage::Header:
            progressed = ParseHeader(bytes);
            break;
        case Stage::Rows:
            progressed = ParseRow(bytes);
            break;
        case Stage::Checksum:
            progressed = bytes.size() >= kChecksumSize;
            if (progressed && GetUint32(bytes, 0) != crc_) return Fail();
            if (progressed) {
                bytes.remove_prefix(kChecksumSize);
                stage_ = Stage::End;
            }
            break;
        case Stage::End:
            // Nothing follows the block.
            if (!bytes.empty()) return Fail();
            progressed = false;
            break;
        case Stage::Damaged:
            return false;
        }
    }
    if (stage_ == Stage::Damaged) return false;
    if (held)
        pending_.erase(0, size - bytes.size());
    else
        pending_.assign(bytes);
    return true;
}

std::optional<Extension> ExtensionDecoder::Finish() {
    if (stage_ != Stage::End) return std::nullopt;
    return std::move(block_);
}

namespace {

bool Extended(const Header& header) { return header.version == kExtendedFormatVersion; }

}  // namespace

// Version 110 takes its texts from the block: the records' texts are not converted, which would
// only put a second copy of every text in fresh memory (most of a large read's cost).
DataFileDecoder::DataFileDecoder(const Header& header, size_t bytesAfterHeader, FromAnsi fromAnsi,
                                 ConvertsBack convertsBack)
    : records_(header.count, bytesAfterHeader, Extended(header) ? FromAnsi() : fromAnsi, convertsBack),
      fromAnsi_(std::move(fromAnsi)),
      convertsBack_(std::move(convertsBack)) {
    if (Extended(header)) extension_.emplace(header.count);
}

// A record's bytes are kept where they are another byte form of the block's text (kept from an
// older file when the list was saved): what the text would convert to would change them.
void DataFileDecoder::KeepRecordBytes(LaunchEntry& entry) const {
    std::vector<FieldBytes> candidates = std::move(entry.Kept);
    entry.Kept.clear();
    const std::wstring* texts[] = {&entry.PracPath, &entry.WorkingFolder, &entry.Argument};
    for (FieldBytes& candidate : candidates) {
        const std::wstring& text = *texts[candidate.field];
        if (convertsBack_(text, candidate.bytes) || !fromAnsi_ || fromAnsi_(candidate.bytes) != text) continue;
        candidate.text = text;
        entry.Kept.push_back(std::move(candidate));
    }
}

bool DataFileDecoder::Feed(std::string_view piece) {
    if (!recordsDone_) {
        if (records_.Feed(piece)) return true;
        recordsDone_ = true;
        piece = records_.Rest();
    }
    return extension_ && extension_->Feed(piece);
}

DecodedFile DataFileDecoder::Finish() {
    DecodedFile file;
    file.entries = records_.Take();
    if (!extension_) return file;
    std::optional<Extension> block = recordsDone_ ? extension_->Finish() : std::nullopt;
    if (!block || block->rows.size() != file.entries.size()) {
        file.extensionDamaged = true;
        file.entries.clear();  // without texts: the caller reads the records again
        return file;
    }
    file.firstDelaySeconds = block->firstDelaySeconds;
    for (size_t i = 0; i < file.entries.size(); ++i) {
        LaunchEntry& entry = file.entries[i];
        Extension::Row& row = block->rows[i];
        entry.PracPath = std::move(row.texts[0]);
        entry.WorkingFolder = std::move(row.texts[1]);
        entry.Argument = std::move(row.texts[2]);
        entry.Options = row.options;
        if (!entry.Kept.empty()) KeepRecordBytes(entry);
    }
    return file;
}

DecodedFile DecodeDataFile(std::string_view bytes, const FromAnsi& fromAnsi, const ConvertsBack& convertsBack) {
    const Header header = DecodeHeader(bytes);
    if (!header.isDataFile) return {};
    const std::string_view rest = bytes.size() > kHeaderSize ? bytes.substr(kHeaderSize) : std::string_view();
    DataFileDecoder decoder(header, rest.size(), fromAnsi, convertsBack);
    decoder.Feed(rest);
    DecodedFile file = decoder.Finish();
    if (file.extensionDamaged) file.entries = DecodeRecords(bytes, header.count, fromAnsi, convertsBack);
    return file;
}

}  // namespace tolvane::launchlist
