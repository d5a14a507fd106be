/*
 * Answers every message box in one of three ways, tried in order. A quiet run answers with the
 * box's default button, an installed answerer answers for a test, and otherwise a real MessageBoxW
 * appears. Both settings are process-wide.
 */
#include "platform/prompts.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {
namespace {
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}
bool quietMessages = false;
}  // namespace

void SetMessagesQuiet(bool quiet) { quietMessages = quiet; }

int DefaultButton(UINT flags) {
    struct Buttons {
        UINT type;
        int ids[3];
    };
    static constexpr Buttons kTypes[] = {
        {MB_OK, {IDOK, IDOK, IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL, IDCANCEL}},
        {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
    };
    // Default-button bits give 0 to 3, and the fourth button is clamped to the third slot;
    // MB_YESNO | MB_DEFBUTTON2 gives index 1, so IDNO.
    const UINT index = std::min<UINT>((flags & MB_DEFMASK) >> 8, 2);
    for (const Buttons& buttons : kTypes)
        if (buttons.type == (flags & MB_TYPEMASK)) return buttons.ids[index];
    // A box type missing from the table answers IDOK.
    return IDOK;
}

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    // Quiet is checked first, so it overrides even an installed answerer.
    if (quietMessages) return DefaultButton(flags);
    if (Answerer()) return Answerer()(MessageBoxCall{owner, text, title, flags});
    return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int ShowTextMessage(HWND owner, UINT textId, UINT flags) {
    return ShowMessage(owner, LoadText(textId), LoadText(kTitleTextId), flags);
}

int ShowTextMessage(HWND owner, UINT textId, const std::wstring& detail, UINT flags) {
    // The detail goes on its own line below the loaded text.
    return ShowMessage(owner, LoadText(textId) + L"\n" + detail, LoadText(kTitleTextId), flags);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace platform
