// A batch start of N probe entries, from launching the command until the last probe has
// recorded its start: TOLVANE.EXE -p, the floor (a program that calls CreateProcessW N times)
// and what a user would write instead (a .cmd file of "start" lines run by cmd /c).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_probe.h"
#include "platform/ansi.h"
#include "platform/unique.h"
#include "tolvane/launchlist/data_file_codec.h"

namespace launchlist = tolvane::launchlist;

namespace {

size_t Lines(const std::wstring& path) {
    platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!f) return 0;
    char buffer[65536];
    DWORD read = 0;
    size_t lines = 0;
    while (ReadFile(f.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        lines += static_cast<size_t>(std::count(buffer, buffer + read, '\n'));
    return lines;
}

// Milliseconds from the start of the command until the log holds n records.
double TimeToRecords(std::wstring commandLine, const std::wstring& log, size_t n) {
    DeleteFileW(log.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return -1;
    platform::UniqueHandle thread(process.hThread), child(process.hProcess);
    while (Lines(log) < n) {
        if (Now() - start > 60000) return -1;
        Sleep(1);
    }
    const double elapsed = Now() - start;
    WaitForSingleObject(child.get(), 10000);
    return elapsed;
}

}  // namespace

int wmain() {
    const ProbeBench bench(L"tolvane-batch-bench");
    const std::wstring &bin = bench.bin, &work = bench.work, &probe = bench.probe, &log = bench.log;

    std::printf("batch start of N probes (median of 7, ms): TOLVANE -p | floor (CreateProcessW) | .cmd file | "
                "ratio to floor | ratio to .cmd\n");
    for (size_t n : {size_t{20}, size_t{100}}) {
        std::vector<launchlist::LaunchEntry> rows;
        std::string script = "@echo off\r\n";
        for (size_t i = 0; i < n; ++i) {
            rows.push_back({probe, work, std::to_wstring(i), launchlist::kNormal, launchlist::kRun});
            // No trailing backslash: before a quote it would escape it.
            script += "start \"\" /D \"" + *platform::ToAnsi(work.substr(0, work.size() - 1)) + "\" \"" + *platform::ToAnsi(probe) + "\" " +
                      std::to_string(i) + "\r\n";
        }
        const std::wstring list = work + L"list.tvd";
        const std::wstring cmd = work + L"run.cmd";
        WriteBytes(list, launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes);
        WriteBytes(cmd, script);

        std::vector<double> tolvane, floor, batchFile;
        for (int run = 0; run < 7; ++run) {
            tolvane.push_back(TimeToRecords(L"\"" + bin + L"TOLVANE.EXE\" -p \"" + list + L"\"", log, n));
            floor.push_back(TimeToRecords(L"\"" + bin + L"spawn_floor.exe\" \"" + probe + L"\" " + std::to_wstring(n), log, n));
            batchFile.push_back(TimeToRecords(L"cmd.exe /c \"" + cmd + L"\"", log, n));
        }
        const double t = Median(tolvane), f = Median(floor), c = Median(batchFile);
        std::printf("N = %3zu: %7.0f | %7.0f | %7.0f | %.2f | %.2f%s\n", n, t, f, c, t / f, t / c,
                    n == 20 ? " (goal for the ratio to floor: 1.10 or less)" : "");
    }
    return 0;
}
