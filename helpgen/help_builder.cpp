/*
 * Validates the parsed help source and assembles every internal file of the help file, plus the
 * .CNT text. Ids are checked first, then each topic is converted to code page 932 text with its
 * links resolved to target hashes. BuildTopicFile returns one offset per topic in source order,
 * and those offsets feed |CONTEXT, the keyword files and the contents offset in |SYSTEM. All
 * errors are thrown as std::runtime_error, prefixed with the topic's origin where one applies.
 */
#include "helpgen/help_builder.h"

#include "helpgen/contents_file.h"
#include "helpgen/context_file.h"
#include "helpgen/encoding.h"
#include "helpgen/file_system.h"
#include "helpgen/font_file.h"
#include "helpgen/keyword_file.h"
#include "helpgen/system_file.h"
#include "helpgen/topic_file.h"

#include <map>
#include <set>
#include <stdexcept>

namespace helpgen {
namespace {

// Prefixes the message with the topic's origin so the error points to the source that caused it.
[[noreturn]] void Fail(const SourceTopic& t, const std::string& what) {
    throw std::runtime_error(t.origin + ": " + what);
}

}  // namespace

BuiltHelp BuildHelp(const HelpSource& source, const std::string& hlp_name) {
    // Ids: valid, unique, and distinct after hashing.
    std::map<std::string, std::size_t> by_id;
    // |CONTEXT is keyed only by hash, so two different ids that hash to the same value would be
    // indistinguishable and are rejected here.
    std::map<std::int32_t, std::string> by_hash;
    for (std::size_t i = 0; i < source.topics.size(); ++i) {
        const auto& t = source.topics[i];
        // Ids with characters the hash skips are refused, since such an id would hash the same as
        // the id without those characters.
        if (!IsValidContextId(t.id)) Fail(t, "context id \"" + t.id + "\" may hold only A-Z, a-z, 0-9, '.' and '_'");
        if (!by_id.emplace(t.id, i).second) Fail(t, "context id \"" + t.id + "\" used twice");
        const auto [it, fresh] = by_hash.emplace(ContextHash(t.id), t.id);
        if (!fresh) Fail(t, "context ids \"" + t.id + "\" and \"" + it->second + "\" have the same hash");
    }
    // The project's contents id must name one of the topics; its offset goes into |SYSTEM.
    const auto contents = by_id.find(source.project.contents_id);
    if (contents == by_id.end()) throw std::runtime_error("contents topic \"" + source.project.contents_id + "\" not found");

    std::vector<TopicText> topics;
    for (const auto& t : source.topics) {
        TopicText out{Utf8ToCp932(t.title), {}};
        for (const auto& p : t.paragraphs) {
            // The third field is true for every paragraph except the topic's last, found by
            // comparing addresses.
            TopicParagraph para{kBodyFont, {}, &p != &t.paragraphs.back()};
            for (const auto& s : p) {
                switch (s.kind) {
                case SourceSpanKind::Text:
                    para.spans.push_back({SpanKind::Text, Utf8ToCp932(s.text), 0});
                    break;
                case SourceSpanKind::LineBreak:
                    para.spans.push_back({SpanKind::LineBreak, {}, 0});
                    break;
                case SourceSpanKind::Link: {
                    const auto target = by_id.find(s.target);
                    if (target == by_id.end()) Fail(t, "link to unknown topic \"" + s.target + "\"");
                    // A link with empty text shows the target topic's title instead.
                    const std::string& text = s.text.empty() ? source.topics[target->second].title : s.text;
                    // Links carry the target's hash, the same key that |CONTEXT is searched by.
                    para.spans.push_back({SpanKind::Link, Utf8ToCp932(text), ContextHash(s.target)});
                    break;
                }
                }
            }
            out.paragraphs.push_back(std::move(para));
        }
        topics.push_back(std::move(out));
    }
    TopicFile topic_file = BuildTopicFile(topics, kTitleFont);

    std::vector<ContextEntry> context;
    // topic_file.offsets is indexed like source.topics, so entry i pairs topic i's hash with its
    // offset.
    for (std::size_t i = 0; i < source.topics.size(); ++i)
        context.push_back({ContextHash(source.topics[i].id), topic_file.offsets[i]});

    // The engine cannot choose between topics for one keyword, so each keyword names one topic.
    std::map<std::string, std::string> keyword_owner;
    std::vector<KeywordEntry> keywords;
    // Duplicates are judged by KeywordLess on the code page 932 bytes, not by byte equality, and
    // each keyword gets exactly one topic offset.
    std::set<std::string, decltype(&KeywordLess)> seen(&KeywordLess);
    for (std::size_t i = 0; i < source.topics.size(); ++i) {
        for (const auto& k : source.topics[i].keywords) {
            const std::string encoded = Utf8ToCp932(k);
            if (!seen.insert(encoded).second) Fail(source.topics[i], "keyword \"" + k + "\" already names a topic");
            keywords.push_back({encoded, {topic_file.offsets[i]}});
        }
    }
    KeywordFiles keyword_files = BuildKeywordFiles(std::move(keywords));

    // The order of these descriptors gives them the numbers kBodyFont (0), kTitleFont (1) and
    // kLinkFont (2); 20 half points is 10 pt, and 0x800000 as 0x00BBGGRR is blue 0x80.
    const std::vector<FontDescriptor> fonts = {
        {0, 20, kFamilySwiss, 0, 0x000000},          // body
        {kFontBold, 28, kFamilySwiss, 0, 0x800000},  // topic titles, dark blue
        {0, 20, kFamilySwiss, 0, 0x008000},          // links
    };

    // InternalFiles is a std::map, so the names reach BuildHelpFile already sorted, as its
    // directory tree requires.
    InternalFiles files;
    files["|SYSTEM"] = BuildSystemFile({Utf8ToCp932(source.project.title), Utf8ToCp932(source.project.copyright),
                                        topic_file.offsets[contents->second], 0});
    // There is one face, the project font, and every descriptor refers to it as face 0.
    files["|FONT"] = BuildFontFile({Utf8ToCp932(source.project.font)}, fonts);
    files["|TOPIC"] = std::move(topic_file.data);
    files["|CONTEXT"] = BuildContextFile(std::move(context));
    files["|KWBTREE"] = std::move(keyword_files.btree);
    files["|KWDATA"] = std::move(keyword_files.data);

    BuiltHelp built;
    built.hlp = BuildHelpFile(files);
    std::vector<std::pair<std::string, std::string>> entries;
    // The .CNT lists every topic, in source order, at level 1.
    for (const auto& t : source.topics) entries.emplace_back(Utf8ToCp932(t.title), t.id);
    built.cnt = BuildContentsFile(hlp_name, Utf8ToCp932(source.project.title), entries);
    return built;
}

}  // namespace helpgen
