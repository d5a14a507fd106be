/*
 * Lays out |TOPIC. Each topic becomes a topic header record, a title paragraph in title_font, then
 * one record per body paragraph. BuildTopicFile first sizes all records to give them stream
 * positions, then derives each topic's offset from the characters counted per block. It then fills
 * the headers and writes each record behind its link header. Finally it splits the stream into
 * blocks, each with three block-header fields, and converts positions with TopicPosition.
 */
#include "helpgen/topic_file.h"

#include <algorithm>
#include <stdexcept>

namespace helpgen {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kTopicHeaderSize = 28;

// Compressed numbers of the paragraph info, in the forms the engine decodes.
void CompressedLong(ByteWriter& w, std::int32_t v) {
    // The short form holds -16384..16383 in 16 bits as 0x8000 + 2v with the low bit 0, so 100
    // becomes 0x80C8. Wider values take 32 bits with the low bit 1.
    if (v >= -16384 && v <= 16383) w.u16(static_cast<std::uint32_t>(0x8000 + 2 * v));
    else w.u32(static_cast<std::uint32_t>(0x80000000u + 2u * static_cast<std::uint32_t>(v) + 1u));
}
void CompressedUShort(ByteWriter& w, std::uint32_t v) {
    // Values below 0x80 take one byte with the low bit 0 (5 becomes 0x0A). Values up to 0x7FFF
    // take two bytes with the low bit 1 (200 becomes 0x0191).
    if (v > 0x7FFF) throw std::runtime_error("paragraph too long");
    if (v < 0x80) w.u8(2 * v);
    else w.u16(2 * v + 1);
}

struct Record {
    std::uint8_t type = 0;
    Bytes data1;  // after the 21-byte link header
    Bytes data2;
    std::uint32_t characters = 0;  // what the record adds to the topic offset count
    std::size_t topic = 0;
    std::size_t at = 0;  // stream position
};

Record Paragraph(const TopicParagraph& p, std::size_t topic) {
    ByteWriter text;
    ByteWriter format;
    std::string current;
    std::uint32_t characters = 0;
    // Ends the current text run: it writes the run as a string, counts its bytes and appends the
    // command that follows it, so text strings and format commands alternate one for one.
    auto close = [&](const Bytes& command) {
        text.cstr(current);
        characters += static_cast<std::uint32_t>(current.size());
        current.clear();
        format.bytes(command);
    };
    // The first close writes an empty run, so each paragraph starts with its font command, the
    // font number stored low byte first.
    close({kCmdFont, static_cast<std::uint8_t>(p.font), static_cast<std::uint8_t>(p.font >> 8)});
    for (const auto& s : p.spans) {
        if (s.text.find('\0') != std::string::npos) throw std::runtime_error("NUL in topic text");
        switch (s.kind) {
        case SpanKind::Text:
            current += s.text;
            break;
        case SpanKind::LineBreak:
            close({kCmdLineBreak});
            ++characters;
            break;
        case SpanKind::Link: {
            ByteWriter jump;
            jump.u8(kCmdJumpByHash);
            jump.i32(s.hash);
            // The jump command closes the text before the link. The link text then forms its own
            // run, which kCmdLinkEnd closes, and it is counted like any other text.
            close(jump.data());
            current = s.text;
            close({kCmdLinkEnd});
            break;
        }
        }
    }
    close({kCmdParagraphEnd});
    ++characters;
    if (p.blank_line_after) {
        close({kCmdParagraphEnd});
        ++characters;
    }
    // Trace for "ab", a line break, then "c": 2 + 1 + 1, plus 1 for the paragraph end, gives 5
    // characters. The final empty run adds nothing.
    close({kCmdEnd});

    Record r;
    r.type = kRecordParagraph;
    r.topic = topic;
    r.characters = characters;
    r.data2 = text.take();
    ByteWriter d1;
    // data1 starts with the size of the text strings, then the character count, then the fixed
    // fields and the format commands.
    CompressedLong(d1, static_cast<std::int32_t>(r.data2.size()));
    CompressedUShort(d1, characters);
    d1.u8(0);     // unknown
    d1.u8(0x80);  // unknown, biased zero
    d1.u16(0);    // paragraph id
    d1.u16(0);    // no spacing, indents, borders or tabs; left-aligned
    d1.bytes(format.data());
    r.data1 = d1.take();
    return r;
}

}  // namespace

// A stream position becomes block index times 0x4000, plus the block header size, plus the offset
// inside the block's data. So s = kTopicBlockData + 10 maps to 0x4000 + kTopicBlockHeader + 10.
std::uint32_t TopicPosition(std::size_t s) {
    return static_cast<std::uint32_t>((s / kTopicBlockData) * 0x4000 + kTopicBlockHeader + s % kTopicBlockData);
}

