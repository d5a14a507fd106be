#pragma once
// What the benchmarks that start the probe share: a folder of their own in the temporary folder
// with a copy of the probe and its log, and the desktop kept for the whole run.
#include <windows.h>

#include <string>

#include "platform/unique.h"

// The folder of the running benchmark, with its trailing backslash: the programs sit there.
inline std::wstring BenchFolder() {
    wchar_t buffer[MAX_PATH];
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path(buffer);
    return path.substr(0, path.rfind(L'\\') + 1);
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
    platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written;
    WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

struct ProbeBench {
    // name: the benchmark's folder under the temporary folder.
    explicit ProbeBench(const wchar_t* name) {
        // Wine starts its desktop process with the first window and ends it with the last; on
        // Windows the desktop is always there. A window of our own keeps it for the whole run.
        keepDesktop = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        work = std::wstring(temp) + name + L"\\";
        CreateDirectoryW(work.c_str(), nullptr);
        probe = work + L"PROBE.EXE";
        CopyFileW((bin + L"PROBE.EXE").c_str(), probe.c_str(), FALSE);
        log = work + L"probe.log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log.c_str());
    }
    ~ProbeBench() { DestroyWindow(keepDesktop); }
    ProbeBench(const ProbeBench&) = delete;
    ProbeBench& operator=(const ProbeBench&) = delete;

    HWND keepDesktop = nullptr;
    const std::wstring bin = BenchFolder();
    std::wstring work, probe, log;
};
