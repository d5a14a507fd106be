#include <windows.h>

#include "quenfar/mdl_quenfar.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // No exception leaves the program: whatever fails ends it quietly.
    try {
        quenfar::Main();
    } catch (...) {
    }
    return 0;
}
