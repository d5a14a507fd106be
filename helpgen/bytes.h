// Little-endian byte building and reading shared by the writers and the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace helpgen {

using Bytes = std::vector<std::uint8_t>;

// Append-only little-endian buffer; each writer truncates its value to its width, so u16(0x12345)
// writes 0x45 then 0x23.
class ByteWriter {
public:
    void u8(std::uint32_t v) { data_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) { u8(v); u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v); u16(v >> 16); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(const Bytes& b) { data_.insert(data_.end(), b.begin(), b.end()); }
    void text(const std::string& s) { data_.insert(data_.end(), s.begin(), s.end()); }
    // A NUL-terminated string, as every name and text in the file is stored.
    void cstr(const std::string& s) { text(s); u8(0); }
    void zeros(std::size_t n) { data_.insert(data_.end(), n, 0); }
    // Patches bytes that were already written, such as placeholders whose value is known only
    // later; at() throws std::out_of_range when the position is outside the buffer.
    void put_u16_at(std::size_t at, std::uint32_t v) {
        data_.at(at) = static_cast<std::uint8_t>(v);
        data_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
    }
    void put_u32_at(std::size_t at, std::uint32_t v) {
        put_u16_at(at, v);
        put_u16_at(at + 2, v >> 16);
    }
    std::size_t size() const { return data_.size(); }
    const Bytes& data() const { return data_; }
    // Moves the buffer out and leaves the writer's vector in a moved-from state.
    Bytes take() { return std::move(data_); }

private:
    Bytes data_;
};

// Compares n with size - at rather than computing at + n, so a huge n cannot wrap around and pass
// the check.
inline void need(const Bytes& b, std::size_t at, std::size_t n) {
    if (at > b.size() || n > b.size() - at) throw std::runtime_error("read past the end of the data");
}
inline std::uint32_t get_u8(const Bytes& b, std::size_t at) { need(b, at, 1); return b[at]; }
inline std::uint32_t get_u16(const Bytes& b, std::size_t at) {
    need(b, at, 2);
    // Low byte first: bytes 0x34 0x12 read as 0x1234.
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t get_u32(const Bytes& b, std::size_t at) {
    // Each half checks its own bounds, so a value cut short at the end of the buffer throws.
    return get_u16(b, at) | (get_u16(b, at + 2) << 16);
}
inline std::int32_t get_i32(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(get_u32(b, at)); }
// Reinterprets the 16 bits as signed: 0xFFFF reads as -1.
inline std::int16_t get_i16(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(get_u16(b, at)); }
// A NUL-terminated string starting at `at`; `at` moves past the terminator.
inline std::string get_cstr(const Bytes& b, std::size_t& at) {
    std::string s;
    for (;;) {
        // Throws when no NUL appears before the end of the data; `at` has already advanced by
        // then.
        const auto c = get_u8(b, at++);
        if (c == 0) return s;
        s.push_back(static_cast<char>(c));
    }
}

}  // namespace helpgen
