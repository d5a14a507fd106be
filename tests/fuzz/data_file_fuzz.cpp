// Decodes arbitrary bytes as a data file and checks that nothing the decoder yields goes beyond
// the file, that encoding what it decoded and decoding again gives the same rows, and that the
// records are written back as the bytes they were read from.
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
    const std::vector<LaunchEntry> rows = DecodeRecords(bytes, header.count, testansi::FromAnsi, testansi::ToAnsi);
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
    if (DecodeRecords(encoded.bytes, again.count, testansi::FromAnsi, testansi::ToAnsi) != rows) std::abort();
    const std::string_view records = std::string_view(encoded.bytes).substr(kHeaderSize);
    if (!rows.empty() && bytes.substr(kHeaderSize, records.size()) != records) std::abort();
    return 0;
}
