#pragma once
// The screen's DPI as Wine takes it when a process starts, set by a test for the programs it
// starts next.
#include <windows.h>

#include <optional>
#include <utility>

#include "platform/registry.h"
#include "platform/unique.h"

namespace testscreen {

inline constexpr wchar_t kDesktop[] = L"Control Panel\\Desktop";

// Sets the screen's DPI for programs started from now on and puts back what was there when it
// goes, also when the test fails: the other tests assume 96.
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi) {
        if (platform::OpenKey(HKEY_CURRENT_USER, kDesktop, KEY_QUERY_VALUE, key_) != ERROR_SUCCESS) {
            platform::CreateKey(HKEY_CURRENT_USER, kDesktop, key_);
        }
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueExW(key_.get(), L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD) {
            old_ = value;
        }
        platform::UniqueKey writable;
        platform::OpenKey(HKEY_CURRENT_USER, kDesktop, KEY_SET_VALUE, writable);
        key_ = std::move(writable);
        Write(dpi);
    }
    ~ScreenDpiSetting() {
        if (old_) {
            Write(*old_);
        } else {
            RegDeleteValueW(key_.get(), L"LogPixels");
        }
    }
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;
    bool Written() const { return written_; }

private:
    void Write(DWORD dpi) {
        written_ = RegSetValueExW(key_.get(), L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                                  sizeof dpi) == ERROR_SUCCESS;
    }
    platform::UniqueKey key_;
    std::optional<DWORD> old_;
    bool written_ = false;
};

}  // namespace testscreen
