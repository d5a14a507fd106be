// platform-free
#pragma once
// The inserts of a message text ("%1", "%2", ...), filled as the system fills them, for texts of
// the string table, the system's own messages and the rules that word a summary.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A message text as the system keeps it, with its inserts and escapes ("%%", "%n", "%0", ...)
// done as the system would, the inserts from these texts or left out.
std::wstring FillInserts(std::wstring_view text, const std::vector<std::wstring>& inserts);

}  // namespace platform
