// platform-free
#include "tolvane/launchlist/data_file_extension.h"

#include <utility>

#include "tolvane/launchlist/byte_reader.h"
#include "tolvane/launchlist/byte_writer.h"
#include "tolvane/launchlist/crc32.h"
#include "tolvane/launchlist/utf8.h"

namespace tolvane::launchlist {
namespace {

// The block: magic "TVEX", block version, row count, the list's first delay, one row per
// record (three texts, each a 32-bit length and UTF-8, then the options), and the CRC-32 of
// everything before it. Version 2 adds to each row's options a byte that says whether a window
// place follows, and the place; a list without places is written as version 1, so that its
// bytes stay what they were before places.
constexpr std::string_view kBlockMagic = "TVEX";
constexpr uint16_t kBlockVersion = 1;
constexpr uint16_t kPlacesBlockVersion = 2;
constexpr size_t kBlockHeaderSize = 10;
constexpr size_t kTextLengthSize = 4;
constexpr size_t kOptionsSize = 7;
constexpr size_t kChecksumSize = 4;
// UTF-8 takes at most three bytes for each UTF-16 unit.
constexpr size_t kMaxTextBytes = 3 * kMaxTextUnits;
constexpr uint8_t kRunAsAdministratorFlag = 0x01;
// A place after its monitor's name: the monitor's and the window's rectangles, the limit.
constexpr size_t kPlaceRectsSize = 8 * 4 + 2;

bool UsesPlaces(const std::vector<LaunchEntry>& entries) {
    for (const LaunchEntry& entry : entries)
        if (entry.Options.Place) return true;
    return false;
}

void AppendRect(std::string& out, const ScreenRect& rect) {
    for (int32_t value : {rect.left, rect.top, rect.right, rect.bottom}) AppendU32(out, static_cast<uint32_t>(value));
}

bool ReadRect(ByteReader& in, ScreenRect& rect) {
    for (int32_t* value : {&rect.left, &rect.top, &rect.right, &rect.bottom}) {
        uint32_t bits = 0;
        if (!in.U32(bits)) return false;
        *value = static_cast<int32_t>(bits);
    }
    return true;
}

void AppendOptions(std::string& out, const EntryOptions& options) {
    AppendU16(out, options.DelaySeconds);
    out.push_back(static_cast<char>(options.Wait));
    AppendU16(out, options.WaitLimitSeconds);
    out.push_back(static_cast<char>(options.RunAsAdministrator ? kRunAsAdministratorFlag : 0));
    out.push_back(static_cast<char>(options.IfAlreadyRunning));
}

// A row's options from their kOptionsSize bytes; nullopt for a flag or a value out of range.
std::optional<EntryOptions> DecodeOptions(std::string_view bytes) {
    ByteReader in(bytes);
    EntryOptions options;
    uint8_t wait = 0;
    uint8_t flags = 0;
    uint8_t ifRunning = 0;
    if (!(in.U16(options.DelaySeconds) && in.U8(wait) && in.U16(options.WaitLimitSeconds) && in.U8(flags) &&
          in.U8(ifRunning)))
        return std::nullopt;
    options.Wait = static_cast<WaitMode>(wait);
    options.RunAsAdministrator = (flags & kRunAsAdministratorFlag) != 0;
    options.IfAlreadyRunning = static_cast<IfRunning>(ifRunning);
    if ((flags & ~kRunAsAdministratorFlag) != 0 || !OptionsInRange(options)) return std::nullopt;
    return options;
}

// A row's three texts from their UTF-8; false for bytes that are no UTF-8 or a text too long.
bool DecodeTexts(const std::string_view (&utf8)[3], std::wstring (&texts)[3]) {
    for (int i = 0; i < 3; ++i) {
        std::optional<std::wstring> text = FromUtf8(utf8[i]);
        if (!text || text->size() > kMaxTextUnits) return false;
        texts[i] = std::move(*text);
    }
    return true;
}

// The block's exact size, so that it is appended without the text moving again.
size_t BlockSize(const std::vector<LaunchEntry>& entries, bool places) {
    size_t size = kBlockHeaderSize + kChecksumSize;
    for (const LaunchEntry& entry : entries) {
        size += 3 * kTextLengthSize + kOptionsSize;
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument})
            size += Utf8Size(*field);
        if (places) size += 1;
        if (entry.Options.Place) size += kTextLengthSize + Utf8Size(entry.Options.Place->Monitor) + kPlaceRectsSize;
    }
    return size;
}

// The text's length goes before it; it is known once the text is written.
void AppendText(std::string& out, const std::wstring& text) {
    const size_t length = out.size();
    AppendU32(out, 0);
    AppendUtf8(out, text);
    StoreU32(out, length, static_cast<uint32_t>(out.size() - length - kTextLengthSize));
}

// Version 2: whether the row has a place, and the place.
void AppendPlace(std::string& out, const std::optional<WindowPlace>& place) {
    out.push_back(static_cast<char>(place ? 1 : 0));
    if (!place) return;
    AppendText(out, place->Monitor);
    AppendRect(out, place->MonitorRect);
    AppendRect(out, place->Window);
    AppendU16(out, place->LimitSeconds);
}

}  // namespace

