#include "tolvane/window/caption.h"

#include "platform/text.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/caption_rules.h"

namespace tolvane::window {

void RefreshCaption(FrmMain& form) {
    if (form.hwnd == nullptr) return;
    // Asked after every notification of the list: compared in place, copied only on a change.
    if (form.caption && form.caption->changed == form.list.ListChanged &&
        form.caption->fileName == form.list.CurrentFileName)
        return;
    CaptionState state{form.list.CurrentFileName, form.list.ListChanged};
    const std::wstring text =
        MainCaption(state, platform::LoadText(IDS_MAIN_CAPTION), platform::LoadText(IDS_UNTITLED));
    SetWindowTextW(form.hwnd, text.c_str());
    form.caption = std::move(state);
}

}  // namespace tolvane::window
