#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/inserts.h"

// The Windows tests hold the system's own texts (SystemMessages); here, under the sanitizers,
// the marks that end a text early or run on past it.
TEST(Inserts, MarksAtTheEndOrUnclosedStayInsideTheText) {
    const std::vector<std::wstring> twelve = {L"a", L"b", L"c", L"d", L"e", L"f",
                                              L"g", L"h", L"i", L"j", L"k", L"l"};
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> inserts;
        std::wstring shown;
    } cases[] = {
        {L"%", {}, L"%"},
        {L"at the end %1", {L"x"}, L"at the end x"},
        {L"two digits %12 and %1", twelve, L"two digits l and a"},
        {L"%1!s", {L"x"}, L"x!s"},  // no closing mark: the text after it stays
        {L"%1!s!", {L"x"}, L"x"},
        {L"%1!", {L"x"}, L"x!"},
        {L"left out at the end %3", {L"x"}, L"left out at the end"},
        {L"%3 left out first", {}, L"left out first"},
        {L"%%1", {L"x"}, L"%1"},
        {L"%0", {}, L""},
        {L"", {L"x"}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FillInserts(c.text, c.inserts), c.shown) << testing::PrintToString(std::wstring(c.text));
}
