/*
 * Maps each Section to its name from the string table and passes every read and write to the
 * settings store under the application's node, with the key named by its string number. Each call
 * loads the node, section and key texts afresh, so the names follow the loaded resources and
 * nothing is cached between calls.
 */
#include "tolvane/startup/settings_keys.h"

#include "platform/text.h"
#include "settings/settings_store.h"
#include "tolvane/resources/resource.h"

namespace tolvane::startup {
namespace {
std::wstring SectionName(Section section) {
    switch (section) {
        case Section::Data: return platform::LoadText(IDS_SECTION_DATA);
        case Section::Position: return platform::LoadText(IDS_SECTION_POSITION);
        case Section::Recent: return platform::LoadText(IDS_SECTION_RECENT);
    }
    // Reached only for a value outside the three enumerators, which then gets an empty section
    // name.
    return {};
}
}  // namespace

double ReadSettingNumber(Section section, UINT keyId, settings::NumberType type, double fallback) {
    return settings::ReadSettingNumber(platform::LoadText(IDS_APP_NODE), SectionName(section),
                                       platform::LoadText(keyId), type, fallback);
}

void WriteSettingNumber(Section section, UINT keyId, double value) {
    settings::WriteSettingNumber(platform::LoadText(IDS_APP_NODE), SectionName(section),
                                 platform::LoadText(keyId), value);
}

std::wstring ReadSettingText(Section section, UINT keyId, const std::wstring& fallback) {
    return settings::ReadSetting(platform::LoadText(IDS_APP_NODE), SectionName(section), platform::LoadText(keyId),
                                 fallback);
}

void WriteSettingText(Section section, UINT keyId, const std::wstring& text) {
    settings::WriteSetting(platform::LoadText(IDS_APP_NODE), SectionName(section), platform::LoadText(keyId), text);
}

}  // namespace tolvane::startup
