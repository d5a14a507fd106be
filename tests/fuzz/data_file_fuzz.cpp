// Decodes arbitrary bytes as a data file and checks that nothing the decoder yields goes beyond
// the file, that reading it in pieces gives what reading it whole gives, that encoding what it
// decoded and decoding again gives the same rows, and that the records are written back as the
// bytes they were read from.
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
    const std::vector<LaunchEntry> rows = DecodeRecords(bytes, header.count, testansi::FromAnsi, testansi::ConvertsBack);
    // Each record holds at least five bytes.
    if (!rows.empty() && size < kHeaderSize + rows.size() * 5) std::abort();
    if (header.count <= 0 && !rows.empty()) std::abort();
    // Read in pieces, as a file is read, the records are the same; the piece size comes from
    // the data, so that every cut is tried somewhere.
    if (size > kHeaderSize) {
        const size_t piece = 1 + static_cast<uint8_t>(bytes[kHeaderSize]) * 4;
        const std::string_view records = bytes.substr(kHeaderSize);
        RecordDecoder decoder(header.count, records.size(), testansi::FromAnsi, testansi::ConvertsBack);
        for (size_t at = 0; at < records.size() && decoder.Feed(records.substr(at, piece)); at += piece) {
        }
        if (decoder.Take() != rows) std::abort();
    }
    if (rows.size() > static_cast<size_t>(header.count > 0 ? header.count : 0)) std::abort();

    const Encoded encoded = EncodeDataFile(rows, false, testansi::ToAnsi);
    if (encoded.problem != EncodeProblem::None) std::abort();
    const Header again = DecodeHeader(encoded.bytes);
    if (!again.isDataFile || again.version != kFormatVersion ||
        again.count != static_cast<int16_t>(rows.size()))
        std::abort();
    if (DecodeRecords(encoded.bytes, again.count, testansi::FromAnsi, testansi::ConvertsBack) != rows) std::abort();
    const std::string_view records = std::string_view(encoded.bytes).substr(kHeaderSize);
    if (!rows.empty() && bytes.substr(kHeaderSize, records.size()) != records) std::abort();
    return 0;
}
