// Start-up time of TOLVANE: from the process start until its main window is visible, against
// the floor of starting and ending the smallest GUI program (the probe) on the same machine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/registry.h"
#include "tests/e2e/driver.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename F>
double MedianOf(int runs, F once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        once();
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end));
    }
    return Median(times);
}

}  // namespace

int wmain() {
    // Wine starts its desktop process with the first window and ends it with the last; on
    // Windows the desktop is always there. A window of our own keeps it for the whole run.
    HWND keepDesktop = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const int runs = 15;
    const double floor = MedianOf(runs, [] {
        e2e::Program probe = e2e::Program::Start(L"PROBE.EXE", L"");
        probe.WaitForExit();
    });
    const double tolvane = MedianOf(runs, [] {
        e2e::Program program = e2e::Program::Start(L"TOLVANE.EXE", L"");
        e2e::WaitForMainWindow(program.ProcessId(), L"TolvaneMainWindow", 30000);
        program.Kill();
    });
    std::printf("startup: TOLVANE to visible window %.1f ms, smallest program start+exit %.1f ms, ratio %.2f\n",
                tolvane, floor, tolvane / floor);
    DestroyWindow(keepDesktop);
    return 0;
}
