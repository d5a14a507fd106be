// platform-free
#include "tolvane/launchlist/data_file_codec.h"

#include <utility>

namespace tolvane::launchlist {
namespace {

// The first text over the longest a file can hold: no bytes are written for such a list.
std::optional<Encoded> FieldTooLong(const std::vector<LaunchEntry>& entries) {
    for (size_t row = 0; row < entries.size(); ++row) {
        const LaunchEntry& entry = entries[row];
        int index = 0;
        for (const std::wstring* field : {&entry.PracPath, &entry.WorkingFolder, &entry.Argument}) {
            if (field->size() > kMaxTextUnits) return Encoded{EncodeProblem::FieldTooLong, {}, row, index};
            ++index;
        }
    }
    return std::nullopt;
}

bool Extended(const Header& header) { return header.version == kExtendedFormatVersion; }

}  // namespace

Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi,
                       uint16_t firstDelaySeconds) {
    std::string out;
    if (templateOnly) {
        out.reserve(kHeaderSize);
        AppendHeader(out, kFormatVersion, 0);
        return {EncodeProblem::None, std::move(out)};
    }
    if (entries.size() > kMaxRows) return {EncodeProblem::TooManyRows, {}, entries.size(), 0};
    if (std::optional<Encoded> problem = FieldTooLong(entries)) return std::move(*problem);
    // The most the rows can take: only what is written is touched, and the text never moves.
    out.reserve(kHeaderSize + entries.size() * kMaxRecordSize);
    AppendHeader(out, kFormatVersion, static_cast<int16_t>(entries.size()));
    bool extended = firstDelaySeconds != 0;
    for (const LaunchEntry& entry : entries) {
        const bool whole = AppendRecord(out, entry, toAnsi);
        extended = extended || !whole || entry.Options.HaveEffect();
    }
    if (extended) {
        SetVersion(out, kExtendedFormatVersion);
        AppendExtension(out, entries, firstDelaySeconds);
    }
    return {EncodeProblem::None, std::move(out)};
}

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
