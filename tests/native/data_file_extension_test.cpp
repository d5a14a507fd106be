#include <gtest/gtest.h>

#include "tests/native/test_ansi.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/launchlist/utf8.h"

using namespace tolvane::launchlist;

namespace {

using testansi::Bytes;

DecodedFile Decode(std::string_view bytes) {
    return DecodeDataFile(bytes, testansi::FromAnsi, testansi::ConvertsBack);
}

EntryOptions Options(uint16_t delay, WaitMode wait, uint16_t limit, bool admin, IfRunning ifRunning) {
    return {delay, wait, limit, admin, ifRunning, std::nullopt};
}

// Rows that need the block for every reason it exists, with every option value.
std::vector<LaunchEntry> ExtendedRows() {
    std::vector<LaunchEntry> rows = {
        {L"C:\\Café\\é.exe", L"", L"", kNormal, kRun},
        {L"D:\\한국어\\프로그램.exe", L"D:\\한국어", L"-x", kMaximised, kStop},
        {std::wstring(300, L'a') + L".exe", std::wstring(200, L'あ'), std::wstring(kMaxTextUnits, L'z'), kMinimised, kRun},
        {L"C:\\\xD83D\xDE00.exe", L"C:\\\xD800lone", L"\xDC00", 7, 9},
        {L"plain.exe", L"", L"", kNormal, kRun}};
    rows[0].Options = Options(600, WaitMode::InputIdle, 1, false, IfRunning::Skip);
    rows[1].Options = Options(0, WaitMode::Exit, 3600, true, IfRunning::BringToFront);
    rows[4].Options = Options(5, WaitMode::None, 60, false, IfRunning::Start);
    return rows;
}

// One row C:\A.EXE (normal, run) with a delay of 5 s, a wait for its end of at most 30 s, as
// administrator, skipped while it runs; the list waits 10 s before its first entry.
const std::string kOneRowExtended =
    Bytes({0x54, 0x56, 0x6E, 0x00, 0x01, 0x00, 0x08, 'C', ':', '\\', 'A', '.', 'E', 'X', 'E', 0, 0, 0, 0,
           // the block: magic, version 1, count 1, first delay 10
           'T', 'V', 'E', 'X', 0x01, 0x00, 0x01, 0x00, 0x0A, 0x00,
           // three texts, each a 32-bit length and UTF-8
           0x08, 0, 0, 0, 'C', ':', '\\', 'A', '.', 'E', 'X', 'E', 0, 0, 0, 0, 0, 0, 0, 0,
           // delay 5, wait 2 (its end), limit 30, flags 1 (administrator), if running 1 (skip)
           0x05, 0x00, 0x02, 0x1E, 0x00, 0x01, 0x01,
           // CRC-32 of the block before it
           0xD7, 0x01, 0xC4, 0xE2});

}  // namespace

TEST(DataFileExtension, TheBlockByteByByte) {
    LaunchEntry entry{L"C:\\A.EXE", L"", L"", kNormal, kRun};
    entry.Options = Options(5, WaitMode::Exit, 30, true, IfRunning::Skip);
    const Encoded encoded = EncodeDataFile({entry}, false, testansi::ToAnsi, 10);
    ASSERT_EQ(encoded.problem, EncodeProblem::None);
    EXPECT_EQ(encoded.bytes, kOneRowExtended);
    const DecodedFile file = Decode(kOneRowExtended);
    EXPECT_FALSE(file.extensionDamaged);
    EXPECT_EQ(file.firstDelaySeconds, 10);
    EXPECT_EQ(file.entries, std::vector<LaunchEntry>{entry});
}

TEST(DataFileExtension, EveryOptionAndTextComesBack) {
    const std::vector<LaunchEntry> rows = ExtendedRows();
    const Encoded encoded = EncodeDataFile(rows, false, testansi::ToAnsi, 600);
    ASSERT_EQ(encoded.problem, EncodeProblem::None);
    EXPECT_EQ(DecodeHeader(encoded.bytes).version, kExtendedFormatVersion);
    const DecodedFile file = Decode(encoded.bytes);
    EXPECT_FALSE(file.extensionDamaged);
    EXPECT_EQ(file.firstDelaySeconds, 600);
    EXPECT_EQ(file.entries, rows);
    // A list delay alone needs the block too.
    EXPECT_EQ(DecodeHeader(EncodeDataFile({{L"a", L"", L""}}, false, testansi::ToAnsi, 1).bytes).version,
              kExtendedFormatVersion);
}

