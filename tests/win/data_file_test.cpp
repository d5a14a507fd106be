#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unique.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;
using launchlist::LaunchList;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

const std::string kWorkedExample = Bytes({0x54, 0x56, 0x64, 0x00, 0x01, 0x00, 0x08, 0x43, 0x3A, 0x5C, 0x41,
                                          0x2E, 0x45, 0x58, 0x45, 0x03, 0x43, 0x3A, 0x5C, 0x00, 0x01, 0x01});
const LaunchEntry kWorkedRow{L"C:\\A.EXE", L"C:\\", L"", launchlist::kMaximised, launchlist::kStop};

// One row C:\A.EXE with a delay of 5 s, a wait for its end of at most 30 s, as administrator,
// skipped while it runs; the list waits 10 s before its first entry.
const std::string kExtended = Bytes(
    {0x54, 0x56, 0x6E, 0x00, 0x01, 0x00, 0x08, 'C', ':', '\\', 'A', '.', 'E', 'X', 'E', 0, 0, 0, 0,
     'T', 'V', 'E', 'X', 0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x08, 0, 0, 0, 'C', ':', '\\', 'A', '.', 'E', 'X', 'E',
     0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x00, 0x02, 0x1E, 0x00, 0x01, 0x01, 0xD7, 0x01, 0xC4, 0xE2});

class DataFile : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane-data-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::wstring& name : Files()) {
            SetFileAttributesW((folder_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((folder_ + name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Path(const std::wstring& name) const { return folder_ + name; }

    std::vector<std::wstring> Files() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        platform::UniqueFind find(FindFirstFileW((folder_ + L"*").c_str(), &data));
        if (!find) return names;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
        } while (FindNextFileW(find.get(), &data));
        return names;
    }

    std::wstring folder_;
};

LaunchList ListOf(std::vector<LaunchEntry> rows) {
    LaunchList list;
    list.AddRead(std::move(rows));
    return list;
}

}  // namespace

TEST_F(DataFile, WorkedExampleAndShiftJisTextBothWays) {
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"a.tvd"), ListOf({kWorkedRow}), false, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"a.tvd")), kWorkedExample);

    const LaunchEntry japanese{L"C:\\ファイル\\表示.exe", L"C:\\ファイル", L"ソフト", launchlist::kMinimised, 0};
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"j.tvd"), ListOf({japanese}), false, nullptr));
    const std::string bytes = ReadBytes(Path(L"j.tvd"));
    // "C:\" + ファイル (8 bytes) + "\" + 表示 (4 bytes, the second byte of 表 is 0x5C) + ".exe"
    EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 3 + 8 + 1 + 4 + 4);
    EXPECT_EQ(bytes.substr(10, 8), Bytes({0x83, 0x74, 0x83, 0x40, 0x83, 0x43, 0x83, 0x8B}));
    LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(Path(L"j.tvd"), read, nullptr));
    EXPECT_EQ(read.Entries(), std::vector<LaunchEntry>{japanese});
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(Files().size(), 2u) << "no temporary file stays behind";
}

