#pragma once
// One running copy of a program: a named mutex held for the life of the process.
#include "platform/unique.h"

namespace platform {

struct InstanceClaim {
    UniqueHandle mutex;  // hold it until the program ends
    bool first = true;   // false: another process holds the name
};

InstanceClaim ClaimInstance(const wchar_t* mutexName);

}  // namespace platform
