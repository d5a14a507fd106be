/*
 * Tests of the launch list codec over the test code page from test_ansi.h: EncodeDataFile writes a
 * six-byte header and length-prefixed records, DecodeHeader reads the header, and DecodeRecords,
 * or a RecordDecoder fed in pieces, turns the records back into LaunchEntry rows. The tests pin
 * exact bytes, the choice between the plain and extended format versions, refusal of oversize
 * input with the offending row and field, truncation that never yields a partial row, and bytes
 * kept per field when a read text would not convert back to them.
 */
#include <gtest/gtest.h>

#include "tests/native/test_ansi.h"
#include "tolvane/launchlist/data_file_codec.h"

using namespace tolvane::launchlist;

namespace {

using testansi::Bytes;

// The three-row file of the truncation tests.
std::vector<LaunchEntry> ThreeRows() {
    // The third row holds window and run codes 7 and 9, outside the named constants, so the round
    // trip shows unknown codes pass through unchanged.
    return {{L"C:\\A.EXE", L"C:\\", L"", kMaximised, kStop},
            {L"notepad.exe", L"", L"a b", kNormal, kRun},
            {L"x", L"y", L"z", 7, 9}};
}

}  // namespace

TEST(DataFileCodec, WorkedExampleBothWays) {
    const std::string file = Bytes({0x54, 0x56, 0x64, 0x00, 0x01, 0x00, 0x08, 0x43, 0x3A, 0x5C, 0x41, 0x2E,
                                    0x45, 0x58, 0x45, 0x03, 0x43, 0x3A, 0x5C, 0x00, 0x01, 0x01});
    const std::vector<LaunchEntry> rows = {{L"C:\\A.EXE", L"C:\\", L"", kMaximised, kStop}};
    Encoded encoded = EncodeDataFile(rows, false, testansi::ToAnsi);
    EXPECT_EQ(encoded.problem, EncodeProblem::None);
    EXPECT_EQ(encoded.bytes, file);
    // The header alone gives version 100 and the count; DecodeRecords then reads that many records
    // from the same bytes.
    Header header = DecodeHeader(file);
    EXPECT_TRUE(header.isDataFile);
    EXPECT_EQ(header.version, 100);
    EXPECT_EQ(header.count, 1);
    EXPECT_EQ(DecodeRecords(file, header.count, testansi::FromAnsi), rows);
}

TEST(DataFileCodec, EmptyListAndTemplateAreSixBytes) {
    const std::string empty = Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00});
    EXPECT_EQ(EncodeDataFile({}, false, testansi::ToAnsi).bytes, empty);
    // With the second argument true the rows are not written: the result is the same six bytes as
    // an empty list, with a count of zero.
    EXPECT_EQ(EncodeDataFile(ThreeRows(), true, testansi::ToAnsi).bytes, empty);
    EXPECT_TRUE(DecodeRecords(empty, 0, testansi::FromAnsi).empty());
}

TEST(DataFileCodec, LengthBytesCountAnsiBytes) {
    // The test code page stores every character above 0x7F in two bytes, as code page 932
    // does for "ファイル".
    Encoded encoded = EncodeDataFile({{L"ファイル", L"", L"", kNormal, kRun}}, false, testansi::ToAnsi);
    ASSERT_EQ(encoded.problem, EncodeProblem::None);
    // Byte 6 is the first record's first length byte, right after the header; it counts the eight
    // converted bytes, not the four characters. The size adds 1 and 8 for the path, 1 each for the
    // two empty fields, and 2 for the state bytes.
    EXPECT_EQ(static_cast<uint8_t>(encoded.bytes[6]), 8);
    EXPECT_EQ(encoded.bytes.size(), 6u + 1 + 8 + 1 + 1 + 2);
}