TEST_F(DataFile, AListOfManyReadPiecesReadsAsWritten) {
    // Fields of 255 bytes, double-byte characters among them: records cross the pieces a file
    // is read in at every kind of place.
    std::vector<LaunchEntry> rows;
    for (int i = 0; i < 1500; ++i) {
        std::wstring field = std::wstring(80, L'表') + std::wstring(90, L'x') + std::to_wstring(10000 + i);
        rows.push_back({field, field.substr(i % 7), field.substr(i % 3), static_cast<uint8_t>(i % 3), 0});
    }
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"many.tvd"), ListOf(rows), false, nullptr));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(Path(L"many.tvd").c_str(), GetFileExInfoStandard, &data));
    ASSERT_GT(data.nFileSizeLow, 1000000u) << "several pieces";
    LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(Path(L"many.tvd"), read, nullptr));
    EXPECT_EQ(read.Entries(), rows);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DataFile, TextsOutsideTheCodePageLongFieldsAndOptionsSurviveASave) {
    std::vector<LaunchEntry> rows = {
        {L"C:\\Café\\é.exe", L"", L"-x", launchlist::kNormal, launchlist::kRun},
        {L"D:\\한국어\\프로그램.exe", L"D:\\한국어", L"", launchlist::kMaximised, launchlist::kStop},
        {L"C:\\" + std::wstring(300, L'表') + L".exe", L"", std::wstring(5000, L'a'), launchlist::kMinimised, 0},
        kWorkedRow};
    rows[1].Options = {7, launchlist::WaitMode::InputIdle, 15, true, launchlist::IfRunning::BringToFront, {}};
    LaunchList list = ListOf(rows);
    list.FirstDelaySeconds = 30;
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"u.tvd"), list, false, nullptr));
    const std::string bytes = ReadBytes(Path(L"u.tvd"));
    EXPECT_EQ(bytes.substr(0, 6), Bytes({0x54, 0x56, 0x6E, 0x00, 0x04, 0x00}));
    // The record holds what code page 932 can: "?" for the rest.
    EXPECT_EQ(bytes.substr(6, 14), "\x0D" "C:\\Caf?\\?.exe");
    LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(Path(L"u.tvd"), read, nullptr));
    EXPECT_EQ(read.Entries(), rows);
    EXPECT_EQ(read.FirstDelaySeconds, 30);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DataFile, ReadOutcomes) {
    struct Case {
        const char* name;
        std::string bytes;  // "-" for no file at all
        int answer;
        bool result;
        const wchar_t* message;  // nullptr: none
        UINT flags;
        size_t rowsAdded;
    };
    auto version = [](int lo, int hi) { return Bytes({0x54, 0x56, lo, hi, 0x00, 0x00}); };
    const Case cases[] = {
        {"missing file", "-", IDOK, false, L"ファイルを開けません。", MB_OK | MB_ICONERROR, 0},
        {"lower-case magic", Bytes({0x74, 0x76, 0x64, 0x00, 0x00, 0x00}), IDOK, false,
         L"Tolvaneのデータファイルではありません。", MB_OK | MB_ICONERROR, 0},
        {"empty file", "", IDOK, false, L"Tolvaneのデータファイルではありません。", MB_OK | MB_ICONERROR, 0},
        {"version 101, Yes", kWorkedExample.substr(0, 2) + Bytes({0x65, 0x00}) + kWorkedExample.substr(4), IDYES,
         true, L"現在より新しいバージョンで作成されています。\n正しく読み込まれない場合がありますが、開きますか？",
         MB_YESNO | MB_ICONEXCLAMATION, 1},
        {"version 101, No", version(0x65, 0), IDNO, false,
         L"現在より新しいバージョンで作成されています。\n正しく読み込まれない場合がありますが、開きますか？",
         MB_YESNO | MB_ICONEXCLAMATION, 0},
        {"version 100", kWorkedExample, IDOK, true, nullptr, 0, 1},
        {"version 0", version(0, 0), IDOK, true, nullptr, 0, 0},
        {"version -1", version(0xFF, 0xFF), IDOK, true, nullptr, 0, 0},
        {"ends inside the record", kWorkedExample.substr(0, kWorkedExample.size() - 1), IDOK, true, nullptr, 0, 0},
        {"version 110, whole", kExtended, IDOK, true, nullptr, 0, 1},
        {"version 110, block damaged", kExtended.substr(0, kExtended.size() - 1) + "x", IDOK, true,
         L"このファイルの追加情報（長い名前や詳細設定）が壊れているため読み込めませんでした。\n基本の情報だけを読み込みました。",
         MB_OK | MB_ICONEXCLAMATION, 1},
        {"version 110, no block", kExtended.substr(0, 19), IDOK, true,
         L"このファイルの追加情報（長い名前や詳細設定）が壊れているため読み込めませんでした。\n基本の情報だけを読み込みました。",
         MB_OK | MB_ICONEXCLAMATION, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(Path(L"r.tvd").c_str());
        if (c.bytes != "-") WriteBytes(Path(L"r.tvd"), c.bytes);
        LaunchList list = ListOf({LaunchEntry{L"kept", L"", L"", 0, 0}});
        testsupport::RecordedPrompts prompts(c.answer);
        EXPECT_EQ(launchlist::ReadDataFile(Path(L"r.tvd"), list, nullptr), c.result);
        EXPECT_EQ(list.Count(), 1 + c.rowsAdded);
        EXPECT_EQ(list.At(0).PracPath, L"kept");
        if (c.message == nullptr) {
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, c.message);
            EXPECT_EQ(prompts.boxes[0].title, L"Tolvane");
            EXPECT_EQ(prompts.boxes[0].flags & 0xFFF, c.flags);
        }
    }
}

