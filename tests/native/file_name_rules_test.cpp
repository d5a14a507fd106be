/*
 * Checks CheckFileName, which takes a typed name and the length of a suffix still to be appended,
 * and returns the fault found together with the offending character, or no fault. The first
 * refused character decides the verdict. Length is counted in UTF-16 units against kMostNameUnits
 * less the suffix, and device names are refused only when they form the whole part before an
 * extension.
 */
#include <gtest/gtest.h>

#include <string>

#include "tolvane/paths/file_name_rules.h"

using namespace tolvane::paths;

namespace {
// The string is built with an explicit length, since a literal would end at its NUL.
const std::wstring kNul(1, L'\0');
}  // namespace

TEST(FileNameRules, TypedNamesAndTheirVerdicts) {
    using F = NameFault;
    // These lengths sit on either side of the limit for a 4-unit suffix: 255 less 4 is 251.
    const std::wstring fits251(251, L'n');
    const std::wstring over251(252, L'n');
    // This is 255 units of a character outside ASCII, so the limit counts UTF-16 units, not bytes.
    const std::wstring fits255(255, L'表');
    const struct {
        std::wstring name;
        std::size_t suffix;
        NameVerdict expected;
    } cases[] = {
        {L"Run all", 4, {}},
        {L"一覧 表", 4, {}},
        {L" leading blank", 4, {}},
        {L"a.b.c", 4, {}},
        {L"x\x7F", 4, {}},  // DEL is a character like any other
        {L"", 4, {F::Empty}},
        {L"..\\up", 4, {F::Separator, L'\\'}},
        {L"a/b", 4, {F::Separator, L'/'}},
        {L"a:b", 4, {F::ReservedCharacter, L':'}},
        {L"a*b", 4, {F::ReservedCharacter, L'*'}},
        {L"a?b", 4, {F::ReservedCharacter, L'?'}},
        {L"say \"hi\"", 4, {F::ReservedCharacter, L'"'}},
        {L"<a>", 4, {F::ReservedCharacter, L'<'}},
        {L"a>b", 4, {F::ReservedCharacter, L'>'}},
        {L"a|b", 4, {F::ReservedCharacter, L'|'}},
        {L"tab\there", 4, {F::ControlCharacter, L'\t'}},
        {L"line\nbreak", 4, {F::ControlCharacter, L'\n'}},
        {L"a" + kNul + L"b", 4, {F::ControlCharacter, L'\0'}},
        {L"\x1F", 4, {F::ControlCharacter, L'\x1F'}},
        // The first refused character decides, a separator before any other.
        {L"a*b/c", 4, {F::Separator, L'/'}},
        {L"a\tb*c", 4, {F::ControlCharacter, L'\t'}},
        {fits251, 4, {}},
        {over251, 4, {F::TooLong}},
        {over251, 0, {}},
        {fits255, 0, {}},
        {fits255 + L"x", 0, {F::TooLong}},
        {L"trailing ", 4, {F::EndsInBlankOrPeriod, L' '}},
        {L"trailing.", 4, {F::EndsInBlankOrPeriod, L'.'}},
        {L"...", 4, {F::EndsInBlankOrPeriod, L'.'}},
        {L"   ", 4, {F::EndsInBlankOrPeriod, L' '}},
        {L"CON", 4, {F::DeviceName}},
        {L"con", 4, {F::DeviceName}},
        {L"Nul", 4, {F::DeviceName}},
        {L"PRN", 4, {F::DeviceName}},
        {L"aux", 4, {F::DeviceName}},
        {L"COM1", 4, {F::DeviceName}},
        {L"com9", 4, {F::DeviceName}},
        {L"LPT1", 4, {F::DeviceName}},
        {L"lpt9", 4, {F::DeviceName}},
        {L"COM\u00B9", 4, {F::DeviceName}},
        {L"NUL.txt", 4, {F::DeviceName}},
        {L"con .list", 4, {F::DeviceName}},
        {L"CON.a.b", 4, {F::DeviceName}},
        // Device names only as the whole name before its extension.
        {L"CONSOLE", 4, {}},
        {L"COM10", 4, {}},
        {L"LPT", 4, {}},
        {L"my NUL", 4, {}},
        {L"x.CON", 4, {}},
        {L" CON", 4, {}},
    };
    for (const auto& c : cases) {
        // A default NameVerdict expects no fault, and its character is compared as well.
        const NameVerdict verdict = CheckFileName(c.name, c.suffix);
        EXPECT_EQ(verdict.fault, c.expected.fault) << testing::PrintToString(c.name) << " + " << c.suffix;
        EXPECT_EQ(verdict.character, c.expected.character) << testing::PrintToString(c.name);
    }
}

TEST(FileNameRules, TheNamesLimitLeavesRoomForItsSuffix) {
    EXPECT_EQ(MostNameUnitsBefore(4), 251u);
    EXPECT_EQ(MostNameUnitsBefore(0), kMostNameUnits);
    // A suffix longer than the limit leaves 0 rather than a wrapped unsigned value, so even a
    // one-letter name is TooLong.
    EXPECT_EQ(MostNameUnitsBefore(300), 0u);
    EXPECT_EQ(CheckFileName(L"a", 300).fault, NameFault::TooLong);
}
