// platform-free
#pragma once
// The extension block of a version-110 file, right after its records: every text whole in UTF-8
// and each entry's start options, which the records cannot hold. A reader of version 100 never
// reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::launchlist {

class ByteReader;

// The longest text of a version-110 file, in UTF-16 units: the system's path limit.
constexpr size_t kMaxTextUnits = 32767;

// Appends the block of these entries (their texts are at most kMaxTextUnits long).
void AppendExtension(std::string& out, const std::vector<LaunchEntry>& entries, uint16_t firstDelaySeconds);

// The block read in pieces after the records. Damage of any kind (a wrong magic or version, a
// count that does not agree, a length or value out of range, text that is no UTF-8, bytes
// missing or following, a checksum that differs) makes it Damaged.
struct Extension {
    uint16_t firstDelaySeconds = 0;
    struct Row {
        std::wstring texts[3];  // PracPath, WorkingFolder, Argument
        EntryOptions options;
    };
    std::vector<Row> rows;
};
class ExtensionDecoder {
public:
    explicit ExtensionDecoder(int16_t count);
    // False once the block is known damaged: nothing more is needed.
    bool Feed(std::string_view piece);
    // The block when it was whole; the file has ended.
    std::optional<Extension> Finish();

private:
    // What reading the next item of the block came to: the item read (and taken), its bytes not
    // all there yet (nothing taken), or damage.
    enum class Step { Read, More, Damaged };
    Step ReadItem(ByteReader& in);
    Step ReadHeader(ByteReader& in);
    Step ReadRow(ByteReader& in);
    Step ReadPlace(ByteReader& in, std::optional<WindowPlace>& place);
    Step ReadChecksum(ByteReader& in);
    bool Fail();

    enum class Stage { Header, Rows, Checksum, End, Damaged };
    Stage stage_ = Stage::Header;
    size_t count_;
    bool places_ = false;  // a version-2 block: each row's options may carry a place
    uint32_t crc_ = 0;
    Extension block_;
    std::string pending_;  // bytes of an item the pieces have not completed
};

}  // namespace tolvane::launchlist