TEST_F(DataFile, FileHeldWithoutSharingCannotBeRead) {
    WriteBytes(Path(L"busy.tvd"), kWorkedExample);
    platform::UniqueFile holder(CreateFileW(Path(L"busy.tvd").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    testsupport::RecordedPrompts prompts;
    LaunchList list;
    EXPECT_FALSE(launchlist::ReadDataFile(Path(L"busy.tvd"), list, nullptr));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, L"ファイルを開けません。");
}

TEST_F(DataFile, TemplateIsSixBytesWhateverTheList) {
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"TOLVANE.TVD"), ListOf({kWorkedRow, kWorkedRow}), true, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"TOLVANE.TVD")), Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00}));
    // An existing file is replaced as a whole.
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"TOLVANE.TVD"), ListOf({kWorkedRow}), false, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"TOLVANE.TVD")), kWorkedExample);
}

TEST_F(DataFile, FailedSaveShowsTheMessageAndKeepsTheOldFile) {
    const std::string old = Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00});
    struct Case {
        const char* name;
        std::wstring file;
        std::vector<LaunchEntry> rows;
        void (*prepare)(const std::wstring& path);
        std::wstring why;  // the line under the message that names what keeps the list from fitting
    };
    const std::wstring tooLong(32768, L'a');
    const Case cases[] = {
        {"missing folder", L"no such folder\\x.tvd", {kWorkedRow}, nullptr, L""},
        {"read-only target", L"ro.tvd", {kWorkedRow},
         [](const std::wstring& p) { SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY); }, L""},
        {"field over 32767 characters", L"long.tvd", {kWorkedRow, LaunchEntry{L"x", tooLong, L"", 0, 0}}, nullptr,
         L"2行目の「作業フォルダ」が32767文字を超えています。"},
        {"more than 32767 rows", L"many.tvd", std::vector<LaunchEntry>(32768, kWorkedRow), nullptr,
         L"行数が32767を超えています（32768行）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Path(c.file);
        const bool inFolder = c.file.find(L'\\') == std::wstring::npos;
        if (inFolder) WriteBytes(path, old);
        if (c.prepare) c.prepare(path);
        const size_t filesBefore = Files().size();
        testsupport::RecordedPrompts prompts;
        EXPECT_FALSE(launchlist::WriteDataFile(path, ListOf(c.rows), false, nullptr));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.why.empty() ? L"ファイルを保存できません。" : L"ファイルを保存できません。\n" + c.why);
        EXPECT_EQ(prompts.boxes[0].title, L"Tolvane");
        EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        if (inFolder) {
            EXPECT_EQ(ReadBytes(path), old);
        }
        EXPECT_EQ(Files().size(), filesBefore) << "a temporary file stayed behind";
    }
}

TEST_F(DataFile, TargetHeldWithoutSharingIsNotReplaced) {
    const std::string old = Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00});
    WriteBytes(Path(L"held.tvd"), old);
    platform::UniqueFile holder(CreateFileW(Path(L"held.tvd").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    testsupport::RecordedPrompts prompts;
    EXPECT_FALSE(launchlist::WriteDataFile(Path(L"held.tvd"), ListOf({kWorkedRow}), false, nullptr));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, L"ファイルを保存できません。");
    holder.reset();
    EXPECT_EQ(ReadBytes(Path(L"held.tvd")), old);
    EXPECT_EQ(Files().size(), 1u);
}

