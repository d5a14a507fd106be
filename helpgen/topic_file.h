// |TOPIC: uncompressed topic blocks holding topic headers and paragraphs.
#pragma once

#include "helpgen/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace helpgen {

constexpr std::size_t kTopicBlockSize = 4096;
constexpr std::size_t kTopicBlockHeader = 12;
constexpr std::size_t kTopicBlockData = kTopicBlockSize - kTopicBlockHeader;
constexpr std::size_t kTopicLinkHeader = 0x15;
constexpr std::uint8_t kRecordTopicHeader = 0x02;
constexpr std::uint8_t kRecordParagraph = 0x20;

// Commands of the paragraph format stream.
constexpr std::uint8_t kCmdFont = 0x80;
constexpr std::uint8_t kCmdLineBreak = 0x81;
constexpr std::uint8_t kCmdParagraphEnd = 0x82;
constexpr std::uint8_t kCmdLinkEnd = 0x89;
constexpr std::uint8_t kCmdJumpByHash = 0xE3;
constexpr std::uint8_t kCmdEnd = 0xFF;

enum class SpanKind { Text, Link, LineBreak };

struct Span {
    SpanKind kind = SpanKind::Text;
    std::string text;       // code page 932
    std::int32_t hash = 0;  // Link: context hash of the target topic
};

struct TopicParagraph {
    std::uint16_t font = 0;
    std::vector<Span> spans;
    bool blank_line_after = true;  // an empty line keeps paragraphs apart in every engine
};

struct TopicText {
    std::string title;  // code page 932
    std::vector<TopicParagraph> paragraphs;
};

struct TopicFile {
    Bytes data;
    std::vector<std::uint32_t> offsets;  // topic offset of each topic, as |CONTEXT and |KWDATA name it
};

// Position of byte `s` of the record stream: block * 0x4000 + 12 + offset in the block's data.
std::uint32_t TopicPosition(std::size_t s);

// The first paragraph of each topic shows its title with `title_font`.
TopicFile BuildTopicFile(const std::vector<TopicText>& topics, std::uint16_t title_font);

}  // namespace helpgen
