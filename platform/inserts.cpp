// platform-free
#include "platform/inserts.h"

#include <cwctype>

namespace platform {

std::wstring FillInserts(std::wstring_view text, const std::vector<std::wstring>& inserts) {
    std::wstring out;
    bool leftOut = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const wchar_t next = text[++i];
        if (next >= L'1' && next <= L'9') {
            size_t number = static_cast<size_t>(next - L'0');
            if (i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'9')
                number = number * 10 + static_cast<size_t>(text[++i] - L'0');
            // "%1!s!": the format between the marks goes with the insert.
            if (i + 1 < text.size() && text[i + 1] == L'!') {
                const size_t close = text.find(L'!', i + 2);
                if (close != std::wstring_view::npos) i = close;
            }
            if (number <= inserts.size()) {
                out += inserts[number - 1];
                continue;
            }
            leftOut = true;
            // "is not %2.": the blank before a left-out insert goes with it.
            const wchar_t after = i + 1 < text.size() ? text[i + 1] : L' ';
            if (!out.empty() && out.back() == L' ' && (after == L' ' || std::iswpunct(after) || after == L'。'))
                out.pop_back();
            continue;
        }
        switch (next) {
            case L'0': i = text.size(); break;  // the text ends here
            case L'n': out += L"\r\n"; break;
            case L'r': out += L'\r'; break;
            case L't': out += L'\t'; break;
            case L'b': out += L' '; break;
            default: out += next; break;  // "%%", "%.", "%!", "% "
        }
    }
    if (!leftOut) return out;
    // Without the insert its blanks would stand doubled or at an end.
    std::wstring tidy;
    for (wchar_t c : out)
        if (c != L' ' || (!tidy.empty() && tidy.back() != L' ')) tidy += c;
    while (!tidy.empty() && tidy.back() == L' ') tidy.pop_back();
    return tidy;
}

}  // namespace platform
