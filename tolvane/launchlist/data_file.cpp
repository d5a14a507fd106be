#include "tolvane/launchlist/data_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ansi.h"
#include "platform/grow_buffer.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/launchlist/temp_file_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"

namespace tolvane::launchlist {
namespace {

void RestoreDefaultPointer() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

// A whole path in the form the system takes at any length.
std::wstring ExtendedForm(const std::wstring& full) {
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The path as given while it is short; a long one in the form that has no length limit.
std::wstring SystemPath(const std::wstring& path) {
    if (path.size() < MAX_PATH - 12) return path;
    const std::wstring full = paths::FullPath(path);
    return full.empty() ? path : ExtendedForm(full);
}

// What a read found: the header and what followed it.
struct FileContents {
    Header header;
    DecodedFile file;
    // The file the handle reached, as a save of the list writes it (for a link, its target).
    std::wstring finalPath;
};

// The path of the file an open handle reached, links followed; empty when the system cannot say.
std::wstring FinalPathOf(HANDLE file) {
    return platform::GrowBuffer(platform::TooSmall::NeedsSize, 0, [&](wchar_t* buffer, DWORD size) {
               return GetFinalPathNameByHandleW(file, buffer, size, VOLUME_NAME_DOS);
           }).value_or(std::wstring());
}

// Bytes read at a time: the records are decoded as they come, so the file's bytes are never
// all in memory (touching fresh memory is most of a large read's cost).
constexpr size_t kPieceBytes = 256 * 1024;

// Reads up to `wanted` bytes into the buffer; how many came (0 at the end or on a failure).
size_t ReadPiece(HANDLE file, std::string& buffer, size_t wanted) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(wanted), &read, nullptr)) return 0;
    return read;
}

// Feeds the file's bytes after the header to the decoder until it wants no more.
template <typename Decoder>
void FeedPieces(HANDLE file, std::string& piece, size_t size, Decoder& decoder) {
    for (size_t done = kHeaderSize; done < size;) {
        const size_t read = ReadPiece(file, piece, std::min(piece.size(), size - done));
        if (read == 0 || !decoder.Feed(std::string_view(piece.data(), read))) break;
        done += read;
    }
}

// The header and what follows it, read until the decoder wants no more. Held without sharing
// while it is read.
std::optional<FileContents> ReadContents(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER fileSize{};
    if (!GetFileSizeEx(file.get(), &fileSize)) return std::nullopt;
    // Version 110 holds its block after the records; the decoder stops at the first byte it
    // does not want, so only the size of a pointer bounds it.
    const auto fileBytes = static_cast<unsigned long long>(fileSize.QuadPart);
    const size_t size = static_cast<size_t>(std::min<unsigned long long>(fileBytes, SIZE_MAX / 2));
    std::string piece(std::max(std::min(size, kPieceBytes), kHeaderSize), '\0');
    FileContents contents;
    contents.finalPath = FinalPathOf(file.get());
    contents.header = DecodeHeader(std::string_view(piece.data(), ReadPiece(file.get(), piece, kHeaderSize)));
    if (!contents.header.isDataFile) return contents;
    const size_t records = size > kHeaderSize ? size - kHeaderSize : 0;
    DataFileDecoder decoder(contents.header, records, platform::FromAnsi, platform::ConvertsBack);
    FeedPieces(file.get(), piece, size, decoder);
    contents.file = decoder.Finish();
    if (contents.file.extensionDamaged) {
        // The records again, their texts this time: the block had them.
        LARGE_INTEGER start{};
        start.QuadPart = kHeaderSize;
        RecordDecoder plain(contents.header.count, records, platform::FromAnsi, platform::ConvertsBack);
        if (SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) FeedPieces(file.get(), piece, size, plain);
        contents.file.entries = plain.Take();
    }
    return contents;
}

// A write to a disk file that takes fewer bytes than given ran out of room.
bool WriteWhole(HANDLE file, const char* bytes, size_t count) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr)) return false;
    if (written == count) return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    return WriteWhole(file, bytes.data(), bytes.size()) && FlushFileBuffers(file);
}

