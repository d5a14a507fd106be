/*
 * Checks the text form of setting numbers both ways. FormatSettingNumber writes a number as wide
 * text. ParseSettingNumber reads text back as the given NumberType, or returns the caller's
 * fallback (here -99) when the text is not wholly a number of that type. A last test writes each
 * value and reads it back as a Double to show the two agree.
 */
#include <gtest/gtest.h>

#include "settings/setting_number.h"

using settings::FormatSettingNumber;
using settings::NumberType;
using settings::ParseSettingNumber;

TEST(SettingNumber, Format) {
    EXPECT_EQ(FormatSettingNumber(102), L"102");
    EXPECT_EQ(FormatSettingNumber(0), L"0");
    EXPECT_EQ(FormatSettingNumber(-1200), L"-1200");
    EXPECT_EQ(FormatSettingNumber(368), L"368");
    EXPECT_EQ(FormatSettingNumber(1.5), L"1.5");
    // The value is cast to float before formatting, and the expected text stops at seven
    // significant digits.
    EXPECT_EQ(FormatSettingNumber(static_cast<float>(100.0 / 3.0)), L"33.33333");
}

TEST(SettingNumber, ParseTable) {
    struct Case {
        const wchar_t* text;
        NumberType type;
        double expected;  // fallback is -99
    };
    // Rows expecting -99 are refusals. 32768 is one past the Int16 top and 2147483648 one past the
    // Int32 top. 1e3 and 1e39 show that exponents are not read, and 1,5 that a comma is no decimal
    // point. The 42-digit number overflows Single but fits Double, so only the Double row gives
    // 1e42.
    const Case cases[] = {
        {L"102", NumberType::Int16, 102},
        {L" 7 ", NumberType::Int16, 7},
        {L"+3", NumberType::Int16, 3},
        {L"-32768", NumberType::Int16, -32768},
        {L"32767", NumberType::Int16, 32767},
        {L"32768", NumberType::Int16, -99},
        {L"-32769", NumberType::Int16, -99},
        {L"1.5", NumberType::Int16, -99},
        {L"70000", NumberType::Int32, 70000},
        {L"2147483648", NumberType::Int32, -99},
        {L"1200", NumberType::Single, 1200},
        {L"12.5", NumberType::Single, 12.5},
        {L"-.5", NumberType::Single, -0.5},
        {L"1e3", NumberType::Single, -99},
        {L"1e39", NumberType::Double, -99},
        {L"1,5", NumberType::Single, -99},
        {L"", NumberType::Single, -99},
        {L"   ", NumberType::Int16, -99},
        {L"-", NumberType::Int16, -99},
        {L".", NumberType::Single, -99},
        {L"abc", NumberType::Int32, -99},
        {L"12abc", NumberType::Int32, -99},
        {L"1 2", NumberType::Int32, -99},
        {L"\xFF11\xFF12", NumberType::Int16, -99},  // full-width digits
        {L"1.2.3", NumberType::Double, -99},
        {L"999999999999999999999999999999999999999999", NumberType::Single, -99},
        {L"999999999999999999999999999999999999999999", NumberType::Double, 1e42},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ParseSettingNumber(c.text, c.type, -99), c.expected)
            << "text \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
    }
}

TEST(SettingNumber, RoundTripsThroughText) {
    for (double v : {0.0, 1.0, -1.0, 368.0, 1200.0, 32767.0, 0.25, 1234.567}) {
        // 1234.567 checks that the written text keeps enough digits for the value to come back
        // equal.
        EXPECT_DOUBLE_EQ(ParseSettingNumber(FormatSettingNumber(v), NumberType::Double, -99), v);
    }
}
