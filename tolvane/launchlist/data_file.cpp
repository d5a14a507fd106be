#include "tolvane/launchlist/data_file.h"

#include <algorithm>
#include <vector>

#include "platform/ansi.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"

namespace tolvane::launchlist {
namespace {

void RestoreDefaultPointer() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

// The file's bytes in one read, no more than a data file can hold. Held without sharing.
std::optional<std::string> ReadWholeFile(const std::wstring& path) {
    platform::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
    std::string bytes(std::min<size_t>(static_cast<size_t>(size.QuadPart), kMaxDataFileSize), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr) ||
            read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(file);
}

std::wstring FullPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

// The new content goes to a temporary file beside the target, which then takes the target's
// place in one step: a failure at any point leaves the old file as it was.
bool ReplaceWithBytes(const std::wstring& path, const std::string& bytes) {
    const std::wstring target = FullPath(path);
    const size_t slash = target.find_last_of(L'\\');
    if (target.empty() || slash == std::wstring::npos) return false;
    const std::wstring folder = target.substr(0, slash + 1);

    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        // Refused as the direct write would be: a folder, a read-only file, a file in use.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        platform::UniqueFile probe(
            CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe) return false;
    }

    wchar_t temp[MAX_PATH + 16];
    if (folder.size() >= MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"tvd", 0, temp)) return false;
    bool ok;
    {
        platform::UniqueFile file(
            CreateFileW(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = file && WriteAll(file.get(), bytes);
    }
    if (ok) {
        ok = exists ? ReplaceFileW(target.c_str(), temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(temp, target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) DeleteFileW(temp);
    return ok;
}

}  // namespace

bool ReadDataFile(const std::wstring& path, LaunchList& list, HWND owner) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        platform::ShowTextMessage(owner, IDS_CANNOT_OPEN, MB_OK | MB_ICONERROR);
        RestoreDefaultPointer();
        return false;
    }
    const Header header = DecodeHeader(*bytes);
    if (!header.isDataFile) {
        platform::ShowTextMessage(owner, IDS_NOT_DATA_FILE, MB_OK | MB_ICONERROR);
        RestoreDefaultPointer();
        return false;
    }
    if (header.version > kFormatVersion &&
        platform::ShowTextMessage(owner, IDS_NEWER_VERSION, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1) != IDYES) {
        RestoreDefaultPointer();
        return false;
    }
    list.AddRead(DecodeRecords(*bytes, header.count, platform::FromAnsi));
    return true;
}

bool WriteDataFile(const std::wstring& path, const LaunchList& list, bool templateOnly, HWND owner) {
    const Encoded encoded = EncodeDataFile(list.Entries(), templateOnly, platform::ToAnsi);
    const bool written = encoded.problem == EncodeProblem::None && ReplaceWithBytes(path, encoded.bytes);
    if (!written) platform::ShowTextMessage(owner, IDS_CANNOT_SAVE, MB_OK | MB_ICONERROR);
    if (templateOnly) RestoreDefaultPointer();
    return written;
}

}  // namespace tolvane::launchlist
