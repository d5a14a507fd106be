#include "quenfar/mdl_quenfar.h"

#include <windows.h>

#include <exception>
#include <string>

#include "platform/instance.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "quenfar/resource.h"
#include "settings/settings_store.h"

namespace quenfar {
namespace {

static_assert(IDS_TITLE == platform::kTitleTextId, "the message boxes take their title from here");

// Apart from TOLVANE's: the two programs may run side by side.
const wchar_t kInstanceMutex[] = L"Local\\Morvik.Quenfar.Instance";
const wchar_t kApplication[] = L"Morvik";
const wchar_t kSection[] = L"Tolvane";

std::wstring ProductKey() {
    return std::wstring(settings::kSettingsRoot) + L"\\" + kApplication + L"\\" + kSection;
}

// No owner: the program has no window of its own.
int Show(UINT textId, UINT flags) { return platform::ShowTextMessage(nullptr, textId, flags); }

// Only "not found" counts as gone: a key that is there but refuses us is still there.
bool ProductKeyGone() {
    platform::UniqueKey key;
    return platform::OpenKey(HKEY_CURRENT_USER, ProductKey(), KEY_QUERY_VALUE, key) == ERROR_FILE_NOT_FOUND;
}

}  // namespace

void Main() {
    // Held until the program ends; a second QUENFAR leaves before it reads the registry.
    const platform::InstanceClaim instance = platform::ClaimInstance(kInstanceMutex);
    if (!instance.first) return;

    // Full access, as the deletion needs; a key that refuses it counts as absent.
    if (!platform::OpenKey(HKEY_CURRENT_USER, ProductKey(), KEY_ALL_ACCESS)) {
        Show(IDS_NOTHING_TO_DELETE, MB_OK | MB_ICONINFORMATION);
        return;
    }

    // A box that could not be shown gave no consent either.
    if (Show(IDS_CONFIRM_DELETE, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES) return;

    bool deleted = true;
    try {
        settings::DeleteSettingSection(kApplication, kSection);
    } catch (const std::exception&) {
        deleted = false;
    }

    // A refused deletion can still have taken the key away: the failure is shown only while the
    // key is there.
    if (deleted || ProductKeyGone()) {
        Show(IDS_DELETED, MB_OK | MB_ICONINFORMATION);
    } else {
        Show(IDS_CANNOT_DELETE, MB_OK | MB_ICONSTOP);
    }
}

}  // namespace quenfar
