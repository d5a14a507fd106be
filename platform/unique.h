#pragma once
// The owners of Win32 resources: one move-only owner per kind of handle, and scope guards for
// what must be undone where it was done (DCs, selected objects, the wait cursor, COM).
#include <windows.h>
#include <objbase.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shtypes.h>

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
    // Some calls fail with NULL, others with INVALID_HANDLE_VALUE: neither is a handle.
    explicit operator bool() const { return Valid(value_); }
    void reset(T value = Traits::Empty()) {
        if (Valid(value_)) Traits::Close(value_);
        value_ = value;
    }
    T release() { return std::exchange(value_, Traits::Empty()); }
    // For the out-parameter of a call that creates the handle.
    T* put() {
        reset();
        return &value_;
    }

private:
    static bool Valid(T value) { return value != nullptr && value != reinterpret_cast<T>(INVALID_HANDLE_VALUE); }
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
// Named Close*, not Delete*: <windowsx.h> defines DeleteFont and DeleteBitmap as macros, and
// DeleteMenu is a Win32 function of another meaning.
inline void CloseFont(HFONT f) { DeleteObject(f); }
inline void CloseIcon(HICON i) { DestroyIcon(i); }
inline void CloseBitmap(HBITMAP b) { DeleteObject(b); }
inline void CloseMemoryDc(HDC dc) { DeleteDC(dc); }
inline void CloseMenu(HMENU m) { DestroyMenu(m); }
inline void CloseImageList(HIMAGELIST l) { ImageList_Destroy(l); }
inline void FinishDrop(HDROP d) { DragFinish(d); }
inline void ReleaseLibrary(HMODULE m) { FreeLibrary(m); }
inline void DestroyOwnWindow(HWND w) { DestroyWindow(w); }
inline void FreeItemIdList(PIDLIST_ABSOLUTE list) { CoTaskMemFree(list); }

using UniqueKey = Unique<NullTraits<HKEY, CloseKey>>;
using UniqueHandle = Unique<NullTraits<HANDLE, CloseKernelHandle>>;
using UniqueFile = Unique<InvalidTraits<CloseKernelHandle>>;
using UniqueFind = Unique<InvalidTraits<CloseFindHandle>>;
using UniqueFont = Unique<NullTraits<HFONT, CloseFont>>;
using UniqueIcon = Unique<NullTraits<HICON, CloseIcon>>;
using UniqueBitmap = Unique<NullTraits<HBITMAP, CloseBitmap>>;
// A memory DC from CreateCompatibleDC (not one from GetDC, which is released).
using UniqueMemoryDc = Unique<NullTraits<HDC, CloseMemoryDc>>;
// An image list that no control owns (a control set with LVS_SHAREIMAGELISTS leaves it alone).
using UniqueImageList = Unique<NullTraits<HIMAGELIST, CloseImageList>>;
// A menu that no window owns (a window destroys its own menu bar).
using UniqueMenu = Unique<NullTraits<HMENU, CloseMenu>>;
// The files of a WM_DROPFILES, which its receiver releases (not the clipboard's CF_HDROP).
using UniqueDrop = Unique<NullTraits<HDROP, FinishDrop>>;
// A library from LoadLibrary (not GetModuleHandle, which takes no reference).
using UniqueModule = Unique<NullTraits<HMODULE, ReleaseLibrary>>;
// A top-level window of the program's own that no other object owns.
using UniqueWindow = Unique<NullTraits<HWND, DestroyOwnWindow>>;
// An item identifier list the shell allocated for the caller (SHBrowseForFolderW's answer).
using UniqueItemIdList = Unique<NullTraits<PIDLIST_ABSOLUTE, FreeItemIdList>>;

// The clipboard, open for the owner's lifetime when the system let it be opened.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// A global memory block (a drop's, the clipboard's) locked for the owner's lifetime; its size
// is the block's, which may be more than its maker wrote but never less.
class LockedMemory {
public:
    explicit LockedMemory(HGLOBAL memory)
        : memory_(memory), data_(memory != nullptr ? GlobalLock(memory) : nullptr),
          size_(data_ != nullptr ? GlobalSize(memory) : 0) {}
    ~LockedMemory() {
        if (data_ != nullptr) GlobalUnlock(memory_);
    }
    LockedMemory(const LockedMemory&) = delete;
    LockedMemory& operator=(const LockedMemory&) = delete;
    const unsigned char* data() const { return static_cast<const unsigned char*>(data_); }
    size_t size() const { return size_; }

private:
    HGLOBAL memory_;
    void* data_;
    size_t size_;
};

// The screen's DC for as long as the owner lives.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// BeginPaint and EndPaint around a WM_PAINT handler.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~PaintDC() { EndPaint(hwnd_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a DC; the one it replaced goes back in when the owner ends.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (old_ != nullptr && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The hourglass while a long step runs, the arrow after it.
class WaitCursor {
public:
    WaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
    ~WaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A COM interface reference, released by the destructor.
template <typename Interface>
class ComObject {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    ComObject(ComObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComObject& operator=(ComObject&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~ComObject() { reset(); }

    Interface* operator->() const { return object_; }
    Interface* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() {
        if (object_) std::exchange(object_, nullptr)->Release();
    }
    // For the out-parameter of CoCreateInstance and QueryInterface.
    void** put() {
        reset();
        return reinterpret_cast<void**>(&object_);
    }

private:
    Interface* object_ = nullptr;
};

// Joins the thread to a single-threaded apartment for the owner's lifetime. A thread already
// in one is simply counted again; a thread in the multithreaded apartment keeps it.
class ComApartment {
public:
    ComApartment()
        : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (joined_) CoUninitialize();
    }

private:
    bool joined_;
};

}  // namespace platform
