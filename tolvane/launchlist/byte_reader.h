// platform-free
#pragma once
// Reads forward through bytes it does not own, values little-endian. A read the bytes do not
// hold whole fails and moves nothing, so a reader never reads past the end and its caller can
// wait for more bytes and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvane::launchlist {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool U8(uint8_t& value) { return Little(value); }
    bool U16(uint16_t& value) { return Little(value); }
    bool U32(uint32_t& value) { return Little(value); }
    bool Bytes(size_t count, std::string_view& bytes) {
        if (Left() < count) return false;
        bytes = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }

    // How many bytes the reads took, and those bytes.
    size_t Offset() const { return at_; }
    std::string_view Taken() const { return bytes_.substr(0, at_); }
    size_t Left() const { return bytes_.size() - at_; }

private:
    template <typename T>
    bool Little(T& value) {
        if (Left() < sizeof(T)) return false;
        uint32_t v = 0;
        for (size_t i = sizeof(T); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(bytes_[at_ + i]);
        value = static_cast<T>(v);
        at_ += sizeof(T);
        return true;
    }

    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace tolvane::launchlist