namespace {

struct FileIdentity {
    DWORD volume = 0, high = 0, low = 0, links = 0;
    bool operator==(const FileIdentity& o) const { return volume == o.volume && high == o.high && low == o.low; }
};

FileIdentity IdentityOf(const std::wstring& path) {
    platform::UniqueFile f(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (f) GetFileInformationByHandle(f.get(), &info);
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.nNumberOfLinks};
}

// Wine's name of a file for the host; empty elsewhere.
std::string UnixName(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* name = convert(path.c_str());
    if (name == nullptr) return {};
    std::string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Runs a host program (Wine starts one like a Windows program) on two file names and waits
// until the second name shows or goes. Wine gives no process to wait for: the handles it
// answers for a host program are whatever its stack held, at times a handle of this process
// (closing one once took the test's own output with it), so they are left alone.
bool RunOnHost(const wchar_t* program, std::wstring command, const std::wstring& watched, bool shows) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    const auto there = [&] { return GetFileAttributesW(watched.c_str()) != INVALID_FILE_ATTRIBUTES; };
    for (int i = 0; i < 300 && there() != shows; ++i) Sleep(50);
    return there() == shows;
}

std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A Unix symbolic link made by the host's own ln; false where there is no such host.
bool MakeUnixLink(const std::wstring& target, const std::wstring& link) {
    const std::string from = UnixName(target), to = UnixName(link);
    if (from.empty() || to.empty()) return false;
    return RunOnHost(L"Z:\\bin\\ln", L"ln -s \"" + Widened(from) + L"\" \"" + Widened(to) + L"\"", link, true);
}

// Wine does not remove a link itself: the host's rm does, while the link still leads somewhere.
void RemoveUnixLink(const std::wstring& link) {
    const std::string name = UnixName(link);
    if (!name.empty()) RunOnHost(L"Z:\\bin\\rm", L"rm -f \"" + Widened(name) + L"\"", link, false);
}

}  // namespace

TEST_F(DataFile, ASaveWritesEveryNameOfAFileAndKeepsItsAttributes) {
    const std::string old = Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00});
    const LaunchList list = ListOf({kWorkedRow});

    // A second name of the same file: both names show the saved list.
    WriteBytes(Path(L"first.tvd"), old);
    ASSERT_TRUE(CreateHardLinkW(Path(L"second.tvd").c_str(), Path(L"first.tvd").c_str(), nullptr));
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"second.tvd"), list, false, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"first.tvd")), kWorkedExample);
    EXPECT_EQ(ReadBytes(Path(L"second.tvd")), kWorkedExample);
    EXPECT_EQ(IdentityOf(Path(L"first.tvd")), IdentityOf(Path(L"second.tvd")));

    // Hidden and system files stay hidden and system.
    WriteBytes(Path(L"sys.tvd"), old);
    ASSERT_TRUE(SetFileAttributesW(Path(L"sys.tvd").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"sys.tvd"), list, false, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"sys.tvd")), kWorkedExample);
    const DWORD attributes = GetFileAttributesW(Path(L"sys.tvd").c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

}

// Apart from the test above: a host program started from 32-bit Wine under qemu-user may hang.
TEST_F(DataFile, ASaveThroughASymbolicLinkWritesTheFileItPointsTo) {
    const std::string old = Bytes({0x54, 0x56, 0x64, 0x00, 0x00, 0x00});
    const LaunchList list = ListOf({kWorkedRow});
    // The file the link points to gets the list, and the link still points to it.
    // Wine cannot see, and so cannot remove, a link whose file is gone: a fresh name each run.
    const std::wstring tree = Path(L"linked-" + std::to_wstring(GetTickCount()));
    testfiles::RemoveTree(tree);
    ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((tree + L"\\real").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((tree + L"\\links").c_str(), nullptr));
    WriteBytes(tree + L"\\real\\list.tvd", old);
    if (!MakeUnixLink(tree + L"\\real\\list.tvd", tree + L"\\links\\list.tvd")) {
        testfiles::RemoveTree(tree);
        GTEST_SKIP() << "no host to make a symbolic link with";
    }
    testsupport::RecordedPrompts prompts;
    EXPECT_TRUE(launchlist::WriteDataFile(tree + L"\\links\\list.tvd", list, false, nullptr));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(ReadBytes(tree + L"\\real\\list.tvd"), kWorkedExample);
    WriteBytes(tree + L"\\real\\list.tvd", "changed");
    EXPECT_EQ(ReadBytes(tree + L"\\links\\list.tvd"), "changed") << "the link became a file of its own";
    RemoveUnixLink(tree + L"\\links\\list.tvd");
    testfiles::RemoveTree(tree);
}

