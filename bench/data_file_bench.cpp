// ReadDataFile and WriteDataFile on the largest list, against a plain read and write of the
// same bytes in the same folder (the floor).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_rows.h"
#include "platform/unique.h"
#include "tolvane/launchlist/data_file.h"

namespace launchlist = tolvane::launchlist;

namespace {
// The median of seven runs.
template <typename F>
double MedianMs(F&& once) {
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const double start = Now();
        once();
        times.push_back(Now() - start);
    }
    return Median(times);
}
}  // namespace

int wmain() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring ours = std::wstring(temp) + L"tolvane-bench.tvd";
    const std::wstring plain = std::wstring(temp) + L"tolvane-bench-plain.tvd";

    launchlist::LaunchList list;
    list.AddRead(LargestList());
    const double write = MedianMs([&] {
        if (!launchlist::WriteDataFile(ours, list, false, nullptr)) std::abort();
    });

    std::string bytes;
    {
        platform::UniqueFile f(CreateFileW(ours.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size;
        GetFileSizeEx(f.get(), &size);
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read;
        ReadFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    }
    const double plainWrite = MedianMs([&] {
        std::string copy = bytes;  // a writer makes its bytes first
        platform::UniqueFile f(CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written;
        WriteFile(f.get(), copy.data(), static_cast<DWORD>(copy.size()), &written, nullptr);
        FlushFileBuffers(f.get());
    });
    const double read = MedianMs([&] {
        launchlist::LaunchList into;
        if (!launchlist::ReadDataFile(ours, into, nullptr) || into.Count() != launchlist::kMaxRows) std::abort();
    });
    // The floor reads into a buffer of its own each time, as any reader must.
    const double plainRead = MedianMs([&] {
        platform::UniqueFile f(CreateFileW(plain.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        std::string back(bytes.size(), '\0');
        DWORD got;
        ReadFile(f.get(), back.data(), static_cast<DWORD>(back.size()), &got, nullptr);
    });
    // Touching fresh memory is what most of the time goes to on some virtual machines.
    const double touch = MedianMs([&] {
        std::string fresh(bytes.size() * 2, '\1');
        if (fresh[bytes.size()] != '\1') std::abort();
    });
    DeleteFileW(ours.c_str());
    DeleteFileW(plain.c_str());
    std::printf("data file (Wine, %zu bytes): WriteDataFile %.1f ms vs plain write+flush %.1f ms (ratio %.2f); "
                "ReadDataFile %.1f ms vs plain read %.1f ms (ratio %.2f, goal 1.50 or less); touching %zu fresh bytes takes %.1f ms\n",
                bytes.size(), write, plainWrite, write / plainWrite, read, plainRead, read / plainRead,
                bytes.size() * 2, touch);
    return 0;
}
