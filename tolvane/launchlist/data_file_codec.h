// platform-free
#pragma once
// The data file's bytes: header "TV", version, row count (signed 16-bit, little-endian), then
// one record per row: three length-prefixed ANSI texts, the window-state and run-state codes.
// A list those records cannot hold (a text the code page has no form for, a text over 255
// bytes, start options) is written as version 110: the same records, each text in its best
// ANSI form, then an extension block with every text whole in UTF-8 and the options. A reader
// of version 100 asks about the newer version and reads the records; it never reads past them.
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
// The longest text of a version-110 file, in UTF-16 units: the system's path limit.
constexpr size_t kMaxTextUnits = 32767;

// Text to the ANSI code page; nullopt when a character has no form there.
using ToAnsi = std::function<std::optional<std::string>(std::wstring_view)>;
using FromAnsi = std::function<std::wstring(std::string_view)>;
// Whether the text converts to exactly these bytes in the ANSI code page.
using ConvertsBack = std::function<bool(std::wstring_view text, std::string_view bytes)>;

// FieldTooLong: a text over kMaxTextUnits. A text the code page cannot hold, or one over 255
// bytes, is no problem: the list is written as version 110.
enum class EncodeProblem { None, TooManyRows, FieldTooLong };

struct Encoded {
    EncodeProblem problem = EncodeProblem::None;
    std::string bytes;  // empty when there is a problem
    // Where the first problem is: the row's index and its field (0 PracPath, 1 WorkingFolder,
    // 2 Argument); the row count for TooManyRows.
    size_t row = 0;
    int field = 0;
};

// The whole file; with templateOnly the header of an empty list, whatever the entries. Version
// 100 byte for byte while the records hold everything; version 110 with its block otherwise.
Encoded EncodeDataFile(const std::vector<LaunchEntry>& entries, bool templateOnly, const ToAnsi& toAnsi,
                       uint16_t firstDelaySeconds = 0);

struct Header {
    bool isDataFile = false;  // the first two bytes are "TV"
    int16_t version = 0;      // header bytes the file lacks read as 0
    int16_t count = 0;
};
Header DecodeHeader(std::string_view bytes);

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

    size_t count_;
    FromAnsi fromAnsi_;
    ConvertsBack convertsBack_;
    std::vector<LaunchEntry> entries_;
    std::string cut_;  // the start of a record that the last piece's end cut
    std::string_view rest_;
};

// The extension block of a version-110 file, read in pieces after the records. Damage of any
// kind (a wrong magic or version, a count that does not agree, a length or value out of range,
// text that is no UTF-8, bytes missing or following, a checksum that differs) makes it Damaged.
struct Extension {
    uint16_t firstDelaySeconds = 0;
    struct Row {
        std::wstring texts[3];  // PracPath, WorkingFolder, Argument
        EntryOptions options;
    };
    std::vector<Row> rows;
};
class ExtensionDecoder {
public:
    explicit ExtensionDecoder(int16_t count);
    // False once the block is known damaged: nothing more is needed.
    bool Feed(std::string_view piece);
    // The block when it was whole; the file has ended.
    std::optional<Extension> Finish();

private:
    bool ParseHeader(std::string_view& bytes);
    bool ParseRow(std::string_view& bytes);
    bool Fail();

    enum class Stage { Header, Rows, Checksum, End, Damaged };
    Stage stage_ = Stage::Header;
    size_t count_;
    uint32_t crc_ = 0;
    Extension block_;
    std::string pending_;  // bytes of an item the pieces have not completed
};

// A whole file read as ReadDataFile reads it, after its header.
struct DecodedFile {
    std::vector<LaunchEntry> entries;
    uint16_t firstDelaySeconds = 0;
    // Version 110 whose block was damaged: the records' rows alone count (DecodeDataFile reads
    // them; DataFileDecoder leaves the entries empty for its caller to read them again).
    bool extensionDamaged = false;
};
// The records and, for version 110, the block; the texts and options come from a whole block
// (the records' texts are then not converted: only a record's bytes that are not plain ASCII
// are checked against the block's text, and kept where they are another form of it).
class DataFileDecoder {
public:
    DataFileDecoder(const Header& header, size_t bytesAfterHeader, FromAnsi fromAnsi, ConvertsBack convertsBack = {});
    // False once nothing more of the file is needed.
    bool Feed(std::string_view piece);
    DecodedFile Finish();

private:
    void KeepRecordBytes(LaunchEntry& entry) const;

    RecordDecoder records_;
    FromAnsi fromAnsi_;
    ConvertsBack convertsBack_;
    std::optional<ExtensionDecoder> extension_;
    bool recordsDone_ = false;
};
DecodedFile DecodeDataFile(std::string_view bytes, const FromAnsi& fromAnsi, const ConvertsBack& convertsBack = {});

// The complete records of a whole file (header included), as RecordDecoder reads them.
std::vector<LaunchEntry> DecodeRecords(std::string_view bytes, int16_t count, const FromAnsi& fromAnsi,
                                       const ConvertsBack& convertsBack = {});

}  // namespace tolvane::launchlist
