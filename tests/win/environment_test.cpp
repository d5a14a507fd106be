#include <windows.h>
#include <gtest/gtest.h>

// The data file and the captions assume the Japanese ANSI code page of the target systems.
TEST(Environment, AnsiCodePageIsJapanese) { EXPECT_EQ(GetACP(), 932u); }
