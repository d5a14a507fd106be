// Reads a help file back (internal directory, |SYSTEM, |TOPIC, |CONTEXT, keywords), as the
// engine does, so that tests can check what the writers produced.
#pragma once

#include "helpgen/bytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace helpgen {

// Leaf records of a B+ tree in key order; `entry_size` gives a record's length at `at`.
std::vector<Bytes> ReadBTreeLeaves(const Bytes& tree, const std::function<std::size_t(const Bytes&, std::size_t)>& entry_size);

struct ReadLink {
    std::int32_t hash;
    std::string text;
};

struct ReadTopic {
    std::uint32_t offset;  // topic offset, counted as the engine counts it
    std::string title;
    std::string text;  // paragraphs end with '\n', line breaks are '\n' too
    std::vector<ReadLink> links;
};

class HelpReader {
public:
    explicit HelpReader(Bytes file);  // throws std::runtime_error for a malformed file

    std::vector<std::string> FileNames() const;
    // Looked up through the directory's index pages, as the engine looks files up.
    std::optional<Bytes> File(const std::string& name) const;

    std::map<std::uint16_t, Bytes> SystemRecords() const;
    std::uint16_t SystemMinor() const;
    std::vector<ReadTopic> Topics() const;
    std::map<std::int32_t, std::uint32_t> Context() const;  // hash to topic offset, in file order
    std::vector<std::int32_t> ContextOrder() const;
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> Keywords() const;

private:
    Bytes Required(const std::string& name) const;
    Bytes file_;
};

}  // namespace helpgen