TEST_F(DataFile, SavesInALongFolderAndWritesInPlaceWhereNoFileFitsBeside) {
    const LaunchList list = ListOf({kWorkedRow});
    // A folder path of more than 250 characters: no temporary name of the system fits it.
    std::wstring folder = Path(std::wstring(120, L'f'));
    testfiles::RemoveTree(folder);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring deep = folder + L"\\" + std::wstring(130, L'g');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    ASSERT_GT(deep.size(), 250u);
    for (int pass = 0; pass < 2; ++pass) {  // a new file, then one that exists
        SCOPED_TRACE(pass);
        testsupport::RecordedPrompts prompts;
        EXPECT_TRUE(launchlist::WriteDataFile(deep + L"\\list.tvd", list, false, nullptr));
        EXPECT_TRUE(prompts.boxes.empty());
        LaunchList read;
        EXPECT_TRUE(launchlist::ReadDataFile(deep + L"\\list.tvd", read, nullptr));
        EXPECT_EQ(read.Entries(), list.Entries());
    }

    // A name so long that no other name can hold it: the file is written where it is.
    const std::wstring longName = folder + L"\\" + std::wstring(240, L'n') + L".tvd";
    WriteBytes(longName, std::string(500, 'x'));
    const FileIdentity before = IdentityOf(longName);
    testsupport::RecordedPrompts prompts;
    EXPECT_TRUE(launchlist::WriteDataFile(longName, list, false, nullptr));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(ReadBytes(longName), kWorkedExample) << "the old, longer content is cut off";
    EXPECT_EQ(IdentityOf(longName), before);
    testfiles::RemoveTree(folder);
}

TEST_F(DataFile, BytesThatAreNoShiftJisTextAreWrittenBackAsRead) {
    // A lone lead byte at a field's end, a lead byte before a NUL, and a second form of Ⅰ.
    const std::string fields[] = {Bytes({'C', ':', '\\', 'a', 0x82}), Bytes({'x', 0x82, 0x00, 'y'}),
                                  Bytes({0xFA, 0x4A})};
    std::string file = Bytes({0x54, 0x56, 0x64, 0x00, 0x02, 0x00});
    for (const std::string& field : fields) file += static_cast<char>(field.size()) + field;
    file += Bytes({0x00, 0x00});
    file += Bytes({0x01, 'B', 0x00, 0x00, 0x02, 0x00});
    WriteBytes(Path(L"odd.tvd"), file);
    LaunchList list;
    ASSERT_TRUE(launchlist::ReadDataFile(Path(L"odd.tvd"), list, nullptr));
    ASSERT_EQ(list.Count(), 2u);
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"again.tvd"), list, false, nullptr));
    EXPECT_EQ(ReadBytes(Path(L"again.tvd")), file);
}

