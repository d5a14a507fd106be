#pragma once
// Files and folders that the Windows tests make for themselves.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/unique.h"

namespace testfiles {

// Removes the folder with everything in it, read-only entries included. The folder may be
// written with or without its trailing backslash.
inline void RemoveTree(std::wstring folder) {
    if (folder.empty()) return;
    if (folder.back() != L'\\') folder += L'\\';
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    find.reset();
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

// A name in the system's temporary folder.
inline std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder) + name;
}

// What ReadBytes gives for a file that cannot be opened: no file's bytes are compared with it
// by accident, and a failed check shows it plainly.
inline const std::string kNoFile = "-";

// The whole file's bytes, or kNoFile when it cannot be opened.
inline std::string ReadBytes(const std::wstring& path) {
    platform::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return kNoFile;
    std::string bytes;
    char piece[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), piece, sizeof piece, &read, nullptr) && read > 0) bytes.append(piece, read);
    return bytes;
}

// Makes the file (or empties it) and writes the bytes. A fixture that could not be written
// fails the test that made it, not a later check.
inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        ADD_FAILURE() << "cannot write the fixture file " << testing::PrintToString(path);
    }
}

}  // namespace testfiles
