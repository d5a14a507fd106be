#pragma once
// One move-only owner per kind of Win32 handle; the destructor releases what it holds.
#include <windows.h>
#include <utility>

namespace platform {

template <typename Traits>
class Unique {
public:
    using T = typename Traits::Type;
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, Traits::Empty())) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Traits::Empty()));
        return *this;
    }
    ~Unique() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::Empty(); }
    void reset(T value = Traits::Empty()) {
        if (value_ != Traits::Empty()) Traits::Close(value_);
        value_ = value;
    }
    T release() { return std::exchange(value_, Traits::Empty()); }
    // For the out-parameter of a call that creates the handle.
    T* put() { reset(); return &value_; }

private:
    T value_ = Traits::Empty();
};

template <typename H, auto CloseFn>
struct NullTraits {
    using Type = H;
    static H Empty() { return nullptr; }
    static void Close(H h) { CloseFn(h); }
};

template <auto CloseFn>
struct InvalidTraits {
    using Type = HANDLE;
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseFn(h); }
};

inline void CloseKey(HKEY key) { RegCloseKey(key); }
inline void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
inline void CloseFindHandle(HANDLE h) { FindClose(h); }
inline void DeleteFont(HFONT f) { DeleteObject(f); }
inline void DeleteIcon(HICON i) { DestroyIcon(i); }

using UniqueKey = Unique<NullTraits<HKEY, CloseKey>>;
using UniqueHandle = Unique<NullTraits<HANDLE, CloseKernelHandle>>;
using UniqueFile = Unique<InvalidTraits<CloseKernelHandle>>;
using UniqueFind = Unique<InvalidTraits<CloseFindHandle>>;
using UniqueFont = Unique<NullTraits<HFONT, DeleteFont>>;

}  // namespace platform
