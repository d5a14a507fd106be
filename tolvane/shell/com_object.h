#pragma once
// Owners for COM: an interface reference released by its destructor, and the apartment a
// procedure needs while it uses COM.
#include <objbase.h>

#include <utility>

namespace tolvane {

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

}  // namespace tolvane
