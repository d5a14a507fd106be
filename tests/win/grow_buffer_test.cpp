// The loop that grows a buffer until a call's answer fits: each way a call tells a buffer too
// small, an answer that grows between calls, a call that fails, and the system's own calls.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/grow_buffer.h"

namespace {

using platform::GrowBuffer;
using platform::TooSmall;

// A call as the system makes it, answering the next text of a script on each call (the last
// one again when the script runs out); a text of "!" fails with ERROR_FILE_NOT_FOUND.
struct ScriptedCall {
    TooSmall rule;
    // Cuts: whether a cut answer says the whole size (GetModuleFileNameW) or the characters
    // written before the null (GetWindowTextW).
    bool cutSaysSize = false;
    std::vector<std::wstring> texts;
    std::vector<DWORD> sizes;  // asked, in turn

    // Called once per buffer the loop tries, with the size in characters: it answers from the
    // script and records what it was asked.
    DWORD operator()(wchar_t* buffer, DWORD size) {
        // The script is indexed before the size is recorded, so call n answers texts[n], or the
        // last text once n passes the script's end.
        const std::wstring text = texts[std::min(sizes.size(), texts.size() - 1)];
        sizes.push_back(size);
        if (text == L"!") {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        const auto length = static_cast<DWORD>(text.size());
        switch (rule) {
            case TooSmall::NeedsSize:
                // Too small gives the size needed with the null: ten characters into a buffer of
                // 10 return 11. A fit returns the ten characters without the null.
                if (length + 1 > size) return length + 1;
                return Write(buffer, text, length);
            case TooSmall::CountsNull:
                if (length + 1 > size) return length + 1;
                // A fit also counts the null, so ten characters into 11 return 11, the same as the
                // size. Too small returns 11 as well, but with a size under 11.
                return Write(buffer, text, length) + 1;
            case TooSmall::Cuts: {
                // At most size - 1 characters are written, then a null: ten into 4 write three.
                // The answer is then 4 when cutSaysSize is set, or else 3.
                const DWORD written = Write(buffer, text, std::min(length, size - 1));
                return written < length && cutSaysSize ? size : written;
            }
            case TooSmall::Fails:
                // A size of zero asks for the length, which has no null. Any size under the length
                // fails, so the loop asks 0 and then tries again at exactly the length: {4, 0,
                // 10}.
                if (size == 0) return length;
                if (length > size) {
                    SetLastError(ERROR_INSUFFICIENT_BUFFER);
                    return 0;
                }
                std::copy_n(text.begin(), length, buffer);  // no null: the length was given
                return length;
        }
        // Reached only for a rule outside the four cases above.
        return 0;
    }

    // Needs room for count + 1 characters, because the null goes at buffer[count].
    static DWORD Write(wchar_t* buffer, const std::wstring& text, DWORD count) {
        std::copy_n(text.begin(), count, buffer);
        buffer[count] = L'\0';
        return count;
    }
};

TEST(GrowBuffer, EveryWayOfSayingTooSmallGrowsUntilTheAnswerFits) {
    const std::wstring ten = L"0123456789";
    const std::wstring twenty = ten + ten;
    const struct {
        const char* what;
        TooSmall rule;
        bool cutSaysSize;
        size_t start;
        std::vector<std::wstring> texts;
        std::optional<std::wstring> answer;
        // The sizes the loop must pass, in order. For example, a needs-size call from 4 whose text
        // grows from ten to twenty characters is asked at 4, then at the 11 it named, then at the
        // 21 its second answer named.
        std::vector<DWORD> sizes;
    } cases[] = {
        {"needs size: fits at once", TooSmall::NeedsSize, false, 16, {ten}, ten, {16}},
        {"needs size: exactly fits with its null", TooSmall::NeedsSize, false, 11, {ten}, ten, {11}},
        {"needs size: one short", TooSmall::NeedsSize, false, 10, {ten}, ten, {10, 11}},
        {"needs size: asked first", TooSmall::NeedsSize, false, 0, {ten}, ten, {0, 11}},
        {"needs size: grows twice as the answer grows", TooSmall::NeedsSize, false, 4, {ten, twenty}, twenty,
         {4, 11, 21}},
        {"needs size: an empty answer", TooSmall::NeedsSize, false, 0, {L""}, L"", {0, 1}},
        {"needs size: fails", TooSmall::NeedsSize, false, 16, {L"!"}, std::nullopt, {16}},
        {"needs size: fails once asked again", TooSmall::NeedsSize, false, 4, {ten, L"!"}, std::nullopt, {4, 11}},
        {"counts null: fits at once", TooSmall::CountsNull, false, 11, {ten}, ten, {11}},
        {"counts null: grows twice", TooSmall::CountsNull, false, 1, {ten, twenty}, twenty, {1, 11, 21}},
        {"counts null: an empty answer", TooSmall::CountsNull, false, 1, {L""}, L"", {1}},
        {"counts null: fails", TooSmall::CountsNull, false, 4, {L"!"}, std::nullopt, {4}},
        {"cuts, saying the size: doubles", TooSmall::Cuts, true, 4, {ten}, ten, {4, 8, 16}},
        {"cuts, saying what it wrote: doubles", TooSmall::Cuts, false, 4, {ten}, ten, {4, 8, 16}},
        {"cuts: an answer that fills the buffer but for its null is asked again", TooSmall::Cuts, false, 11, {ten},
         ten, {11, 22}},
        {"cuts: fits at once", TooSmall::Cuts, false, 12, {ten}, ten, {12}},
        {"cuts: an empty answer", TooSmall::Cuts, false, 2, {L""}, L"", {2}},
        {"cuts: fails", TooSmall::Cuts, false, 4, {L"!"}, std::nullopt, {4}},
        {"fails: fits at once", TooSmall::Fails, false, 10, {ten}, ten, {10}},
        {"fails: asks the size, then fits", TooSmall::Fails, false, 4, {ten}, ten, {4, 0, 10}},
        {"fails: grows twice as the answer grows", TooSmall::Fails, false, 4, {ten, ten, twenty}, twenty,
         {4, 0, 10, 0, 20}},
        {"fails: another error is a failure", TooSmall::Fails, false, 4, {L"!"}, std::nullopt, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh call for each case, so the recorded sizes start empty and the script starts at
        // its first text.
        ScriptedCall call{c.rule, c.cutSaysSize, c.texts, {}};
        EXPECT_EQ(GrowBuffer(c.rule, c.start, call), c.answer);
        EXPECT_EQ(call.sizes, c.sizes);
    }
}

TEST(GrowBuffer, ALimitStopsTheGrowthAndACallThatNeverFitsEnds) {
    ScriptedCall limited{TooSmall::NeedsSize, false, {L"0123456789"}, {}};
    // The limit of 10 is under the 11 the text needs, so the loop gives up after the first answer
    // without asking again.
    EXPECT_EQ(GrowBuffer(TooSmall::NeedsSize, 4, limited, 10), std::nullopt);
    EXPECT_EQ(limited.sizes, (std::vector<DWORD>{4})) << "a need over the limit is not asked";
    ScriptedCall atLimit{TooSmall::NeedsSize, false, {L"0123456789"}, {}};
    // A limit equal to the need of 11 still lets the call be asked again and fit.
    EXPECT_EQ(GrowBuffer(TooSmall::NeedsSize, 4, atLimit, 11), L"0123456789");

    // A call that says it needs the size it was given would be asked forever.
    std::vector<DWORD> sizes;
    // Returns the size it was given, so it never fits; the loop must stop after the first call.
    const auto stuck = [&](wchar_t*, DWORD size) -> DWORD {
        sizes.push_back(size);
        return size;
    };
    EXPECT_EQ(GrowBuffer(TooSmall::NeedsSize, 8, stuck), std::nullopt);
    EXPECT_EQ(sizes, (std::vector<DWORD>{8}));
}

TEST(GrowBuffer, AnArrayOfNumbersGrowsAsAText) {
    const std::vector<DWORD> all = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<DWORD> sizes;
    // The count here is in elements, not characters. An answer equal to the count reads as cut, so
    // nine values take 4, 8 and then 16.
    const auto list = [&](DWORD* out, DWORD count) -> DWORD {
        sizes.push_back(count);
        const DWORD written = std::min<DWORD>(count, static_cast<DWORD>(all.size()));
        std::copy_n(all.begin(), written, out);
        return written;
    };
    EXPECT_EQ(GrowBuffer<std::vector<DWORD>>(TooSmall::Cuts, 4, list), all);
    EXPECT_EQ(sizes, (std::vector<DWORD>{4, 8, 16}));
}

// The system's calls read as the rules say, from a buffer far too small.
TEST(GrowBuffer, TheSystemsCallsFollowTheirRules) {
    // 300 characters, so starts of 0 and 2 both have to grow.
    const std::wstring value(300, L'x');
    ASSERT_TRUE(SetEnvironmentVariableW(L"TOLVANE_GROW_TEST", value.c_str()));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TOLVANE_GROW_EMPTY", L""));
    const auto variable = [](const wchar_t* name) {
        return [name](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(name, buffer, size); };
    };
    const auto modulePath = [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); };
    // The path is read once into a fixed buffer, to compare with the grown answer. More than 2
    // characters makes sure a start of 2 cuts it.
    wchar_t whole[MAX_PATH] = L"";
    ASSERT_GT(GetModuleFileNameW(nullptr, whole, MAX_PATH), 2u);
    const struct {
        const char* what;
        std::optional<std::wstring> got;
        std::optional<std::wstring> expected;
    } cases[] = {
        {"a variable, asked first", GrowBuffer(TooSmall::NeedsSize, 0, variable(L"TOLVANE_GROW_TEST")), value},
        {"a variable, from 2", GrowBuffer(TooSmall::NeedsSize, 2, variable(L"TOLVANE_GROW_TEST")), value},
        {"an empty variable", GrowBuffer(TooSmall::NeedsSize, 0, variable(L"TOLVANE_GROW_EMPTY")), L""},
        {"a missing variable", GrowBuffer(TooSmall::NeedsSize, 0, variable(L"TOLVANE_GROW_MISSING")), std::nullopt},
        {"the variable expanded",
         GrowBuffer(TooSmall::CountsNull, 1,
                    [](wchar_t* buffer, DWORD size) {
                        // This call's answer includes the null, both when it fits and when the
                        // buffer is too small, which is why the case uses CountsNull.
                        return ExpandEnvironmentStringsW(L"<%TOLVANE_GROW_TEST%>", buffer, size);
                    }),
         L"<" + value + L">"},
        {"the program's path, cut", GrowBuffer(TooSmall::Cuts, 2, modulePath), std::wstring(whole)},
        {"a full path",
         GrowBuffer(TooSmall::NeedsSize, 2,
                    [](wchar_t* buffer, DWORD size) {
                        // Resolves ".." in the text alone; a too-small buffer gets the size needed
                        // with its null.
                        return GetFullPathNameW(L"C:\\a\\..\\b\\c.txt", size, buffer, nullptr);
                    }),
         L"C:\\b\\c.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
    // A null value removes each variable, so neither stays in the process environment for later
    // tests.
    SetEnvironmentVariableW(L"TOLVANE_GROW_TEST", nullptr);
    SetEnvironmentVariableW(L"TOLVANE_GROW_EMPTY", nullptr);

    const auto ansi = [](char* buffer, DWORD size) {
        // Eight wide characters are given without a terminator, so no null is converted. A zero
        // size returns the byte count, and a short buffer fails, which matches Fails.
        return static_cast<DWORD>(
            WideCharToMultiByte(932, 0, L"日本語 text", 8, buffer, static_cast<int>(size), nullptr, nullptr));
    };
    // Compared byte for byte, so the grown string holds exactly the converted bytes and nothing
    // after them.
    EXPECT_EQ(GrowBuffer<std::string>(TooSmall::Fails, 1, ansi), std::string("\x93\xfa\x96\x7b\x8c\xea text"));
}

}  // namespace