TEST(DataFileCodec, HeaderCases) {
    struct Case {
        std::string bytes;
        bool isDataFile;
        int16_t version, count;
    };
    // Version and count are little-endian signed 16-bit values at offsets 2 and 4, so 0xFF 0xFF
    // reads as -1 and 0x00 0x80 as -32768. In these cases the first two bytes decide isDataFile:
    // two matching bytes pass with version and count left at 0, while one byte or none do not.
    const Case cases[] = {
        {Bytes({0x54, 0x56, 0x64, 0x00, 0x03, 0x00}), true, 100, 3},
        {Bytes({0x74, 0x76, 0x64, 0x00, 0x00, 0x00}), false, 100, 0},  // "tv"
        {Bytes({0x54, 0x56, 0x65, 0x00, 0x00, 0x00}), true, 101, 0},
        {Bytes({0x54, 0x56, 0xFF, 0xFF, 0x00, 0x80}), true, -1, -32768},
        {Bytes({0x54, 0x56}), true, 0, 0},
        {Bytes({0x54}), false, 0, 0},
        {"", false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Header h = DecodeHeader(cases[i].bytes);
        EXPECT_EQ(h.isDataFile, cases[i].isDataFile) << "case " << i;
        EXPECT_EQ(h.version, cases[i].version) << "case " << i;
        EXPECT_EQ(h.count, cases[i].count) << "case " << i;
    }
}

TEST(DataFileCodec, UnknownCodesRoundTripUnchanged) {
    const std::vector<LaunchEntry> rows = ThreeRows();
    const std::string bytes = EncodeDataFile(rows, false, testansi::ToAnsi).bytes;
    EXPECT_EQ(DecodeRecords(bytes, 3, testansi::FromAnsi), rows);
}

TEST(DataFileCodec, TruncatedFileNeverYieldsAPartialRow) {
    const std::vector<LaunchEntry> rows = ThreeRows();
    const std::string whole = EncodeDataFile(rows, false, testansi::ToAnsi).bytes;
    // Where each record ends, to know how many complete records a prefix holds.
    std::vector<size_t> ends;
    // ends[k] is the encoded size of the first k+1 rows, which is the offset where record k ends
    // in the whole file.
    for (size_t n = 1; n <= rows.size(); ++n) {
        std::vector<LaunchEntry> first(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n));
        ends.push_back(EncodeDataFile(first, false, testansi::ToAnsi).bytes.size());
    }
    for (size_t length = 0; length <= whole.size(); ++length) {
        const std::string prefix = whole.substr(0, length);
        size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= length) ++complete;
        // A count of 3 is asked for even when the prefix holds fewer, so the decoder has to stop
        // at the last whole record.
        std::vector<LaunchEntry> decoded = DecodeRecords(prefix, 3, testansi::FromAnsi);
        ASSERT_EQ(decoded.size(), complete) << "length " << length;
        for (size_t i = 0; i < complete; ++i) EXPECT_EQ(decoded[i], rows[i]) << "length " << length;
    }
}

TEST(DataFileCodec, RecordsReadInPiecesAreTheRecordsReadWhole) {
    // Records as long as a record can be, and short ones, cut at every size of piece that
    // matters: one byte, around a whole record, and more than the file.
    std::vector<LaunchEntry> rows = ThreeRows();
    // A record at the largest size: 255 single-byte characters, then 127 two-byte characters plus
    // one single-byte character making 255 bytes, then 255 again. Row 1 is repeated so that a
    // short record follows the long one.
    rows.push_back({std::wstring(255, L'p'), std::wstring(127, L'あ') + L"w", std::wstring(255, L'a'), 1, 0});
    rows.push_back(rows[1]);
    const std::string file = EncodeDataFile(rows, false, testansi::ToAnsi).bytes;
    const std::string_view records = std::string_view(file).substr(kHeaderSize);
    for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, kMaxRecordSize - 1, kMaxRecordSize, kMaxRecordSize + 1,
                         file.size()}) {
        for (int16_t count : {int16_t{5}, int16_t{4}, int16_t{40}}) {
            // Counts of 5, 4 and 40 ask for as many records as there are, fewer, and more than the
            // bytes hold; the loop feeds pieces until Feed returns false or the bytes run out.
            RecordDecoder decoder(count, records.size(), testansi::FromAnsi, testansi::ConvertsBack);
            for (size_t at = 0; at < records.size() && decoder.Feed(records.substr(at, piece)); at += piece) {
            }
            // Whatever the piece size, Take must give exactly what DecodeRecords gives for the
            // same count over the whole file.
            EXPECT_EQ(decoder.Take(), DecodeRecords(file, count, testansi::FromAnsi, testansi::ConvertsBack))
                << "pieces of " << piece << ", count " << count;
        }
    }
    // Feeding stops being asked for once the counted records are there.
    RecordDecoder two(2, records.size(), testansi::FromAnsi);
    // Feed returns false once two records are read, although more bytes were handed to it.
    EXPECT_FALSE(two.Feed(records));
    EXPECT_EQ(two.Take().size(), 2u);
}

TEST(DataFileCodec, CountLimitsTheRowsRead) {
    const std::string bytes = EncodeDataFile(ThreeRows(), false, testansi::ToAnsi).bytes;
    // The count caps the rows read: zero or a negative count reads none, and a count beyond the
    // records stops at the three present.
    EXPECT_EQ(DecodeRecords(bytes, 2, testansi::FromAnsi).size(), 2u);
    EXPECT_TRUE(DecodeRecords(bytes, 0, testansi::FromAnsi).empty());
    EXPECT_TRUE(DecodeRecords(bytes, -5, testansi::FromAnsi).empty());
    EXPECT_EQ(DecodeRecords(bytes, 32767, testansi::FromAnsi).size(), 3u);
}

