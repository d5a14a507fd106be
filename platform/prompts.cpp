#include "platform/prompts.h"

#include "platform/text.h"

namespace platform {
namespace {
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}
}  // namespace

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    if (Answerer()) return Answerer()(MessageBoxCall{owner, text, title, flags});
    return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int ShowTextMessage(HWND owner, UINT textId, UINT flags) {
    return ShowMessage(owner, LoadText(textId), LoadText(kTitleTextId), flags);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace platform