TEST(DataFileExtension, AListWithoutExtrasIsVersion100ByteForByte) {
    // Options put back to their defaults and plain texts: the file as it always was.
    std::vector<LaunchEntry> rows = {{L"C:\\A.EXE", L"C:\\", L"", kMaximised, kStop}};
    rows[0].Options.Wait = WaitMode::Exit;
    rows[0].Options = EntryOptions{};
    const std::string version100 = Bytes({0x54, 0x56, 0x64, 0x00, 0x01, 0x00, 0x08, 0x43, 0x3A, 0x5C, 0x41, 0x2E,
                                          0x45, 0x58, 0x45, 0x03, 0x43, 0x3A, 0x5C, 0x00, 0x01, 0x01});
    EXPECT_EQ(EncodeDataFile(rows, false, testansi::ToAnsi, 0).bytes, version100);
    // No wait any more, its limit kept for a later wait: nothing a run does differs.
    rows[0].Options.WaitLimitSeconds = 300;
    EXPECT_EQ(EncodeDataFile(rows, false, testansi::ToAnsi, 0).bytes, version100);
}

TEST(DataFileExtension, KeptBytesSurviveAVersion110Save) {
    // A text read from bytes that are another form of it: {0x80, 0x41} reads as "A".
    const std::string old = Bytes({0x54, 0x56, 0x64, 0x00, 0x01, 0x00, 0x02, 0x80, 0x41, 0x01, 0x80, 0x00, 0x00, 0x00});
    DecodedFile first = Decode(old);
    ASSERT_EQ(first.entries.size(), 1u);
    ASSERT_EQ(first.entries[0].Kept.size(), 2u);
    first.entries[0].Options.Wait = WaitMode::Exit;  // the list now needs the block
    const std::string saved = EncodeDataFile(first.entries, false, testansi::ToAnsi).bytes;
    ASSERT_EQ(DecodeHeader(saved).version, kExtendedFormatVersion);
    EXPECT_EQ(saved.substr(kHeaderSize, 7), old.substr(kHeaderSize, 7)) << "the records hold the bytes read";
    const DecodedFile again = Decode(saved);
    EXPECT_EQ(again.entries, first.entries) << "read back with the same kept bytes";
    EXPECT_EQ(EncodeDataFile(again.entries, false, testansi::ToAnsi).bytes, saved);
    // A record whose bytes are only the best form of the block's text keeps nothing.
    const DecodedFile best = Decode(EncodeDataFile(ExtendedRows(), false, testansi::ToAnsi).bytes);
    for (const LaunchEntry& entry : best.entries) EXPECT_TRUE(entry.Kept.empty()) << testing::PrintToString(entry.PracPath);
}

TEST(DataFileExtension, ThePlainDecoderReadsTheBestRecordsAndStopsBeforeTheBlock) {
    const std::vector<LaunchEntry> rows = ExtendedRows();
    const std::string bytes = EncodeDataFile(rows, false, testansi::ToAnsi).bytes;
    const Header header = DecodeHeader(bytes);
    RecordDecoder plain(header.count, bytes.size() - kHeaderSize, testansi::FromAnsi);
    EXPECT_FALSE(plain.Feed(std::string_view(bytes).substr(kHeaderSize)));
    EXPECT_EQ(plain.Rest().substr(0, 4), "TVEX") << "the records end where the block starts";
    const std::vector<LaunchEntry> base = plain.Take();
    ASSERT_EQ(base.size(), rows.size());
    EXPECT_EQ(base[0].PracPath, L"C:\\Café\\é.exe") << "a text the code page holds is kept whole";
    EXPECT_EQ(base[1].PracPath, L"D:\\???\\????.exe") << "characters without a form become ?";
    EXPECT_EQ(base[2].PracPath, std::wstring(255, L'a')) << "cut at 255 bytes";
    EXPECT_EQ(base[2].WorkingFolder, std::wstring(127, L'あ')) << "cut before a character that would not fit";
    EXPECT_EQ(base[2].Argument.size(), 255u);
    EXPECT_EQ(base[3].WindowState, 7);
    EXPECT_EQ(base[3].PracState, 9);
    for (const LaunchEntry& entry : base) EXPECT_TRUE(entry.Options.IsDefault());
}

