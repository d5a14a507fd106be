#pragma once
// A function of a system DLL looked up at run time, for calls that older systems lack or that
// the programs must not import.
#include <windows.h>

namespace platform {

// The function as its type F; nullptr when the module is missing or lacks it.
template <typename F>
F SystemFunction(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace platform
