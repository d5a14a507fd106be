// Stands in for the programs that the launcher starts: appends one line to a log telling how it
// was started, then exits. Line (UTF-8, tab-separated): command line, current folder, show
// command (STARTUPINFO.wShowWindow, or -1 when STARTF_USESHOWWINDOW is not set), the time it
// started (milliseconds of the system clock).
// Words of its command line make it stay: "/busy=MS" works that long before it takes input,
// "/window" shows a window ("/min" minimised; "/title=TEXT" with that caption up to the next
// blank, else "probe") and answers messages ("/hang": stops answering once it is shown),
// "/stay=MS" stays that long. "/then=MS": that long after its start, once
// the test sets the event Local\TolvaneProbeThen (within a minute), it runs the command line
// in TOLVANE_PROBE_THEN with its own environment, waits for its end and records
// "then-exit=CODE" as the command line of one more record.
// "/placed" (with "/window"): the first time another program moves its shown window, it records
// "placed-after-us=MICROSECONDS" (from its window's showing) as the command line of one more record.
// "/handover": when a probe window is shown already, it ends at once, as a program that hands
// its start over to its running instance.
// TOLVANE_PROBE_WORDS, when set, adds its words to those of the command line.
// TOLVANE_PROBE_EXIT, when set, is its exit code.
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/unique.h"

namespace {

std::wstring LogPath() {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", value.data(),
                                                     static_cast<DWORD>(value.size()));
        if (length == 0) break;
        if (length < value.size()) return value.substr(0, length);
        value.resize(length);
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"probe-log.txt";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"probe-log.txt";
}

std::wstring CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    folder.resize(length < size ? length : 0);
    return folder;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, nullptr);
    return result;
}

// Writers exclude each other through the share mode, so probes started together queue up
// instead of interleaving; readers may look at any time.
platform::UniqueFile OpenLog(const std::wstring& path) {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    for (;;) {
        platform::UniqueFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        if (file) return file;
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
            GetTickCount64() >= deadline)
            return file;
        Sleep(5);
    }
}

// The command line, and the words of TOLVANE_PROBE_WORDS after it: a start whose command line
// the test does not write (a document's program) gets its words there.
std::wstring Words() {
    std::wstring words(4096, L'\0');
    words.resize(GetEnvironmentVariableW(L"TOLVANE_PROBE_WORDS", words.data(), static_cast<DWORD>(words.size())));
    return std::wstring(GetCommandLineW()) + L" " + words;
}

// The number after "/name=" in the words, or 0.
unsigned Switch(const wchar_t* name) {
    const std::wstring line = Words();
    const size_t at = line.find(std::wstring(L"/") + name + L"=");
    return at == std::wstring::npos ? 0 : static_cast<unsigned>(_wtoi(line.c_str() + at + wcslen(name) + 2));
}

bool HasWord(const wchar_t* word) { return Words().find(word) != std::wstring::npos; }

// The text after "/name=" in the command line up to the next blank, or `otherwise`.
std::wstring Word(const wchar_t* name, const wchar_t* otherwise) {
    const std::wstring line = GetCommandLineW();
    const std::wstring key = std::wstring(L"/") + name + L"=";
    const size_t at = line.find(key);
    if (at == std::wstring::npos) return otherwise;
    const size_t start = at + key.size();
    return line.substr(start, line.find_first_of(L" \t\"", start) - start);
}

long long NowMs() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<long long>((static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10000);
}

bool Record(const std::wstring& commandLine, int show);

// When the window was shown, for "/placed": 0 until then and once its move is recorded.
LARGE_INTEGER shownAt{};

LRESULT CALLBACK ProbeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED && shownAt.QuadPart != 0 &&
        (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE) == 0) {
        LARGE_INTEGER now{}, frequency{};
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        const long long micro = (now.QuadPart - shownAt.QuadPart) * 1000000 / frequency.QuadPart;
        shownAt.QuadPart = 0;
        Record(L"placed-after-us=" + std::to_wstring(micro), -1);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Stays as the command line asks: busy first, then with or without a window.
void Stay(int show) {
    Sleep(Switch(L"busy"));
    const ULONGLONG until = GetTickCount64() + Switch(L"stay");
    if (!HasWord(L"/window")) {
        Sleep(Switch(L"stay"));
        return;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ProbeWindow;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TolvaneProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, Word(L"title", L"probe").c_str(), WS_OVERLAPPEDWINDOW,
                                  0, 0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, HasWord(L"/min") ? SW_SHOWMINNOACTIVE : (show >= 0 ? show : SW_SHOWNORMAL));
    if (HasWord(L"/placed")) QueryPerformanceCounter(&shownAt);
    // Waiting for messages from here on: a launcher's wait for input ends.
    MSG first;
    while (PeekMessageW(&first, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&first);
    if (HasWord(L"/hang")) {
        const ULONGLONG now = GetTickCount64();
        if (now < until) Sleep(static_cast<DWORD>(until - now));
        return;
    }
    for (ULONGLONG now; (now = GetTickCount64()) < until;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

// Appends one record; false when the log cannot be written.
bool Record(const std::wstring& commandLine, int show) {
    const std::string line = Utf8(commandLine + L"\t" + CurrentFolder() + L"\t" + std::to_wstring(show) + L"\t" +
                                  std::to_wstring(NowMs())) +
                             "\r\n";
    platform::UniqueFile log = OpenLog(LogPath());
    if (!log) return false;
    // One write per record, so a reader never sees half of a line as complete.
    const LARGE_INTEGER zero{};
    SetFilePointerEx(log.get(), zero, nullptr, FILE_END);
    DWORD written = 0;
    return WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

// "/then=MS": a program started by a run that runs a command (a list) some time later.
void Then(ULONGLONG started) {
    const ULONGLONG at = started + Switch(L"then");
    const ULONGLONG now = GetTickCount64();
    if (now < at) Sleep(static_cast<DWORD>(at - now));
    platform::UniqueHandle go(OpenEventW(SYNCHRONIZE, FALSE, L"Local\\TolvaneProbeThen"));
    if (!go || WaitForSingleObject(go.get(), 60000) != WAIT_OBJECT_0) return;
    std::wstring command(32768, L'\0');
    command.resize(GetEnvironmentVariableW(L"TOLVANE_PROBE_THEN", command.data(), static_cast<DWORD>(command.size())));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    DWORD code = 9999;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        platform::UniqueHandle process(info.hProcess), thread(info.hThread);
        WaitForSingleObject(process.get(), 60000);
        GetExitCodeProcess(process.get(), &code);
    }
    Record(L"then-exit=" + std::to_wstring(code), -1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const ULONGLONG started = GetTickCount64();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    if (!Record(GetCommandLineW(), show)) return 1;
    if (HasWord(L"/handover") && FindWindowW(L"TolvaneProbe", nullptr) != nullptr) return 0;
    if (Switch(L"then") > 0) Then(started);
    Stay(show);
    // TOLVANE_PROBE_EXIT: ends as a program that ended so (a crashed one: 0xC0000005).
    wchar_t exitCode[16] = L"";
    if (GetEnvironmentVariableW(L"TOLVANE_PROBE_EXIT", exitCode, 16) > 0) return static_cast<int>(wcstoul(exitCode, nullptr, 0));
    return 0;
}