TEST(DataFileExtension, ADamagedBlockIsIgnoredWhole) {
    LaunchEntry second{L"C:\\Café\\한.exe", L"", L"", kNormal, kRun};
    second.Options.DelaySeconds = 3;
    const std::vector<LaunchEntry> rows = {{L"C:\\A.EXE", L"C:\\", L"", kNormal, kRun}, second};
    const std::string bytes = EncodeDataFile(rows, false, testansi::ToAnsi, 4).bytes;
    const size_t block = bytes.find("TVEX");
    ASSERT_NE(block, std::string::npos);
    const std::vector<LaunchEntry> base = DecodeRecords(bytes, 2, testansi::FromAnsi, testansi::ConvertsBack);
    struct Damage {
        const char* what;
        std::function<std::string(size_t)> at;  // the damaged file for a block offset
        size_t offsets;
    };
    const size_t blockSize = bytes.size() - block;
    const Damage damages[] = {
        {"a byte changed", [&](size_t i) { std::string d = bytes; d[block + i] ^= 0x5A; return d; }, blockSize},
        {"cut short", [&](size_t i) { return bytes.substr(0, block + i); }, blockSize},
        {"a byte after it", [&](size_t i) { return bytes + std::string(i + 1, '\0'); }, 3},
    };
    for (const Damage& damage : damages) {
        for (size_t i = 0; i < damage.offsets; ++i) {
            const DecodedFile file = Decode(damage.at(i));
            EXPECT_TRUE(file.extensionDamaged) << damage.what << " at " << i;
            EXPECT_EQ(file.entries, base) << damage.what << " at " << i;
            EXPECT_EQ(file.firstDelaySeconds, 0) << damage.what << " at " << i;
        }
    }
    // A count in the block that disagrees with the header, though its checksum is right.
    std::string other = EncodeDataFile({rows[0], second, second}, false, testansi::ToAnsi).bytes;
    other[4] = 2;
    EXPECT_TRUE(Decode(other).extensionDamaged);
}

TEST(DataFileExtension, OnlyVersion110ReadsABlock) {
    std::string bytes = kOneRowExtended;
    for (const int16_t version : {100, 101, 111, -1}) {
        bytes[2] = static_cast<char>(version & 0xFF);
        bytes[3] = static_cast<char>((version >> 8) & 0xFF);
        const DecodedFile file = Decode(bytes);
        EXPECT_FALSE(file.extensionDamaged) << version;
        ASSERT_EQ(file.entries.size(), 1u) << version;
        EXPECT_TRUE(file.entries[0].Options.IsDefault()) << version;
    }
}

