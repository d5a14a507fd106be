#pragma once
// QUENFAR: asks, then removes TOLVANE's per-user settings.

namespace quenfar {

// The whole program: at most two message boxes, then the program ends when it returns.
void Main();

}  // namespace quenfar
