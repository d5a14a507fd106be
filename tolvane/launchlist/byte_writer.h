// platform-free
#pragma once
// Little-endian values appended to bytes, or stored over bytes already there (a length or a
// version known only once what follows it is written). ByteReader reads them back.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvane::launchlist {

template <typename T>
void StoreLittle(std::string& out, size_t at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

template <typename T>
void AppendLittle(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void AppendU16(std::string& out, uint16_t value) { AppendLittle(out, value); }
inline void AppendU32(std::string& out, uint32_t value) { AppendLittle(out, value); }
inline void StoreU16(std::string& out, size_t at, uint16_t value) { StoreLittle(out, at, value); }
inline void StoreU32(std::string& out, size_t at, uint32_t value) { StoreLittle(out, at, value); }

}  // namespace tolvane::launchlist
