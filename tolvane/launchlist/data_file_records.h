// platform-free
#pragma once
// The header and the records of a data file, the whole of version 100: "TV", the version and the
// row count (signed 16-bit, little-endian), then one record per row: three texts in the ANSI
// code page, each a length byte and its bytes, the window-state code and the run-state code.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::launchlist {

constexpr int16_t kFormatVersion = 100;
constexpr int16_t kExtendedFormatVersion = 110;
constexpr size_t kHeaderSize = 6;
constexpr size_t kMaxFieldBytes = 255;
// The longest record: three texts with their length bytes, and the two codes.
constexpr size_t kMaxRecordSize = 3 * (1 + kMaxFieldBytes) + 2;
// No data file can hold more than this; bytes beyond it are never read.
constexpr size_t kMaxDataFileSize = kHeaderSize + kMaxRows * kMaxRecordSize;

// Text to the ANSI code page; nullopt when a character has no form there.
using ToAnsi = std::function<std::optional<std::string>(std::wstring_view)>;
using FromAnsi = std::function<std::wstring(std::string_view)>;
// Whether the text converts to exactly these bytes in the ANSI code page.
using ConvertsBack = std::function<bool(std::wstring_view text, std::string_view bytes)>;

struct Header {
    bool isDataFile = false;  // the first two bytes are "TV"
    int16_t version = 0;      // header bytes the file lacks read as 0
    int16_t count = 0;
};
Header DecodeHeader(std::string_view bytes);
void AppendHeader(std::string& out, int16_t version, int16_t count);
// The version of a file whose header is written, once its rows have decided it.
void SetVersion(std::string& file, int16_t version);

// Appends the entry's record. False when a text did not fit whole (a character the code page has
// no form for, more than 255 bytes): its record holds the text's best ANSI form instead.
bool AppendRecord(std::string& out, const LaunchEntry& entry, const ToAnsi& toAnsi);

// The records of a file whose bytes after the header come in pieces, as a reader reads them:
// a record that a piece's end cuts is completed from the next piece. At most `count` records
// (none for count <= 0); a record the file ends inside is dropped with everything after it.
// Without fromAnsi the texts are left empty (version 110 takes them from its block). With
// convertsBack, a field whose text does not convert back to its bytes keeps them
// (LaunchEntry::Kept), so that encoding the rows again gives the bytes that were read.
class RecordDecoder {
public:
    // bytesAfterHeader bounds what a lying count can reserve.
    RecordDecoder(int16_t count, size_t bytesAfterHeader, FromAnsi fromAnsi, ConvertsBack convertsBack = {});
    // The next bytes of the file; false once every counted record is read.
    bool Feed(std::string_view piece);
    std::vector<LaunchEntry> Take() { return std::move(entries_); }
    // The bytes of the last piece after the last counted record, once every record is read.
    std::string_view Rest() const { return rest_; }

private:
    bool Done() const { return entries_.size() >= count_; }
    // The record the last piece's end cut, completed from the start of this piece, which loses
    // what it gave; false when the piece is too short for it.
    bool CompleteCut(std::string_view& piece);

    size_t count_;
    FromAnsi fromAnsi_;
    ConvertsBack convertsBack_;
    std::vector<LaunchEntry> entries_;
    std::string cut_;  // the start of a record that the last piece's end cut
    std::string_view rest_;
};

// The complete records of a whole file (header included), as RecordDecoder reads them.
std::vector<LaunchEntry> DecodeRecords(std::string_view bytes, int16_t count, const FromAnsi& fromAnsi,
                                       const ConvertsBack& convertsBack = {});

}  // namespace tolvane::launchlist