// The file a save writes: for a link, the file it points to, so that the link stays a link.
std::wstring SaveTarget(const std::wstring& path) {
    const std::wstring full = paths::FullPath(path);
    if (full.empty()) return {};
    const std::wstring extended = ExtendedForm(full);
    platform::UniqueFile file(CreateFileW(extended.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return extended;
    const std::wstring final = FinalPathOf(file.get());
    return final.empty() ? extended : final;
}

bool IsLackOfSpace(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// The error of the last failed call, never ERROR_SUCCESS: a failure must stay one.
DWORD LastFailure() {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
}

bool WriteAt(HANDLE file, LONGLONG offset, const char* bytes, size_t count) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteWhole(file, bytes, count);
}

bool SetEnd(HANDLE file, LONGLONG size) {
    LARGE_INTEGER end{};
    end.QuadPart = size;
    return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Overwrites an open file with the bytes; ERROR_SUCCESS or why not. Before the first old byte
// is overwritten, the part past the old end is written for real and flushed: a longer end set
// alone is sparse on many file systems and reserves nothing, so a full disk would fail half-way
// through the old content. A sparse or compressed file may need new room for any byte, so it
// is not overwritten at all.
DWORD WriteInPlace(HANDLE file, const std::string& bytes) {
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandle(file, &info) || !GetFileSizeEx(file, &size)) return LastFailure();
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_SPARSE_FILE | FILE_ATTRIBUTE_COMPRESSED)) return ERROR_NOT_SUPPORTED;
    const LONGLONG oldSize = size.QuadPart;
    const auto newSize = static_cast<LONGLONG>(bytes.size());
    if (newSize > oldSize) {
        if (!WriteAt(file, oldSize, bytes.data() + oldSize, bytes.size() - static_cast<size_t>(oldSize)) ||
            !FlushFileBuffers(file)) {
            const DWORD error = LastFailure();
            SetEnd(file, oldSize);
            return error;
        }
    }
    const size_t head = static_cast<size_t>(std::min(oldSize, newSize));
    if (!WriteAt(file, 0, bytes.data(), head) || !SetEnd(file, newSize) || !FlushFileBuffers(file)) return LastFailure();
    return ERROR_SUCCESS;
}

