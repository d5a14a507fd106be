#include "tolvane/startup/chain_mark.h"

#include <cstdio>
#include <iterator>

#include "platform/text.h"
#include "tolvane/startup/command_line_rules.h"

namespace tolvane::startup {
namespace {

// Inherited by everything a run starts, so a batch run further down the chain sees it.
const wchar_t kRunningListsVariable[] = L"TOLVANE_RUNNING_LISTS";

// The kernel object a run holds while it runs; its mark in the chain names it by the id alone.
std::wstring RunObjectName(const std::wstring& run) { return L"Local\\Tolvane.ListRun." + run; }

bool RunAlive(const std::wstring& run) {
    return platform::UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, RunObjectName(run).c_str())).get() != nullptr;
}

unsigned long long FileTimeValue(const FILETIME& time) {
    return static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

unsigned long long Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

// When this process was created: a run asks about the moment it was started, not about when it
// got round to asking, which a loaded machine can delay by seconds.
unsigned long long ProcessCreated() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return Now();
    return FileTimeValue(created);
}

// An environment variable holds at most 32,767 characters.
constexpr size_t kMostVariableText = 32767;

// The innermost mark of this process, renewed before each start.
RunningListMark* currentMark = nullptr;

}  // namespace

bool ListAlreadyRunning(const std::wstring& listPath) {
    return ChainHolds(platform::EnvironmentText(kRunningListsVariable).value_or(L""), listPath, RunAlive,
                      ProcessCreated());
}

RunningListMark::RunningListMark(const std::wstring& listPath)
    : listPath_(listPath), before_(platform::EnvironmentText(kRunningListsVariable)), outer_(currentMark) {
    // Unique for the machine's session: the process, its creation (process ids come back) and a
    // count for the editor's runs one after another.
    static unsigned count = 0;
    wchar_t id[64];
    swprintf(id, std::size(id), L"%lx.%llx.%x", GetCurrentProcessId(), ProcessCreated(), ++count);
    run_ = id;
    alive_.reset(CreateEventW(nullptr, TRUE, FALSE, RunObjectName(run_).c_str()));
    currentMark = this;
    Renew();
}

void RunningListMark::Renew() {
    const ChainMark own{listPath_, run_, Now()};
    SetEnvironmentVariableW(kRunningListsVariable,
                            ChainWith(before_.value_or(L""), own, RunAlive, own.startedAt, kMostVariableText).c_str());
}

RunningListMark::~RunningListMark() {
    SetEnvironmentVariableW(kRunningListsVariable, before_ ? before_->c_str() : nullptr);
    currentMark = outer_;
}

void RenewCurrentMark() {
    if (currentMark != nullptr) currentMark->Renew();
}

}  // namespace tolvane::startup
