#include "tolvane/startup/settings_keys.h"

#include "platform/text.h"
#include "settings/settings_store.h"
#include "tolvane/resources/resource.h"

namespace tolvane::startup {
namespace {
std::wstring SectionName(Section section) {
    return platform::LoadText(section == Section::Data ? IDS_SECTION_DATA : IDS_SECTION_POSITION);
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

}  // namespace tolvane::startup
