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

// Whether the product tree can go, asked before the user is: every key opens as the deletion
// opens it. A link in the product key's place is looked at itself, not through what it names:
// it is the program's to remove, wherever it points. Only "not found" means there is nothing.
LSTATUS ProductTreeDeletable() { return platform::CheckTreeDeletable(HKEY_CURRENT_USER, ProductKey()); }

// Only "not found" counts as gone: a key that is there but refuses us is still there.
bool ProductKeyGone() {
    platform::UniqueKey key;
    return platform::OpenKeyItself(HKEY_CURRENT_USER, ProductKey(), KEY_QUERY_VALUE, key) == ERROR_FILE_NOT_FOUND;
}

}  // namespace

void Main() {
    // Held until the program ends; a second QUENFAR leaves before it reads the registry.
    const platform::InstanceClaim instance = platform::ClaimInstance(kInstanceMutex);
    if (!instance.first) return;

    // Refused before the question: a Yes that could only end in failure is no choice to offer.
    const LSTATUS deletable = ProductTreeDeletable();
    if (deletable == ERROR_FILE_NOT_FOUND) {
        Show(IDS_NOTHING_TO_DELETE, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (deletable != ERROR_SUCCESS) {
        Show(IDS_CANNOT_DELETE, MB_OK | MB_ICONSTOP);
        return;
    }

    // A box that could not be shown gave no consent either.
    if (Show(IDS_CONFIRM_DELETE, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES) return;

    // The deletion takes links as links (the keys they name stay) and checks the tree again, so a
    // key locked while the question was open leaves everything in place. Its own answer is not
    // trusted: success is what the registry shows afterwards.
    try {
        settings::DeleteSettingSection(kApplication, kSection);
    } catch (const std::exception&) {
    }
    if (ProductKeyGone()) {
        Show(IDS_DELETED, MB_OK | MB_ICONINFORMATION);
    } else {
        Show(IDS_CANNOT_DELETE, MB_OK | MB_ICONSTOP);
    }
}

}  // namespace quenfar
