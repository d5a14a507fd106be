// Batch runs as a shortcut or the shell starts them: TOLVANE.EXE -p FILE, with the probe as
// the program and as the associated program of a document type the test registers.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file_codec.h"

using launchlist::LaunchEntry;

namespace {

const wchar_t kMainClass[] = L"TolvaneMainWindow";
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
const wchar_t kDocExtension[] = L".tvprobe";
const wchar_t kDocClass[] = L"tvprobefile";

class Batch : public testing::Test {
protected:
    void SetUp() override {
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane batch " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"work").c_str(), nullptr);
        probe_ = folder_ + L"PROBE.EXE";
        CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), probe_.c_str(), FALSE);
        log_ = folder_ + L"probe.log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
        RegisterDocumentType();
    }

    void TearDown() override {
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocExtension);
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocClass);
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        SHFileOperationDelete(folder_);
    }

    static void SHFileOperationDelete(const std::wstring& folder) {
        WIN32_FIND_DATAW data;
        platform::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &data));
        if (find) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    SHFileOperationDelete(folder + name + L"\\");
                } else {
                    DeleteFileW((folder + name).c_str());
                }
            } while (FindNextFileW(find.get(), &data));
        }
        find.reset();
        RemoveDirectoryW(folder.c_str());
    }

    void RegisterDocumentType() {
        platform::UniqueKey key;
        platform::CreateKey(HKEY_CLASSES_ROOT, kDocExtension, key);
        platform::WriteStringValue(key.get(), L"", kDocClass);
        platform::CreateKey(HKEY_CLASSES_ROOT, std::wstring(kDocClass) + L"\\shell\\open\\command", key);
        platform::WriteStringValue(key.get(), L"", L"\"" + probe_ + L"\" \"%1\"");
    }

    std::wstring File(const std::wstring& name, const std::string& content = "x") const {
        const std::wstring path = folder_ + name;
        platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written;
        WriteFile(f.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        return path;
    }

    std::wstring DataFile(const std::wstring& name, const std::vector<LaunchEntry>& rows) const {
        launchlist::Encoded encoded = launchlist::EncodeDataFile(rows, false, platform::ToAnsi);
        return File(name, encoded.bytes);
    }

    // Starts TOLVANE with the arguments, answers no box, and waits for its end.
    void RunToEnd(const std::wstring& arguments) {
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", arguments);
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "still running";
        EXPECT_EQ(code, 0u);
    }

    std::vector<e2e::ProbeRecord> Records() const { return e2e::ReadProbeLog(log_); }

    std::wstring folder_, probe_, log_;
};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const e2e::ProbeRecord* FindRecord(const std::vector<e2e::ProbeRecord>& records, const std::wstring& tail) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const e2e::ProbeRecord& r) { return EndsWith(r.commandLine, tail); });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(Batch, StartsProgramsAndDocumentsInTheirWindowStates) {
    const std::wstring work = folder_ + L"work";
    const std::wstring docOne = File(L"doc one.tvprobe");
    const std::wstring docTwo = File(L"doc2.tvprobe");
    const std::wstring list = DataFile(L"list.tvd", {
        {probe_, work, L"a1 a2", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"", launchlist::kMaximised, launchlist::kRun},
        {docOne, L"", L"", launchlist::kMinimised, launchlist::kRun},
        {docTwo, work, L"-x", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"stopped", launchlist::kNormal, launchlist::kStop},
        {probe_, L"", L"unknown state", 5, launchlist::kRun},
    });
    RunToEnd(L"-p " + list);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 4));
    Sleep(300);  // anything started by mistake would have recorded by now
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);

    const e2e::ProbeRecord* withArguments = FindRecord(records, L" a1 a2");
    ASSERT_NE(withArguments, nullptr);
    EXPECT_EQ(withArguments->currentFolder, work);
    EXPECT_EQ(withArguments->showCommand, 5);

    const e2e::ProbeRecord* bare = FindRecord(records, L"PROBE.EXE\"");
    ASSERT_NE(bare, nullptr) << "a program without arguments receives none";
    EXPECT_EQ(bare->currentFolder + L"\\", folder_) << "an empty working folder gives the file's folder";
    EXPECT_EQ(bare->showCommand, 3);

    const e2e::ProbeRecord* document = FindRecord(records, L"\"" + docOne + L"\"");
    ASSERT_NE(document, nullptr) << "a document path with a blank arrives as one quoted parameter";
    EXPECT_EQ(document->showCommand, 7);

    const e2e::ProbeRecord* documentWithArguments = FindRecord(records, L"-x \"" + docTwo + L"\"");
    ASSERT_NE(documentWithArguments, nullptr);
    EXPECT_EQ(documentWithArguments->currentFolder, work);
}
