// The floor of a batch start: CreateProcessW for the probe N times, waiting for nothing.
//   spawn_floor.exe PROBE N
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const int count = _wtoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\" " + std::to_wstring(i);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    return 0;
}