void AppendExtension(std::string& out, const std::vector<LaunchEntry>& entries, uint16_t firstDelaySeconds) {
    const size_t start = out.size();
    const bool places = UsesPlaces(entries);
    out.reserve(start + BlockSize(entries, places));
    out.append(kBlockMagic);
    AppendU16(out, places ? kPlacesBlockVersion : kBlockVersion);
    AppendU16(out, static_cast<uint16_t>(entries.size()));
    AppendU16(out, firstDelaySeconds);
    for (const LaunchEntry& entry : entries) {
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument})
            AppendText(out, *field);
        AppendOptions(out, entry.Options);
        if (places) AppendPlace(out, entry.Options.Place);
    }
    AppendU32(out, Crc32(0, std::string_view(out).substr(start)));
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

// Each Read* reads one item from a reader that starts at it, and adds what it took to the
// checksum where the checksum covers it.
ExtensionDecoder::Step ExtensionDecoder::ReadHeader(ByteReader& in) {
    std::string_view magic;
    uint16_t version = 0;
    uint16_t count = 0;
    uint16_t firstDelaySeconds = 0;
    if (!(in.Bytes(kBlockMagic.size(), magic) && in.U16(version) && in.U16(count) && in.U16(firstDelaySeconds)))
        return Step::More;
    if (magic != kBlockMagic || (version != kBlockVersion && version != kPlacesBlockVersion) || count != count_ ||
        firstDelaySeconds > kMaxDelaySeconds)
        return Step::Damaged;
    places_ = version == kPlacesBlockVersion;
    block_.firstDelaySeconds = firstDelaySeconds;
    block_.rows.reserve(count_);
    crc_ = Crc32(crc_, in.Taken());
    stage_ = count_ == 0 ? Stage::Checksum : Stage::Rows;
    return Step::Read;
}

ExtensionDecoder::Step ExtensionDecoder::ReadRow(ByteReader& in) {
    // The lengths first: the texts are converted only once the whole row is there.
    std::string_view utf8[3];
    for (std::string_view& text : utf8) {
        uint32_t length = 0;
        if (!in.U32(length)) return Step::More;
        if (length > kMaxTextBytes) return Step::Damaged;
        if (!in.Bytes(length, text)) return Step::More;
    }
    std::string_view optionBytes;
    if (!in.Bytes(kOptionsSize, optionBytes)) return Step::More;
    std::optional<EntryOptions> options = DecodeOptions(optionBytes);
    if (!options) return Step::Damaged;
    if (places_) {
        const Step place = ReadPlace(in, options->Place);
        if (place != Step::Read) return place;
    }
    Extension::Row row;
    if (!DecodeTexts(utf8, row.texts)) return Step::Damaged;
    row.options = std::move(*options);
    crc_ = Crc32(crc_, in.Taken());
    block_.rows.push_back(std::move(row));
    if (block_.rows.size() == count_) stage_ = Stage::Checksum;
    return Step::Read;
}

ExtensionDecoder::Step ExtensionDecoder::ReadPlace(ByteReader& in, std::optional<WindowPlace>& place) {
    uint8_t has = 0;
    if (!in.U8(has)) return Step::More;
    if (has > 1) return Step::Damaged;
    if (has == 0) return Step::Read;
    uint32_t length = 0;
    if (!in.U32(length)) return Step::More;
    if (length > 3 * kMaxMonitorNameUnits) return Step::Damaged;
    std::string_view name;
    WindowPlace read;
    if (!(in.Bytes(length, name) && ReadRect(in, read.MonitorRect) && ReadRect(in, read.Window) &&
          in.U16(read.LimitSeconds)))
        return Step::More;
    std::optional<std::wstring> monitor = FromUtf8(name);
    if (!monitor) return Step::Damaged;
    read.Monitor = std::move(*monitor);
    if (!PlaceInRange(read)) return Step::Damaged;
    place = std::move(read);
    return Step::Read;
}

ExtensionDecoder::Step ExtensionDecoder::ReadChecksum(ByteReader& in) {
    uint32_t crc = 0;
    if (!in.U32(crc)) return Step::More;
    if (crc != crc_) return Step::Damaged;
    stage_ = Stage::End;
    return Step::Read;
}

ExtensionDecoder::Step ExtensionDecoder::ReadItem(ByteReader& in) {
    switch (stage_) {
    case Stage::Header:
        return ReadHeader(in);
    case Stage::Rows:
        return ReadRow(in);
    case Stage::Checksum:
        return ReadChecksum(in);
    case Stage::End:
        // Nothing follows the block.
        return in.Left() == 0 ? Step::More : Step::Damaged;
    case Stage::Damaged:
        break;
    }
    return Step::Damaged;
}

bool ExtensionDecoder::Feed(std::string_view piece) {
    if (stage_ == Stage::Damaged) return false;
    if (piece.empty()) return true;
    const bool held = !pending_.empty();
    if (held) pending_.append(piece);
    std::string_view bytes = held ? std::string_view(pending_) : piece;
    for (;;) {
        ByteReader item(bytes);  // an item is taken whole or not at all
        const Step step = ReadItem(item);
        if (step == Step::Damaged) return Fail();
        if (step == Step::More) break;
        bytes.remove_prefix(item.Offset());
    }
    // The start of an item waits for the piece that completes it.
    if (held)
        pending_.erase(0, pending_.size() - bytes.size());
    else
        pending_.assign(bytes);
    return true;
}

std::optional<Extension> ExtensionDecoder::Finish() {
    if (stage_ != Stage::End) return std::nullopt;
    return std::move(block_);
}

}  // namespace tolvane::launchlist
