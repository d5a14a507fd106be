#pragma once
// The one loop for calls that write their answer into the caller's buffer: the call is made
// again with a larger buffer until the whole answer fits. Calls tell a buffer too small in four
// ways, and the caller names the call's way.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

enum class TooSmall {
    // Returns the size it needs, its null counted; once it fits, the length without the null
    // (GetFullPathNameW, GetEnvironmentVariableW, SearchPathW, GetFinalPathNameByHandleW).
    NeedsSize,
    // Returns the size with the null, whether it fitted or not (ExpandEnvironmentStringsW).
    CountsNull,
    // Cuts the answer to the buffer and returns what it wrote (GetModuleFileNameW, GetWindowTextW,
    // K32EnumProcesses): only an answer shorter than the size less one is known to be whole.
    Cuts,
    // Fails with ERROR_INSUFFICIENT_BUFFER, and returns the size it needs when asked with size 0
    // (WideCharToMultiByte, LCMapStringEx).
    Fails,
};

inline constexpr size_t kAnySize = static_cast<size_t>(-1);

namespace grow_buffer {

// What one answer of a call says: the whole answer has this length, or the call goes again
// with a buffer of this size (0: asked for the size it needs).
struct Reading {
    bool whole;
    size_t value;
};

// Nothing when the call failed. Called right after the call, while the last error is its own.
inline std::optional<Reading> Read(TooSmall rule, size_t size, size_t result) {
    const DWORD error = result == 0 ? GetLastError() : ERROR_SUCCESS;
    switch (rule) {
        case TooSmall::NeedsSize:
            if (error != ERROR_SUCCESS) return std::nullopt;
            return Reading{result < size || result == 0, result};
        case TooSmall::CountsNull:
            if (result == 0) return std::nullopt;  // no answer is shorter than its null
            return result <= size ? Reading{true, result - 1} : Reading{false, result};
        case TooSmall::Cuts:
            if (error != ERROR_SUCCESS) return std::nullopt;
            return result + 1 < size ? Reading{true, result} : Reading{false, size < 2 ? 2 : size * 2};
        case TooSmall::Fails:
            if (error == ERROR_INSUFFICIENT_BUFFER && size > 0) return Reading{false, 0};
            if (error != ERROR_SUCCESS) return std::nullopt;
            return Reading{size > 0 || result == 0, result};
    }
    return std::nullopt;
}

}  // namespace grow_buffer

// The answer of `call(buffer, size)`, first with a buffer of `size` elements (0: the call is
// first asked for the size it needs), then as large as the rule reads from its answers. As the
// system's calls do, `call` returns 0 and sets the last error when it fails; a 0 that leaves the
// last error at ERROR_SUCCESS is an empty answer (an empty variable, a window without text).
// Nothing when the call fails, or when the answer needs a buffer of more than `limit` elements.
// `Buffer` is std::wstring, std::string or a std::vector.
template <typename Buffer = std::wstring, typename Call>
std::optional<Buffer> GrowBuffer(TooSmall rule, size_t size, Call&& call, size_t limit = kAnySize) {
    Buffer buffer;
    size_t tooSmall = 0;  // the largest size the call found too small
    for (;;) {
        if (size > limit) return std::nullopt;
        buffer.resize(size);
        SetLastError(ERROR_SUCCESS);
        const std::optional<grow_buffer::Reading> reading =
            grow_buffer::Read(rule, size, static_cast<size_t>(call(buffer.data(), static_cast<DWORD>(size))));
        if (!reading) return std::nullopt;
        if (reading->whole) {
            buffer.resize(reading->value);
            return buffer;
        }
        if (size > 0) tooSmall = size;
        // A call that asks for no more room than it had would be asked without end.
        if (reading->value != 0 && reading->value <= tooSmall) return std::nullopt;
        size = reading->value;
    }
}

}  // namespace platform
