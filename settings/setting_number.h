// platform-free
#pragma once
// The text form of the numbers in the settings store: decimal, with a period as the decimal
// separator whatever the locale, so that a store moves between machines unchanged.
#include <string>
#include <string_view>

namespace settings {

enum class NumberType { Int16, Int32, Single, Double };

// Whole numbers without a fraction; others with up to seven significant digits.
std::wstring FormatSettingNumber(double value);

// The stored text as a number of the key's type; the fallback when the text is not such a
// number or is out of the type's range.
double ParseSettingNumber(std::wstring_view text, NumberType type, double fallback);

}  // namespace settings