DWORD WriteInPlace(const std::wstring& target, bool exists, const std::string& bytes) {
    platform::UniqueFile file(CreateFileW(target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                          exists ? OPEN_EXISTING : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastFailure();
    const DWORD error = WriteInPlace(file.get(), bytes);
    if (error != ERROR_SUCCESS && !exists) {
        file.reset();
        DeleteFileW(target.c_str());
    }
    return error;
}

// A file beside the target, new, that no one else uses: its name holds the target's. It is held
// without sharing while it is written, so a later save's removal of leftovers cannot take it.
platform::UniqueFile CreateTempBeside(const std::wstring& target, std::wstring& name) {
    const std::wstring folder = paths::GetFolderPart(target);
    const std::wstring list = paths::GetFileNamePart(target);
    const DWORD seed = GetTickCount() ^ GetCurrentProcessId();
    for (DWORD attempt = 0; attempt < 16; ++attempt) {
        name = folder + TempFileName(list, seed + attempt);
        platform::UniqueFile file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return platform::UniqueFile();
}

// Removes the files that saves of the target cut short left beside it (TempFileName's names for
// it, nothing else). A save still writing its file holds it without sharing, so the removal
// fails and the file stays; any failure is left as it is.
void RemoveLeftoverTemps(const std::wstring& target) {
    const std::wstring folder = paths::GetFolderPart(target);
    const std::wstring list = paths::GetFileNamePart(target);
    WIN32_FIND_DATAW found;
    const platform::UniqueFind find(FindFirstFileExW((folder + L"~*.tmp").c_str(), FindExInfoBasic, &found,
                                                     FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsTempFileOf(found.cFileName, list))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(find.get(), &found));
}

// How a save through a file beside the target ended.
struct TempOutcome {
    DWORD error = ERROR_SUCCESS;
    // The folder took no file beside the target, or no renaming of one, for a reason other
    // than room: the target may be written where it is.
    bool refusedBeside = false;
};

// The new bytes go to a file beside the target, which then takes the target's place in one
// step: a failure at any point leaves the old file as it was.
TempOutcome ReplaceThroughTemp(const std::wstring& target, bool exists, const std::string& bytes) {
    std::wstring temp;
    {
        platform::UniqueFile file = CreateTempBeside(target, temp);
        if (!file) {
            const DWORD error = LastFailure();
            return {error, !IsLackOfSpace(error)};
        }
        if (!WriteAll(file.get(), bytes)) {
            const DWORD error = LastFailure();
            file.reset();
            DeleteFileW(temp.c_str());
            return {error, false};
        }
    }
    const bool moved = exists ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                             nullptr, nullptr)
                              : MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (moved) return {};
    const DWORD error = LastFailure();
    DeleteFileW(temp.c_str());
    return {error, error == ERROR_ACCESS_DENIED};
}

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// ERROR_SUCCESS, or why nothing was written.
DWORD SaveBytes(const std::wstring& path, const std::string& bytes) {
    const std::wstring target = SaveTarget(path);
    if (target.empty()) return ERROR_INVALID_NAME;
    RemoveLeftoverTemps(target);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        // Refused as the direct write would be: a folder, a read-only file, a file in use.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
        platform::UniqueFile file(
            CreateFileW(target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file) return LastFailure();
        // A file of several names stays one file only when it is written where it is.
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks > 1)
            return WriteInPlace(file.get(), bytes);
    }
    const TempOutcome outcome = ReplaceThroughTemp(target, exists, bytes);
    if (outcome.error == ERROR_SUCCESS) {
        // The new file takes the old one's place, and its attributes.
        if (exists && (attributes & kKeptAttributes))
            SetFileAttributesW(target.c_str(), (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
        return ERROR_SUCCESS;
    }
    // Only a folder that takes no file beside the target is written in place; after a lack of
    // room the old file is left alone.
    if (!outcome.refusedBeside) return outcome.error;
    return WriteInPlace(target, exists, bytes);
}

// Which row and field keep a list from being saved, and why: the user has no other way to
// find it.
std::wstring ProblemText(const Encoded& encoded) {
    constexpr struct {
        EncodeProblem problem;
        UINT textId;
    } kTexts[] = {{EncodeProblem::FieldTooLong, IDS_SAVE_FIELD_TOO_LONG},
                  {EncodeProblem::TooManyRows, IDS_SAVE_TOO_MANY_ROWS}};
    constexpr UINT kFieldNames[] = {IDS_COL_FILE_PATH, IDS_COL_WORKING_FOLDER, IDS_COL_ARGUMENT};
    const size_t shown = encoded.problem == EncodeProblem::TooManyRows ? encoded.row : encoded.row + 1;
    std::vector<std::wstring> inserts{std::to_wstring(shown)};
    if (encoded.field >= 0 && encoded.field < 3) inserts.push_back(platform::LoadText(kFieldNames[encoded.field]));
    for (const auto& entry : kTexts)
        if (entry.problem == encoded.problem) return platform::LoadText(entry.textId, inserts);
    return {};
}

}  // namespace

bool ReadDataFile(const std::wstring& path, LaunchList& list, platform::MessageOwner owner) {
    std::optional<FileContents> contents = ReadContents(path);
    if (!contents) {
        platform::ShowTextMessage(owner.get(), IDS_CANNOT_OPEN, MB_OK | MB_ICONERROR);
        RestoreDefaultPointer();
        return false;
    }
    if (!contents->header.isDataFile) {
        platform::ShowTextMessage(owner.get(), IDS_NOT_DATA_FILE, MB_OK | MB_ICONERROR);
        RestoreDefaultPointer();
        return false;
    }
    // Beside the file the list's saves write, which for a link is the file it points to: the
    // read's own handle names it.
    RemoveLeftoverTemps(contents->finalPath.empty() ? SystemPath(path) : contents->finalPath);
    // Version 110 is this program's own; every other newer one is asked about.
    if (contents->header.version > kFormatVersion && contents->header.version != kExtendedFormatVersion &&
        platform::ShowTextMessage(owner.get(), IDS_NEWER_VERSION, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1) != IDYES) {
        RestoreDefaultPointer();
        return false;
    }
    if (contents->file.extensionDamaged)
        platform::ShowTextMessage(owner.get(), IDS_EXTENSION_DAMAGED, MB_OK | MB_ICONEXCLAMATION);
    else
        list.FirstDelaySeconds = contents->file.firstDelaySeconds;
    list.AddRead(std::move(contents->file.entries));
    return true;
}

bool WriteDataFile(const std::wstring& path, const LaunchList& list, bool templateOnly, HWND owner) {
    std::vector<LaunchEntry> scratch;  // a sorted view is not what is saved: the file's order is
    const Encoded encoded =
        EncodeDataFile(list.InFileOrder(scratch), templateOnly, platform::ToAnsi, list.FirstDelaySeconds);
    const DWORD error = encoded.problem == EncodeProblem::None ? SaveBytes(path, encoded.bytes) : ERROR_SUCCESS;
    const bool written = encoded.problem == EncodeProblem::None && error == ERROR_SUCCESS;
    if (!written) {
        std::wstring text = platform::LoadText(IDS_CANNOT_SAVE);
        if (encoded.problem != EncodeProblem::None) text += L"\n" + ProblemText(encoded);
        if (IsLackOfSpace(error)) text += L"\n" + platform::LoadText(IDS_SAVE_DISK_FULL);
        platform::ShowMessage(owner, text, platform::LoadText(platform::kTitleTextId), MB_OK | MB_ICONERROR);
    }
    if (templateOnly) RestoreDefaultPointer();
    return written;
}

}  // namespace tolvane::launchlist
