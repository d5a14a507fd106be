// How soon a run puts a started window in its place: TOLVANE.EXE -p of probe entries with a
// place each, every probe recording how long after it showed its window the window was moved
// (microseconds, its own clock). The median and the 90th percentile over every window: one
// entry alone (15 runs), and 20 entries started together (5 runs).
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


std::string ReadAll(const std::wstring& path) {
    platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (f && ReadFile(f.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// The delays the probes recorded, in milliseconds.
std::vector<double> PlacedAfter(const std::string& log) {
    std::vector<double> delays;
    const std::string tag = "placed-after-us=";
    for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1))
        delays.push_back(std::stod(log.substr(at + tag.size())) / 1000.0);
    return delays;
}

// One run to its end (it waits for every window); false when it did not end within a minute.
bool RunList(const std::wstring& commandLine) {
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return false;
    platform::UniqueHandle thread(process.hThread), child(process.hProcess);
    return WaitForSingleObject(child.get(), 60000) == WAIT_OBJECT_0;
}

}  // namespace

int wmain() {
    const ProbeBench bench(L"tolvane-placement-bench");
    const std::wstring &bin = bench.bin, &work = bench.work, &probe = bench.probe, &log = bench.log;

    MONITORINFOEXW primary{};
    primary.cbSize = sizeof primary;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    for (const auto& [entries, runs] : {std::pair<size_t, int>{1, 15}, std::pair<size_t, int>{20, 5}}) {
        std::vector<launchlist::LaunchEntry> rows;
        for (size_t i = 0; i < entries; ++i) {
            rows.push_back({probe, work, L"/window /placed /stay=3000", launchlist::kNormal, launchlist::kRun});
            const int32_t offset = static_cast<int32_t>(20 * i);
            rows.back().Options.Place = launchlist::WindowPlace{
                primary.szDevice,
                {primary.rcMonitor.left, primary.rcMonitor.top, primary.rcMonitor.right, primary.rcMonitor.bottom},
                {40 + offset, 30 + offset, 440 + offset, 330 + offset}};
        }
        const std::wstring list = work + L"places.tvd";
        WriteBytes(list, launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes);

        std::vector<double> delays;
        size_t missing = 0;
        for (int run = 0; run < runs; ++run) {
            DeleteFileW(log.c_str());
            if (!RunList(L"\"" + bin + L"TOLVANE.EXE\" -p \"" + list + L"\"")) {
                std::printf("placement: a run did not end within a minute\n");
                return 1;
            }
            const std::vector<double> found = PlacedAfter(ReadAll(log));
            missing += entries - std::min(entries, found.size());
            delays.insert(delays.end(), found.begin(), found.end());
            Sleep(3500);  // the probes end before the next run
        }
        if (delays.empty()) {
            std::printf("placement: no window was placed\n");
            return 1;
        }
        std::sort(delays.begin(), delays.end());
        std::printf("window placed after it was shown, %2zu started together (%3zu windows, ms): median %5.1f | 90th "
                    "percentile %5.1f | most %5.1f%s\n",
                    entries, delays.size(), Median(delays), delays[delays.size() * 9 / 10], delays.back(),
                    missing > 0 ? " (some not placed)" : "");
    }
    return 0;
}