namespace {

// A tmpfs of 64 KiB mounted by the host over an empty folder, unmounted (and the folder removed)
// when it goes. A file made before the mount is hidden by it: that tells the mount took.
class SmallDisk {
public:
    explicit SmallDisk(const std::wstring& folder) : folder_(folder) {
        CreateDirectoryW(folder_.c_str(), nullptr);
        const std::wstring marker = folder_ + L"\\not mounted";
        platform::UniqueFile(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        const std::string unix = UnixName(folder_);
        mounted_ = !unix.empty() &&
                   RunOnHost(L"Z:\\usr\\bin\\mount", L"mount -t tmpfs -o size=64k tmpfs \"" + Widened(unix) + L"\"",
                             marker, false);
    }
    ~SmallDisk() {
        // Lazy: a handle Wine still holds in it must not keep the mount.
        if (mounted_)
            RunOnHost(L"Z:\\usr\\bin\\umount", L"umount -l \"" + Widened(UnixName(folder_)) + L"\"",
                      folder_ + L"\\not mounted", true);
        testfiles::RemoveTree(folder_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Writes a file until the disk takes no more, then gives back `leftFree` bytes of it; the
    // error that stopped the writing.
    DWORD Fill(LONGLONG leftFree) const {
        platform::UniqueFile f(CreateFileW((folder_ + L"\\filler").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0,
                                           nullptr));
        if (!f) return GetLastError();
        LARGE_INTEGER end{};
        if (!SetFilePointerEx(f.get(), end, &end, FILE_END)) return GetLastError();
        const std::string block(512, 'f');
        DWORD error = ERROR_SUCCESS;
        while (error == ERROR_SUCCESS) {
            DWORD written = 0;
            if (!WriteFile(f.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
                error = GetLastError();
            else if (written != block.size())
                error = ERROR_DISK_FULL;
            end.QuadPart += written;
        }
        end.QuadPart -= leftFree;
        SetFilePointerEx(f.get(), end, nullptr, FILE_BEGIN);
        SetEndOfFile(f.get());
        return error;
    }

private:
    std::wstring folder_;
    bool mounted_ = false;
};

}  // namespace

// The old file stays byte for byte when the new one does not fit, by whichever way the save
// would have written it; the user is told that the disk is full.
TEST_F(DataFile, ASaveOnAFullDiskLeavesTheOldFileWhole) {
    const std::wstring folder = Path(L"small");
    SmallDisk disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "the host refused to mount a tmpfs (root is needed): the full-disk save is untested";

    // Old: one short row in less than a page. New: several pages, one more than the disk has
    // free, so that a write finds room for a part of it only.
    const LaunchList old = ListOf({kWorkedRow});
    std::vector<LaunchEntry> many;
    for (int i = 0; i < 150; ++i) many.push_back({L"C:\\" + std::wstring(80, L'p') + std::to_wstring(i) + L".exe", L"", L"", 0, 0});
    const struct {
        const char* what;
        std::wstring name;
        bool hardLink;  // a second name: written in place
        std::vector<LaunchEntry> rows;
    } cases[] = {
        {"through a file beside it, longer", L"list.tvd", false, many},
        {"through a file beside it, shorter", L"short.tvd", false, {}},
        {"in place: no file name fits beside it", std::wstring(240, L'n') + L".tvd", false, many},
        {"in place: a file of two names", L"linked.tvd", true, many},
    };
    std::vector<std::wstring> names;
    for (const auto& c : cases) {
        const std::wstring path = folder + L"\\" + c.name;
        ASSERT_TRUE(launchlist::WriteDataFile(path, c.rows.empty() ? ListOf({kWorkedRow, kWorkedRow}) : old, false, nullptr))
            << c.what;
        if (c.hardLink) {
            ASSERT_TRUE(CreateHardLinkW((path + L".2").c_str(), path.c_str(), nullptr)) << c.what;
        }
        names.push_back(path);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        // A page free for the long lists; none for the short one, which a page would hold.
        ASSERT_EQ(disk.Fill(c.rows.empty() ? 0 : 4096), static_cast<DWORD>(ERROR_DISK_FULL));
        const std::string before = ReadBytes(names[i]);
        ASSERT_FALSE(before.empty());
        testsupport::RecordedPrompts prompts;
        EXPECT_FALSE(launchlist::WriteDataFile(names[i], ListOf(c.rows), false, nullptr));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text,
                  L"ファイルを保存できません。\nディスクの空き領域が足りません。元のファイルは変更されていません。");
        EXPECT_EQ(ReadBytes(names[i]), before);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExW(names[i].c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(data.nFileSizeLow, before.size()) << "the old file was lengthened";
    }
    // No temporary file stayed behind: the filler, the lists and the second name only.
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    ASSERT_TRUE(find);
    size_t files = 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ++files;
            EXPECT_NE(data.cFileName[0], L'~') << testing::PrintToString(std::wstring(data.cFileName));
        }
    } while (FindNextFileW(find.get(), &data));
    EXPECT_EQ(files, std::size(cases) + 2);
}

// A save cut short (the program killed while it wrote) leaves its file beside the list; the next
// save or open of that list removes it, and nothing of another list or of another name.
TEST_F(DataFile, ASavesLeftoversGoOnTheListsNextSaveOrOpen) {
    const std::vector<std::wstring> leftovers = {L"~list.tvd.0123abcd.tmp", L"~LIST.TVD.89abcdef.tmp"};
    const std::vector<std::wstring> others = {
        L"~other.tvd.0123abcd.tmp", L"~list.tvd.0123abc.tmp", L"~list.tvd.0123abcd.bak",
        L"~list.tvd.0123wxyz.tmp",  L"list.tvd.0123abcd.tmp",  L"~list.tvd.tmp",
    };
    using Step = bool (*)(const std::wstring& list);
    const struct {
        const char* name;
        Step step;
    } steps[] = {
        {"save", [](const std::wstring& list) { return launchlist::WriteDataFile(list, ListOf({kWorkedRow}), false, nullptr); }},
        {"open",
         [](const std::wstring& list) {
             LaunchList read;
             return launchlist::ReadDataFile(list, read, nullptr) && read.Entries() == std::vector<LaunchEntry>{kWorkedRow};
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        WriteBytes(Path(L"list.tvd"), kWorkedExample);
        for (const std::wstring& name : leftovers) WriteBytes(Path(name), "cut short");
        for (const std::wstring& name : others) WriteBytes(Path(name), "someone else's");
        testsupport::RecordedPrompts prompts;
        ASSERT_TRUE(step.step(Path(L"list.tvd")));
        EXPECT_TRUE(prompts.boxes.empty());
        for (const std::wstring& name : leftovers)
            EXPECT_EQ(GetFileAttributesW(Path(name).c_str()), INVALID_FILE_ATTRIBUTES) << testing::PrintToString(name);
        for (const std::wstring& name : others) EXPECT_EQ(ReadBytes(Path(name)), "someone else's") << testing::PrintToString(name);
        EXPECT_EQ(ReadBytes(Path(L"list.tvd")), kWorkedExample);
        EXPECT_EQ(Files().size(), others.size() + 1);
    }
}

// Another program's save of the same list still writes its file: held as a save holds it, it
// stays through a save and an open, which go on as if it were not there; once let go, it goes.
TEST_F(DataFile, ATemporaryFileASaveStillWritesStays) {
    WriteBytes(Path(L"list.tvd"), kWorkedExample);
    const std::wstring busy = Path(L"~list.tvd.0badf00d.tmp");
    platform::UniqueFile writer(
        CreateFileW(busy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"list.tvd"), ListOf({kWorkedRow, kWorkedRow}), false, nullptr));
    EXPECT_NE(GetFileAttributesW(busy.c_str()), INVALID_FILE_ATTRIBUTES) << "taken from the save that writes it";
    LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(Path(L"list.tvd"), read, nullptr));
    EXPECT_EQ(read.Entries(), (std::vector<LaunchEntry>{kWorkedRow, kWorkedRow}));
    EXPECT_NE(GetFileAttributesW(busy.c_str()), INVALID_FILE_ATTRIBUTES) << "taken from the save that writes it";
    EXPECT_TRUE(prompts.boxes.empty());
    writer.reset();
    ASSERT_TRUE(launchlist::WriteDataFile(Path(L"list.tvd"), ListOf({kWorkedRow}), false, nullptr));
    EXPECT_EQ(GetFileAttributesW(busy.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Files(), std::vector<std::wstring>{L"list.tvd"});
}
