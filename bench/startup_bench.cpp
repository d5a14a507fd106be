// Start-up time of TOLVANE against floors measured in the same run: a batch run of an empty
// list against the smallest GUI program (the probe) started and ended, and the editor's start to
// a visible window against the system's notepad to its window. Medians of 15 runs of each, taken
// in turn with the floor's.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"

namespace {

constexpr int kRuns = 15;

template <typename F>
double TimeOf(F& once) {
    const double start = Now();
    once();
    return Now() - start;
}

// Medians of ours and of the floor, their runs taken in turn, so that what else the machine
// does meanwhile weighs on both alike.
template <typename Ours, typename Floor>
std::pair<double, double> MediansInTurn(Ours ours, Floor floor) {
    std::vector<double> ourTimes, floorTimes;
    for (int i = 0; i < kRuns; ++i) {
        floorTimes.push_back(TimeOf(floor));
        ourTimes.push_back(TimeOf(ours));
    }
    return {Median(ourTimes), Median(floorTimes)};
}

// A program of the system, by full path, until its first visible window of the class.
void StartToWindow(const std::wstring& path, const wchar_t* className) {
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        std::abort();
    const platform::UniqueHandle thread(process.hThread), child(process.hProcess);
    if (!e2e::WaitForMainWindow(process.dwProcessId, className, 30000)) std::abort();
    TerminateProcess(child.get(), 0);
    WaitForSingleObject(child.get(), 10000);
}

std::wstring EmptyList() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"tolvane-startup-bench.tvd";
    const char bytes[] = {'T', 'V', 100, 0, 0, 0};
    platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!WriteFile(f.get(), bytes, sizeof bytes, &written, nullptr)) std::abort();
    return path;
}

void Report(const char* what, double ours, const char* floorName, double floor, double goal) {
    std::printf("startup: %s %.1f ms, %s %.1f ms, ratio %.2f (goal %.2f or less)\n", what, ours, floorName, floor,
                ours / floor, goal);
}

}  // namespace

int wmain() {
    // Wine starts its desktop process with the first window and ends it with the last; on
    // Windows the desktop is always there. A window of our own keeps it for the whole run.
    HWND keepDesktop = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring notepad = std::wstring(system) + L"\\notepad.exe";
    const std::wstring list = EmptyList();

    const auto [batch, probe] = MediansInTurn(
        [&] {
            e2e::Program p = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
            p.WaitForExit();
        },
        [] {
            e2e::Program p = e2e::Program::Start(L"PROBE.EXE", L"");
            p.WaitForExit();
        });
    const auto [editor, notepadStart] = MediansInTurn(
        [] {
            e2e::Program p = e2e::Program::Start(L"TOLVANE.EXE", L"");
            e2e::WaitForMainWindow(p.ProcessId(), L"TolvaneMainWindow", 30000);
            p.Kill();
        },
        [&] { StartToWindow(notepad, L"Notepad"); });
    Report("TOLVANE -p on an empty list, start to exit", batch, "the probe's start to exit", probe, 1.5);
    Report("TOLVANE to visible window", editor, "notepad to visible window", notepadStart, 0.9);
    std::printf("startup: TOLVANE to visible window / the probe's start to exit: %.2f\n", editor / probe);
    DeleteFileW(list.c_str());
    DestroyWindow(keepDesktop);
    return 0;
}
