// Decodes arbitrary bytes as a data file and checks that nothing the decoder yields goes beyond
// the file, that reading it in pieces gives what reading it whole gives, that encoding what it
// decoded and decoding again gives the same list (its options aside where the list was written
// as version 100, which holds none), that the records of every written file read alone with
// the plain decoder, and that records are written back as the bytes they were read from. A
// version-110 file is checked once more with its block's checksum made right: a mutated block
// almost never keeps it, and the rows of a whole block would go unfuzzed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/native/test_ansi.h"
#include "tolvane/launchlist/data_file_codec.h"

using namespace tolvane::launchlist;

namespace {

bool SameFile(const DecodedFile& a, const DecodedFile& b) {
    return a.entries == b.entries && a.firstDelaySeconds == b.firstDelaySeconds &&
           a.extensionDamaged == b.extensionDamaged;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char b : bytes) {
        crc ^= static_cast<uint8_t>(b);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The file with the last four bytes after its records set to the CRC-32 of the bytes between;
// empty when that changes nothing (not version 110, records cut, no room, already right).
std::string WithBlockChecksum(std::string_view bytes, const Header& header) {
    if (header.version != kExtendedFormatVersion || bytes.size() <= kHeaderSize) return {};
    RecordDecoder records(header.count, bytes.size() - kHeaderSize, FromAnsi());
    if (records.Feed(bytes.substr(kHeaderSize)) || records.Rest().size() < 4) return {};
    const size_t end = bytes.size() - 4;
    const uint32_t crc = Crc32(bytes.substr(bytes.size() - records.Rest().size(), records.Rest().size() - 4));
    std::string fixed(bytes);
    for (size_t i = 0; i < 4; ++i) fixed[end + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return fixed == bytes ? std::string() : fixed;
}

void Check(std::string_view bytes) {
    const size_t size = bytes.size();
    const Header header = DecodeHeader(bytes);
    if (!header.isDataFile) return;
    const DecodedFile file = DecodeDataFile(bytes, testansi::FromAnsi, testansi::ConvertsBack);
    const std::vector<LaunchEntry>& rows = file.entries;
    // Each record holds at least five bytes.
    if (!rows.empty() && size < kHeaderSize + rows.size() * 5) std::abort();
    if (rows.size() > static_cast<size_t>(header.count > 0 ? header.count : 0)) std::abort();
    // Each text of a block takes at least a byte per three units.
    for (const LaunchEntry& entry : rows)
        if (entry.PracPath.size() + entry.WorkingFolder.size() + entry.Argument.size() > 3 * size) std::abort();
    // Read in pieces, as a file is read, the list is the same; the piece size comes from the
    // data, so that every cut is tried somewhere.
    if (size > kHeaderSize) {
        const size_t piece = 1 + static_cast<uint8_t>(bytes[kHeaderSize]) * 4;
        const std::string_view rest = bytes.substr(kHeaderSize);
        DataFileDecoder decoder(header, rest.size(), testansi::FromAnsi, testansi::ConvertsBack);
        for (size_t at = 0; at < rest.size() && decoder.Feed(rest.substr(at, piece)); at += piece) {
        }
        DecodedFile pieces = decoder.Finish();
        // A damaged block leaves the records to be read again, as ReadDataFile does.
        if (pieces.extensionDamaged) {
            if (!pieces.entries.empty()) std::abort();
            pieces.entries = DecodeRecords(bytes, header.count, testansi::FromAnsi, testansi::ConvertsBack);
        }
        if (!SameFile(pieces, file)) std::abort();
    }

    const Encoded encoded = EncodeDataFile(rows, false, testansi::ToAnsi, file.firstDelaySeconds);
    if (encoded.problem != EncodeProblem::None) std::abort();
    const Header again = DecodeHeader(encoded.bytes);
    if (!again.isDataFile || again.count != static_cast<int16_t>(rows.size())) std::abort();
    if (again.version != kFormatVersion && again.version != kExtendedFormatVersion) std::abort();
    // Version 100 holds no options: it is written only while none has an effect, and then a wait
    // limit kept without a wait stays behind (it changes nothing a run does).
    std::vector<LaunchEntry> expected = rows;
    if (again.version == kFormatVersion)
        for (LaunchEntry& entry : expected) {
            if (entry.Options.HaveEffect()) std::abort();
            entry.Options = EntryOptions{};
        }
    const DecodedFile back = DecodeDataFile(encoded.bytes, testansi::FromAnsi, testansi::ConvertsBack);
    if (back.extensionDamaged || back.entries != expected || back.firstDelaySeconds != file.firstDelaySeconds)
        std::abort();
    // The base part alone: every record, and the block (if any) right after the last.
    RecordDecoder plain(again.count, encoded.bytes.size() - kHeaderSize, testansi::FromAnsi);
    if (plain.Feed(std::string_view(encoded.bytes).substr(kHeaderSize))) std::abort();
    if (plain.Take().size() != rows.size()) std::abort();
    if (plain.Rest().empty() != (again.version == kFormatVersion)) std::abort();
    // A file without a block is written back as its records were read.
    const bool blockRead = header.version == kExtendedFormatVersion && !file.extensionDamaged;
    const std::string_view records = std::string_view(encoded.bytes).substr(kHeaderSize);
    if (!blockRead && !rows.empty() && bytes.substr(kHeaderSize, records.size()) != records) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    const std::string fixed = WithBlockChecksum(bytes, DecodeHeader(bytes));
    if (!fixed.empty()) Check(fixed);
    return 0;
}
