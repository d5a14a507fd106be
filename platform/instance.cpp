#include "platform/instance.h"

namespace platform {

InstanceClaim ClaimInstance(const wchar_t* mutexName) {
    // CreateMutexW leaves the last error alone when it makes a new mutex.
    SetLastError(ERROR_SUCCESS);
    InstanceClaim claim;
    claim.mutex.reset(CreateMutexW(nullptr, FALSE, mutexName));
    claim.first = GetLastError() != ERROR_ALREADY_EXISTS;
    return claim;
}

}  // namespace platform