TEST(DataFileExtension, ReadInPiecesAsWhole) {
    std::vector<LaunchEntry> rows = ExtendedRows();
    rows[1].Options.Place = WindowPlace{L"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, {10, 10, 300, 200}};
    const std::string bytes = EncodeDataFile(rows, false, testansi::ToAnsi, 9).bytes;
    const DecodedFile whole = Decode(bytes);
    const std::string_view rest = std::string_view(bytes).substr(kHeaderSize);
    for (size_t piece : {1u, 2u, 7u, 255u, 4096u, 65536u}) {
        DataFileDecoder decoder(DecodeHeader(bytes), rest.size(), testansi::FromAnsi, testansi::ConvertsBack);
        for (size_t at = 0; at < rest.size() && decoder.Feed(rest.substr(at, piece)); at += piece) {
        }
        const DecodedFile file = decoder.Finish();
        EXPECT_FALSE(file.extensionDamaged) << piece;
        EXPECT_EQ(file.entries, whole.entries) << piece;
        EXPECT_EQ(file.entries, rows) << piece;
        EXPECT_EQ(file.firstDelaySeconds, 9) << piece;
    }
}

// A place on the second of two monitors, with a limit of its own.
WindowPlace SecondMonitorPlace() {
    return {L"\\\\.\\DISPLAY2", {1024, 0, 1824, 600}, {-8, 40, 500, 400}, 25};
}

TEST(DataFileExtension, APlaceMakesABlockOfVersion2ThatEveryReaderOpens) {
    std::vector<LaunchEntry> rows = ExtendedRows();
    rows[2].Options.Place = SecondMonitorPlace();
    // A place alone needs the block, and the records still hold every row.
    rows.push_back({L"C:\\B.EXE", L"", L"", kMaximised, kRun});
    rows.back().Options.Place = WindowPlace{L"", {0, 0, 1, 1}, {0, 0, 1, 1}, kMaxPlaceLimitSeconds};
    const std::string bytes = EncodeDataFile(rows, false, testansi::ToAnsi, 9).bytes;
    const size_t block = bytes.find("TVEX");
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(bytes.substr(block + 4, 2), Bytes({0x02, 0x00}));
    EXPECT_EQ(Decode(bytes).entries, rows);
    // A reader of the records alone (version 100) reads every row, without its options.
    const std::vector<LaunchEntry> base = DecodeRecords(bytes, 6, testansi::FromAnsi, testansi::ConvertsBack);
    ASSERT_EQ(base.size(), rows.size());
    EXPECT_EQ(base[5].PracPath, L"C:\\B.EXE");
    EXPECT_EQ(base[5].WindowState, kMaximised);
    // Without places the same rows are a version-1 block again, byte for byte what they were.
    for (LaunchEntry& row : rows) row.Options.Place.reset();
    const std::string plain = EncodeDataFile(rows, false, testansi::ToAnsi, 9).bytes;
    EXPECT_EQ(plain.substr(plain.find("TVEX") + 4, 2), Bytes({0x01, 0x00}));
}

TEST(DataFileExtension, APlaceOutOfRangeDamagesTheBlock) {
    const struct {
        const char* what;
        void (*change)(WindowPlace&);
    } cases[] = {
        {"an empty window", [](WindowPlace& p) { p.Window.right = p.Window.left; }},
        {"an upside-down monitor", [](WindowPlace& p) { p.MonitorRect.bottom = -1; }},
        {"a coordinate beyond any screen", [](WindowPlace& p) { p.Window.left = -kMaxPlaceCoordinate - 1; }},
        {"a limit of 0", [](WindowPlace& p) { p.LimitSeconds = 0; }},
        {"a limit too long", [](WindowPlace& p) { p.LimitSeconds = kMaxPlaceLimitSeconds + 1; }},
        {"a name too long", [](WindowPlace& p) { p.Monitor.assign(kMaxMonitorNameUnits + 1, L'M'); }},
    };
    for (const auto& c : cases) {
        LaunchEntry entry{L"C:\\A.EXE", L"", L"", kNormal, kRun};
        entry.Options.Place = SecondMonitorPlace();
        c.change(*entry.Options.Place);
        // The writer takes what the program holds; a reader refuses what it could not use.
        const DecodedFile file = Decode(EncodeDataFile({entry}, false, testansi::ToAnsi).bytes);
        EXPECT_TRUE(file.extensionDamaged) << c.what;
        ASSERT_EQ(file.entries.size(), 1u) << c.what;
        EXPECT_FALSE(file.entries[0].Options.Place) << c.what;
    }
    // A flag byte other than 0 or 1.
    LaunchEntry entry{L"C:\\A.EXE", L"", L"", kNormal, kRun};
    entry.Options.Place = SecondMonitorPlace();
    std::string bytes = EncodeDataFile({entry}, false, testansi::ToAnsi).bytes;
    const size_t flag = bytes.find("TVEX") + 10 + 3 * 4 + 8 + 7;
    ASSERT_EQ(bytes[flag], 1);
    bytes[flag] = 2;
    EXPECT_TRUE(Decode(bytes).extensionDamaged);
}

TEST(Utf8, EveryUtf16TextComesBackAndBadBytesAreRefused) {
    const std::wstring texts[] = {L"", L"abc", L"é", L"한국어", L"\xD83D\xDE00", L"\xD800", L"a\xDC00z", L"\xDBFF\xDFFF"};
    for (const std::wstring& text : texts) {
        EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
        EXPECT_EQ(Utf8Size(text), ToUtf8(text).size());
    }
    EXPECT_EQ(ToUtf8(L"é"), "\xC3\xA9");
    EXPECT_EQ(ToUtf8(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    const std::string bad[] = {"\xC3", "\x80", "\xC0\x80", "\xE0\x80\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
                               "\xE3\x81"};
    for (const std::string& bytes : bad) EXPECT_FALSE(FromUtf8(bytes)) << testing::PrintToString(bytes);
}
