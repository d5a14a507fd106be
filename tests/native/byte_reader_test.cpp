/*
 * ByteReader is tested over six high bytes. Each case in the table gives the reader a prefix of
 * them, skips some bytes with Bytes, then makes one read through Do and checks the result together
 * with Offset, Left and Taken. Numbers read low byte first. A read that fails takes no bytes and
 * leaves its output as it was, and the second test shows that the next read still gets those
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "tolvane/launchlist/byte_reader.h"

using tolvane::launchlist::ByteReader;

namespace {

// High bytes, so that a byte widened with its sign would show.
const std::string kBytes = "\x81\x92\xA3\xB4\xC5\x06";

// The read Do makes; count applies only to Bytes.
enum class Read { U8, U16, U32, Bytes };

// What a read left in its value, as it was before the read unless the read took bytes.
constexpr uint32_t kKept8 = 0xAB, kKept16 = 0xABAB, kKept32 = 0xABABABAB;
constexpr std::string_view kKeptBytes = "kept";

// The defaults tell the read kinds apart: value stays 0 after a Bytes read, and bytes stays
// kKeptBytes after a number read.
struct Outcome {
    bool ok = false;
    uint32_t value = 0;
    std::string_view bytes = kKeptBytes;
};

// Each number starts at its kKept value, so a failed read that wrote anything would show as a
// different value.
Outcome Do(ByteReader& in, Read read, size_t count) {
    Outcome out;
    uint8_t u8 = kKept8;
    uint16_t u16 = kKept16;
    uint32_t u32 = kKept32;
    switch (read) {
    case Read::U8:
        out.ok = in.U8(u8);
        out.value = u8;
        break;
    case Read::U16:
        out.ok = in.U16(u16);
        out.value = u16;
        break;
    case Read::U32:
        out.ok = in.U32(u32);
        out.value = u32;
        break;
    case Read::Bytes:
        // The cases expect kKeptBytes after a failed Bytes read, so out.bytes is written only when
        // the read succeeds.
        out.ok = in.Bytes(count, out.bytes);
        break;
    }
    return out;
}

}  // namespace

TEST(ByteReader, ReadsWithinTheBytesAndNeverPastTheirEnd) {
    constexpr size_t kHuge = std::numeric_limits<size_t>::max();
    struct Case {
        const char* what;
        size_t size;  // the first bytes of kBytes that the reader holds
        size_t skip;  // taken before the read
        Read read;
        size_t count;  // of Bytes
        bool ok;
        uint32_t value;
        std::string_view bytes;
        size_t offset;  // after the read: a read that fails takes nothing
    };
    // Example, "16 bits, low byte first": one byte is skipped, then 0x92 and 0xA3 read as 0xA392,
    // leaving the offset at 3. In "a count that would wrap around", offset plus count would
    // overflow size_t, and the read must still fail.
    const Case cases[] = {
        {"a byte", 6, 0, Read::U8, 0, true, 0x81, kKeptBytes, 1},
        {"the last byte", 6, 5, Read::U8, 0, true, 0x06, kKeptBytes, 6},
        {"16 bits, low byte first", 6, 1, Read::U16, 0, true, 0xA392, kKeptBytes, 3},
        {"32 bits, low byte first", 6, 0, Read::U32, 0, true, 0xB4A39281, kKeptBytes, 4},
        {"32 bits up to the end", 6, 2, Read::U32, 0, true, 0x06C5B4A3, kKeptBytes, 6},
        {"bytes", 6, 2, Read::Bytes, 3, true, 0, "\xA3\xB4\xC5", 5},
        {"no bytes at the end", 6, 6, Read::Bytes, 0, true, 0, "", 6},
        {"a byte past the end", 6, 6, Read::U8, 0, false, kKept8, kKeptBytes, 6},
        {"16 bits with one byte left", 6, 5, Read::U16, 0, false, kKept16, kKeptBytes, 5},
        {"32 bits with three bytes left", 6, 3, Read::U32, 0, false, kKept32, kKeptBytes, 3},
        {"32 bits of nothing", 0, 0, Read::U32, 0, false, kKept32, kKeptBytes, 0},
        {"one byte more than there are", 6, 2, Read::Bytes, 5, false, 0, kKeptBytes, 2},
        {"a count that would wrap around", 6, 2, Read::Bytes, kHuge, false, 0, kKeptBytes, 2},
        {"the bytes held, not the ones after", 3, 0, Read::U32, 0, false, kKept32, kKeptBytes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader holds only c.size bytes. In the last case kBytes goes on past them, and U32
        // must still fail at 3 bytes.
        ByteReader in(std::string_view(kBytes).substr(0, c.size));
        std::string_view skipped;
        // Each skip fits within the bytes held, so the skip always succeeds and only the read
        // under test can fail.
        ASSERT_TRUE(in.Bytes(c.skip, skipped));
        const Outcome out = Do(in, c.read, c.count);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.value, c.value);
        EXPECT_EQ(out.bytes, c.bytes);
        EXPECT_EQ(in.Offset(), c.offset);
        // Left and Taken must agree with Offset: c.size - offset bytes remain, and Taken is the
        // prefix read so far.
        EXPECT_EQ(in.Left(), c.size - c.offset);
        EXPECT_EQ(in.Taken(), std::string_view(kBytes).substr(0, c.offset));
    }
}

// Example: U32 fails with 3 bytes and leaves 7. U16 then reads 0x81 and 0x92 as 0x9281. Bytes(2)
// fails with one byte left, and Bytes(1) takes 0xA3.
TEST(ByteReader, AFailedReadLeavesTheBytesForTheNextRead) {
    ByteReader in(std::string_view(kBytes).substr(0, 3));
    uint32_t u32 = 7;
    EXPECT_FALSE(in.U32(u32));
    EXPECT_EQ(u32, 7u);
    uint16_t u16 = 0;
    ASSERT_TRUE(in.U16(u16));
    EXPECT_EQ(u16, 0x9281);
    std::string_view rest;
    EXPECT_FALSE(in.Bytes(2, rest));
    ASSERT_TRUE(in.Bytes(1, rest));
    EXPECT_EQ(rest, "\xA3");
    EXPECT_EQ(in.Left(), 0u);
}
