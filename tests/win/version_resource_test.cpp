// Both programs carry the release's version, the one number of the project, in their version
// resources, with the product's names and its license.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "tolvane_version.h"

namespace {

// Holds a program's fixed version numbers and its whole raw version block, from which the string
// values are looked up by name.
struct VersionResource {
    VS_FIXEDFILEINFO fixed{};
    std::vector<BYTE> block;

    std::wstring Value(const wchar_t* name) const {
        void* text = nullptr;
        UINT length = 0;
        // Only this one string table is searched. A value missing there reads as "(none)", which
        // no expected text equals, so the check fails visibly.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
        auto* data = const_cast<BYTE*>(block.data());
        if (!VerQueryValueW(data, path.c_str(), &text, &length) || text == nullptr) return L"(none)";
        return static_cast<const wchar_t*>(text);
    }
};

// A zero size fails the test and returns a resource whose block is empty and whose fixed numbers
// are all zero, so the later checks fail instead of reading nothing.
VersionResource Read(const std::wstring& program) {
    VersionResource resource;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    EXPECT_GT(size, 0u) << testing::PrintToString(program);
    if (size == 0) return resource;
    resource.block.resize(size);
    EXPECT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, resource.block.data()));
    void* fixed = nullptr;
    UINT length = 0;
    // The path "\\" names the root block. It is copied only when the returned length covers the
    // whole VS_FIXEDFILEINFO.
    if (VerQueryValueW(resource.block.data(), L"\\", &fixed, &length) && length >= sizeof(VS_FIXEDFILEINFO))
        resource.fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    return resource;
}

}  // namespace

TEST(VersionResource, BothProgramsCarryTheProjectsVersion) {
    // The programs are looked for in the running test module's folder, taken up to and including
    // its last backslash.
    const std::wstring folder = platform::ModulePath().substr(0, platform::ModulePath().find_last_of(L'\\') + 1);
    const WORD numbers[] = {TOLVANE_VERSION_NUMBERS};
    struct Program {
        const wchar_t* file;
        const wchar_t* description;
    };
    for (const Program& program : {Program{L"TOLVANE.EXE", L"Tolvane"}, Program{L"QUENFAR.EXE", L"Quenfar"}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(program.file)));
        const VersionResource resource = Read(folder + program.file);
        // Each MS word holds the first two numbers, high word first, because MAKELONG takes the
        // low word first: numbers {1,2,3,4} give 0x00010002 here and 0x00030004 for the LS words.
        for (const DWORD pair : {resource.fixed.dwFileVersionMS, resource.fixed.dwProductVersionMS})
            EXPECT_EQ(pair, static_cast<DWORD>(MAKELONG(numbers[1], numbers[0])));
        for (const DWORD pair : {resource.fixed.dwFileVersionLS, resource.fixed.dwProductVersionLS})
            EXPECT_EQ(pair, static_cast<DWORD>(MAKELONG(numbers[3], numbers[2])));
        EXPECT_EQ(resource.Value(L"FileVersion"), TOLVANE_VERSION_WIDE);
        EXPECT_EQ(resource.Value(L"ProductVersion"), TOLVANE_VERSION_WIDE);
        EXPECT_EQ(resource.Value(L"ProductName"), L"Tolvane");
        EXPECT_EQ(resource.Value(L"FileDescription"), program.description);
        EXPECT_EQ(resource.Value(L"CompanyName"), L"Morvik");
        EXPECT_NE(resource.Value(L"LegalCopyright").find(L"MIT License"), std::wstring::npos);
        EXPECT_EQ(resource.Value(L"OriginalFilename"), program.file);
    }
}
