// Decodes arbitrary bytes as a data file and checks that nothing the decoder yields goes beyond
// the file, and that encoding what it decoded and decoding again gives the same rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/native/test_ansi.h"
#include "tolvane/launchlist/data_file_codec.h"

using namespace tolvane::launchlist;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Header header = DecodeHeader(bytes);
    if (!header.isDataFile) return 0;
    const std::vector<LaunchEntry> rows = DecodeRecords(bytes, header.count, testansi::FromAnsi);
    // Each record holds at least five bytes.
    if (!rows.empty() && size < kHeaderSize + rows.size() * 5) std::abort();
    if (header.count <= 0 && !rows.empty()) std::abort();
    if (rows.size() > static_cast<size_t>(header.count > 0 ? header.count : 0)) std::abort();

    const Encoded encoded = EncodeDataFile(rows, false, testansi::ToAnsi);
    if (encoded.problem != EncodeProblem::None) std::abort();
    const Header again = DecodeHeader(encoded.bytes);
    if (!again.isDataFile || again.version != kFormatVersion ||
        again.count != static_cast<int16_t>(rows.size()))
        std::abort();
    if (DecodeRecords(encoded.bytes, again.count, testansi::FromAnsi) != rows) std::abort();
    return 0;
}
