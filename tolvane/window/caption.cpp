#include "tolvane/window/caption.h"

#include "platform/text.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/caption_rules.h"

namespace tolvane::window {

void RefreshCaption(FrmMain& form) {
    if (form.hwnd == nullptr) return;
    CaptionState state{form.list.CurrentFileName, form.list.ListChanged};
    if (form.caption == state) return;
    const std::wstring text =
        MainCaption(state, platform::LoadText(IDS_MAIN_CAPTION), platform::LoadText(IDS_UNTITLED));
    SetWindowTextW(form.hwnd, text.c_str());
    form.caption = std::move(state);
}

}  // namespace tolvane::window