TEST(DataFileCodec, WhatTheRecordsCannotHoldIsExtendedAndOnlyTooMuchIsRefused) {
    const std::wstring field255(255, L'a');
    struct Case {
        LaunchEntry entry;
        int16_t version;
    };
    // 128 double-byte characters are 256 bytes.
    const Case cases[] = {{{field255, L"", L"", 0, 0}, kFormatVersion},
                          {{field255 + L"a", L"", L"", 0, 0}, kExtendedFormatVersion},
                          {{L"", std::wstring(128, L'あ'), L"", 0, 0}, kExtendedFormatVersion},
                          {{L"", L"", testansi::kUnrepresentable, 0, 0}, kExtendedFormatVersion}};
    for (const Case& c : cases) {
        const Encoded encoded = EncodeDataFile({c.entry}, false, testansi::ToAnsi);
        EXPECT_EQ(encoded.problem, EncodeProblem::None);
        EXPECT_EQ(DecodeHeader(encoded.bytes).version, c.version);
    }
    // Only a field longer than kMaxTextUnits characters, or more than kMaxRows rows, is refused,
    // and too many rows yields no bytes at all.
    EXPECT_EQ(EncodeDataFile({{std::wstring(kMaxTextUnits + 1, L'a'), L"", L"", 0, 0}}, false, testansi::ToAnsi).problem,
              EncodeProblem::FieldTooLong);
    std::vector<LaunchEntry> many(kMaxRows, LaunchEntry{});
    EXPECT_EQ(EncodeDataFile(many, false, testansi::ToAnsi).problem, EncodeProblem::None);
    many.emplace_back();
    Encoded tooMany = EncodeDataFile(many, false, testansi::ToAnsi);
    EXPECT_EQ(tooMany.problem, EncodeProblem::TooManyRows);
    EXPECT_TRUE(tooMany.bytes.empty());
}

TEST(DataFileCodec, BytesThatAreNoTextComeBackAsRead) {
    // In the test code page a lone lead byte at the end reads as "?", and 0x80 0x41 is a second
    // form of "A": neither converts back to what was read.
    const std::string odd[] = {Bytes({'a', 0x81}), Bytes({0x80, 0x41, 'b'}), Bytes({'c', 0x00, 'd'}),
                               Bytes({0x81, 0x42})};
    // A hand-built two-row file: fields 0 and 1 of each row are odd[0] and odd[1], field 2 is
    // odd[2] in row 0 and odd[3] in row 1, each after its length byte, then two zero state bytes
    // per row.
    std::string file = Bytes({0x54, 0x56, 0x64, 0x00, 0x02, 0x00});
    for (int row = 0; row < 2; ++row) {
        for (int field = 0; field < 3; ++field) {
            const std::string& text = field == 2 ? odd[2 + row] : odd[field];
            file += static_cast<char>(text.size()) + text;
        }
        file += Bytes({0, 0});
    }
    std::vector<LaunchEntry> rows = DecodeRecords(file, 2, testansi::FromAnsi, testansi::ConvertsBack);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].PracPath, L"a?");
    EXPECT_EQ(rows[0].Kept.size(), 2u) << "the NUL and a proper double-byte text convert back";
    EXPECT_EQ(rows[1].Kept.size(), 2u);
    // Encoding the rows read gives back the same file, since each kept field is written from its
    // read bytes rather than from its converted text.
    EXPECT_EQ(EncodeDataFile(rows, false, testansi::ToAnsi).bytes, file);

    // A field given a new text is written from it; the row's other kept bytes stay.
    rows[0].PracPath = L"a?";  // the same text as read: still the read bytes
    rows[1].WorkingFolder = L"B";
    std::string expected = file;
    // Finds row 1's working folder as the first odd[1] after row 0's odd[2]; its length byte sits
    // one before it, so the replacement starts at second - 1 and covers one byte more than the
    // text.
    const size_t second = expected.find(odd[1], expected.find(odd[2]));
    expected.replace(second - 1, odd[1].size() + 1, Bytes({1, 'B'}));
    EXPECT_EQ(EncodeDataFile(rows, false, testansi::ToAnsi).bytes, expected);
    // Without the conversion back nothing is kept, as before.
    EXPECT_TRUE(DecodeRecords(file, 2, testansi::FromAnsi)[0].Kept.empty());
}

TEST(DataFileCodec, AProblemSaysWhichRowAndField) {
    std::vector<LaunchEntry> rows(3, LaunchEntry{L"a", L"b", L"c"});
    struct Case {
        size_t row;
        int field;
        std::wstring text;
        EncodeProblem problem;
    };
    const Case cases[] = {{0, 0, std::wstring(kMaxTextUnits + 1, L'x'), EncodeProblem::FieldTooLong},
                          {1, 2, std::wstring(40000, L'あ'), EncodeProblem::FieldTooLong}};
    for (const Case& c : cases) {
        std::vector<LaunchEntry> list = rows;
        // Field numbers follow this array: 0 is the path, 1 the working folder, 2 the argument.
        std::wstring* fields[] = {&list[c.row].PracPath, &list[c.row].WorkingFolder, &list[c.row].Argument};
        *fields[c.field] = c.text;
        const Encoded encoded = EncodeDataFile(list, false, testansi::ToAnsi);
        EXPECT_EQ(encoded.problem, c.problem);
        EXPECT_EQ(encoded.row, c.row);
        EXPECT_EQ(encoded.field, c.field);
    }
    std::vector<LaunchEntry> many(kMaxRows + 5, LaunchEntry{});
    // For too many rows the row member holds the row count, not an index.
    EXPECT_EQ(EncodeDataFile(many, false, testansi::ToAnsi).row, kMaxRows + 5) << "the count for too many rows";
}
