// platform-free
#pragma once
// What a batch run starts, and how, decided from an entry's codes and texts.
#include <cstdint>
#include <optional>
#include <string>

namespace tolvane::startup {

// The show command for a window-state code: normal 5, maximised 3, minimised without focus 7;
// nothing for a code the program does not know (the entry is skipped).
std::optional<int> ShowCommandForCode(uint8_t windowState);

// The parameters of the associated program for a document: the document's path, after the
// arguments and a blank when there are arguments. The path is quoted when it holds a blank, so
// that a program that splits its command line at blanks receives it as one parameter.
std::wstring DocumentParameters(const std::wstring& documentPath, const std::wstring& arguments);

}  // namespace tolvane::startup
