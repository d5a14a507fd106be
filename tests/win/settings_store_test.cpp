/*
 * Checks the settings store against the current user's registry. Reads of a missing value return
 * the default passed in, and the first write creates the missing keys. A stored text that doesn't
 * parse, or doesn't fit the number type, reads as the default. Deleting a section leaves the
 * application's other sections, and a refused write throws platform::Failure. Every test starts
 * and ends with testsupport::ClearSettings, so no test sees another's values.
 */
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/registry.h"
#include "settings/settings_store.h"
#include "tests/win/support.h"

using namespace settings;

namespace {
// Application and section names in the form callers pass them; kData reads back as the "Data" key
// through testsupport::StoredValue.
const std::wstring kApp = L"Morvik";
const std::wstring kData = L"Tolvane\\Data";

class SettingsStore : public testing::Test {
protected:
    void SetUp() override { testsupport::ClearSettings(); }
    void TearDown() override { testsupport::ClearSettings(); }
};
}  // namespace

TEST_F(SettingsStore, MissingTreeReadsDefaultsAndFirstWriteCreatesIt) {
    EXPECT_EQ(ReadSetting(kApp, kData, L"SortKey", L"0"), L"0");
    EXPECT_EQ(ReadSettingNumber(kApp, L"Tolvane\\Position", L"Width", NumberType::Single, 368), 368);
    WriteSettingNumber(kApp, kData, L"Version", 102);
    EXPECT_EQ(testsupport::StoredValue(L"Data", L"Version"), L"102");
    // Names are case-insensitive, as registry names are.
    EXPECT_EQ(ReadSetting(L"MORVIK", L"tolvane\\data", L"VERSION", L""), L"102");
}

TEST_F(SettingsStore, StoredValuesThatAreNoNumberReadAsDefault) {
    struct Case {
        const wchar_t* stored;
        NumberType type;
        double expected;
    };
    // "99999" is past the Int16 range and reads as the default 0. The empty text also reads as 0
    // for Single, which is the default here as well.
    const Case cases[] = {
        {L"4", NumberType::Int16, 4},     {L"junk", NumberType::Int16, 0},
        {L"99999", NumberType::Int16, 0}, {L"1", NumberType::Int32, 1},
        {L"", NumberType::Single, 0},     {L"250.5", NumberType::Single, 250.5},
    };
    for (const Case& c : cases) {
        testsupport::StoreValue(L"Data", L"SortKey", c.stored);
        EXPECT_EQ(ReadSettingNumber(kApp, kData, L"SortKey", c.type, 0), c.expected) << c.stored;
    }
    // A value of another registry type is no text at all.
    platform::UniqueKey key = platform::OpenKey(HKEY_CURRENT_USER,
                                                std::wstring(testsupport::kProductKey) + L"\\Data", KEY_WRITE);
    // A REG_DWORD 3 reads as the default 0 and not as 3, so only text values are parsed.
    DWORD number = 3;
    RegSetValueExW(key.get(), L"SortOrder", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), sizeof number);
    EXPECT_EQ(ReadSettingNumber(kApp, kData, L"SortOrder", NumberType::Int32, 0), 0);
}

TEST_F(SettingsStore, DeleteSectionKeepsTheApplicationNode) {
    WriteSetting(kApp, kData, L"Version", L"102");
    WriteSetting(kApp, L"Tolvane\\Position", L"Left", L"1200");
    WriteSetting(kApp, L"Other", L"Key", L"1");
    // Deleting "Tolvane" takes its Data and Position subsections with it but leaves "Other" under
    // the application node. A second delete of a missing section does not throw.
    DeleteSettingSection(kApp, L"Tolvane");
    EXPECT_FALSE(platform::OpenKey(HKEY_CURRENT_USER, testsupport::kProductKey));
    EXPECT_EQ(ReadSetting(kApp, L"Other", L"Key", L""), L"1");
    EXPECT_NO_THROW(DeleteSettingSection(kApp, L"Tolvane"));  // already gone
}

TEST_F(SettingsStore, RefusedWriteIsFailureFive) {
    // A volatile key cannot hold a lasting subkey, so creating the section is refused.
    platform::UniqueKey node;
    // A key created volatile can only hold volatile subkeys, so creating the section below this
    // node fails. The node handle is closed with node; TearDown removes the key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VB and VBA Program Settings\\Morvik", 0,
                              nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, node.put(), nullptr),
              ERROR_SUCCESS);
    try {
        WriteSetting(kApp, kData, L"Version", L"102");
        FAIL() << "the write was not refused";
    } catch (const platform::Failure& failure) {
        EXPECT_EQ(failure.number(), 5);
        EXPECT_FALSE(failure.description().empty());
    }
}
