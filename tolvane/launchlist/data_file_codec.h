// platform-free
#pragma once
// The data file's bytes: the header and one record per row (data_file_records.h). A list those
// records cannot hold (a text the code page has no form for, a text over 255 bytes, start
// options) is written as version 110: the same records, each text in its best ANSI form, then an
// extension block with every text whole in UTF-8 and the options (data_file_extension.h). A
// reader of version 100 asks about the newer version and reads the records; it never reads past
// them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tolvane/launchlist/data_file_extension.h"
#include "tolvane/launchlist/data_file_records.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::launchlist {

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

}  // namespace tolvane::launchlist
