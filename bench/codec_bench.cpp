// The data-file codec on the largest list, against writing and reading the same bytes to and
// from a file (the floor).
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_rows.h"
#include "tests/native/test_ansi.h"
#include "tolvane/launchlist/data_file_codec.h"

namespace launchlist = tolvane::launchlist;

namespace {
using Clock = std::chrono::steady_clock;

// Reports the fastest of the runs rather than the median, so one slow run caused by other load
// cannot raise the figure; for runs of 12, 9 and 11 ms it returns 9. The start value 1e300 is
// replaced by the first run.
template <typename F>
double BestMs(int runs, F&& once) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        once();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}
}  // namespace

int main() {
    const auto rows = LargestList();
    std::string bytes;
    // bytes is captured by reference, so the decode and the plain write and read below all use the
    // output of the last encode run.
    const double encode = BestMs(5, [&] { bytes = launchlist::EncodeDataFile(rows, false, testansi::ToAnsi).bytes; });
    const double decode = BestMs(5, [&] {
        // Decoding reads the record count from the header and then that many records; the abort
        // keeps a decoder that drops rows from looking fast.
        auto header = launchlist::DecodeHeader(bytes);
        auto decoded = launchlist::DecodeRecords(bytes, header.count, testansi::FromAnsi);
        if (decoded.size() != rows.size()) std::abort();
    });
    // The codec's native build runs this, so the plain floor uses a fixed POSIX path, which is
    // removed after the read floor.
    const char* path = "/tmp/tolvane-codec-bench.tvd";
    const double write = BestMs(5, [&] {
        // Copying the bytes on each run makes the floor pay for building a fresh string, as the
        // encoder does.
        std::string copy = bytes;
        FILE* f = std::fopen(path, "wb");
        std::fwrite(copy.data(), 1, copy.size(), f);
        std::fclose(f);
    });
    // The floors make their buffers each time, as the codec does.
    const double read = BestMs(5, [&] {
        std::string back(bytes.size(), '\0');
        FILE* f = std::fopen(path, "rb");
        if (std::fread(back.data(), 1, back.size(), f) != back.size()) std::abort();
        std::fclose(f);
    });
    std::remove(path);
    std::printf("codec (native, %zu bytes): encode %.1f ms vs plain write %.1f ms (ratio %.2f); "
                "decode %.1f ms vs plain read %.1f ms (ratio %.2f)\n",
                bytes.size(), encode, write, encode / write, decode, read, decode / read);

    // The same list with an option on every entry: version 110, every text twice.
    auto extendedRows = rows;
    // The version-110 ratios below divide by the version-100 encode and decode times, so those
    // must be measured first.
    for (auto& row : extendedRows) row.Options.DelaySeconds = 1;
    std::string extended;
    const double encodeExtended =
        BestMs(5, [&] { extended = launchlist::EncodeDataFile(extendedRows, false, testansi::ToAnsi).bytes; });
    const double decodeExtended = BestMs(5, [&] {
        auto decoded = launchlist::DecodeDataFile(extended, testansi::FromAnsi);
        // Aborting when the extension is reported damaged or the count differs keeps a failed
        // decode of the extended format out of the timings.
        if (decoded.extensionDamaged || decoded.entries.size() != rows.size()) std::abort();
    });
    std::printf("codec, version 110 (native, %zu bytes): encode %.1f ms (%.2f x version 100); decode %.1f ms "
                "(%.2f x version 100)\n",
                extended.size(), encodeExtended, encodeExtended / encode, decodeExtended, decodeExtended / decode);
}