TopicFile BuildTopicFile(const std::vector<TopicText>& topics, std::uint16_t title_font) {
    // An empty list is rejected, which also ensures result.offsets has a last element below.
    if (topics.empty()) throw std::runtime_error("a help file needs at least one topic");
    std::vector<Record> records;
    std::vector<std::size_t> header_index;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        header_index.push_back(records.size());
        Record h;
        h.type = kRecordTopicHeader;
        h.topic = t;
        // The final header is seven 32-bit fields, exactly 28 bytes, so the positions computed
        // from this placeholder stay valid.
        h.data1.assign(kTopicHeaderSize, 0);  // filled once positions are known
        ByteWriter title;
        title.cstr(topics[t].title);
        h.data2 = title.take();
        records.push_back(std::move(h));
        // The title paragraph also gives every topic at least one character, so offsets differ.
        TopicParagraph heading{title_font, {{SpanKind::Text, topics[t].title, 0}}, false};
        records.push_back(Paragraph(heading, t));
        for (const auto& p : topics[t].paragraphs) records.push_back(Paragraph(p, t));
    }

    // Positions count the unblocked stream, without block headers.
    std::size_t at = 0;
    for (auto& r : records) {
        r.at = at;
        at += kTopicLinkHeader + r.data1.size() + r.data2.size();
    }
    const std::size_t stream_size = at;

    // Topic offsets: block * 0x8000 + characters of the paragraphs before it in its block.
    TopicFile result;
    // The impossible starting value makes the first record open block 0.
    std::size_t block = static_cast<std::size_t>(-1);
    std::uint32_t chars = 0;
    for (const auto& r : records) {
        // A record counts toward the block where it starts, and the character count restarts in
        // each block.
        if (r.at / kTopicBlockData != block) {
            block = r.at / kTopicBlockData;
            chars = 0;
        }
        // A header in block 2, after paragraphs of 37 characters in that block, gets 2 * 0x8000 +
        // 37 = 0x10025.
        if (r.type == kRecordTopicHeader) result.offsets.push_back(static_cast<std::uint32_t>(block * 0x8000 + chars));
        else chars += r.characters;
    }
    if (result.offsets.back() >= 0x80000000u) throw std::runtime_error("help text too large");

    ByteWriter stream;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        if (r.type == kRecordTopicHeader) {
            const std::size_t t = r.topic;
            // A topic's size runs from its header to the next topic's header, or to the stream end
            // for the last topic.
            const std::size_t end = t + 1 < topics.size() ? records[header_index[t + 1]].at : stream_size;
            ByteWriter h;
            h.u32(static_cast<std::uint32_t>(end - r.at));
            h.u32(t == 0 ? kNone : result.offsets[t - 1]);
            h.u32(t + 1 == topics.size() ? kNone : result.offsets[t + 1]);
            h.u32(static_cast<std::uint32_t>(t));
            h.u32(kNone);  // no non-scrolling region
            // The title paragraph always directly follows its header.
            h.u32(TopicPosition(records[i + 1].at));
            h.u32(t + 1 == topics.size() ? kNone : TopicPosition(records[header_index[t + 1]].at));
            r.data1 = h.take();
        }
        const std::size_t size = kTopicLinkHeader + r.data1.size() + r.data2.size();
        stream.u32(static_cast<std::uint32_t>(size));
        stream.u32(static_cast<std::uint32_t>(r.data2.size()));
        // Records are chained to their neighbours by position, and the ends get kNone.
        stream.u32(i == 0 ? kNone : TopicPosition(records[i - 1].at));
        stream.u32(i + 1 == records.size() ? kNone : TopicPosition(records[i + 1].at));
        stream.u32(static_cast<std::uint32_t>(kTopicLinkHeader + r.data1.size()));
        stream.u8(r.type);
        stream.bytes(r.data1);
        stream.bytes(r.data2);
    }

    // Split the stream into blocks; the engine copies whole blocks, so the last one is padded.
    const Bytes& s = stream.data();
    // The block count rounds up, so any part-filled last block counts.
    const std::size_t blocks = (s.size() + kTopicBlockData - 1) / kTopicBlockData;
    ByteWriter out;
    std::size_t next_record = 0;
    std::uint32_t last_link = kNone;
    std::uint32_t last_header = kNone;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t begin = b * kTopicBlockData;
        const std::size_t end = begin + kTopicBlockData;
        std::uint32_t first_link = kNone;
        // This is kNone when a record started in an earlier block spans this whole block.
        if (next_record < records.size() && records[next_record].at < end) first_link = TopicPosition(records[next_record].at);
        // Each block begins with the last record started before it, the first record started in
        // it, and the last topic header started before it.
        out.u32(last_link);
        out.u32(first_link);
        out.u32(last_header);
        for (; next_record < records.size() && records[next_record].at < end; ++next_record) {
            last_link = TopicPosition(records[next_record].at);
            if (records[next_record].type == kRecordTopicHeader) last_header = last_link;
        }
        const std::size_t n = std::min(end, s.size()) - begin;
        out.bytes(Bytes(s.begin() + static_cast<std::ptrdiff_t>(begin), s.begin() + static_cast<std::ptrdiff_t>(begin + n)));
        // Only the last block is ever short, and it is filled with zeros to full size.
        out.zeros(kTopicBlockData - n);
    }
    result.data = out.take();
    return result;
}

}  // namespace helpgen
