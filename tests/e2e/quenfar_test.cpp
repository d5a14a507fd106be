// QUENFAR started as a user starts it: nothing to remove, Yes, No, a second instance, a tree that
// cannot go (refused before the question, or locked while it is open), registry links in the
// tree, and TOLVANE's next start after a removal.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/registry_tree.h"

namespace {

const wchar_t kMainClass[] = L"TolvaneMainWindow";
const wchar_t kTitle[] = L"Quenfar";
const wchar_t kNothingText[] = L"レジストリは存在しません。";
const wchar_t kQuestionText[] = L"レジストリを削除してもいいですか？";
const wchar_t kDeletedText[] = L"レジストリを削除しました。";
const wchar_t kRefusedText[] = L"レジストリを削除できませんでした。";

const std::wstring kNode = L"Software\\VB and VBA Program Settings\\Morvik";
const std::wstring kProduct = kNode + L"\\Tolvane";
// A key that no one may open, so that the deletion of the tree stops at it.
const std::wstring kLockedSection = kProduct + L"\\Data\\Locked";
// Every key a test may lock; cleaning up opens them again first.
const std::wstring kLockable[] = {kLockedSection, kProduct};

const wchar_t kDenyAll[] = L"D:P(D;;KA;;;WD)";
// Everything but deletion: Wine 8 refuses DELETE with enumeration and query under it, as Windows does.
const wchar_t kDenyDelete[] = L"D:P(D;;SD;;;WD)(A;;KA;;;WD)";
const wchar_t kAllowAll[] = L"D:P(A;;KA;;;WD)";

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Sets the key's access list; the owner may always change it, whatever it says.
bool SetAccess(const std::wstring& path, const wchar_t* sddl) {
    platform::UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, key.put()) != ERROR_SUCCESS) {
        key.release();
        return false;
    }
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &raw, nullptr))
        return false;
    std::unique_ptr<void, LocalFreeDeleter> descriptor(raw);
    return RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor.get()) == ERROR_SUCCESS;
}

void ClearNode() {
    for (const std::wstring& path : kLockable) SetAccess(path, kAllowAll);
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
    ASSERT_FALSE(platform::OpenKey(HKEY_CURRENT_USER, kNode)) << "the settings node stays";
}

void Write(const std::wstring& path, const std::wstring& name, const std::wstring& text) {
    platform::UniqueKey key;
    ASSERT_EQ(platform::CreateKey(HKEY_CURRENT_USER, path, key), ERROR_SUCCESS) << path;
    ASSERT_EQ(platform::WriteStringValue(key.get(), name, text), ERROR_SUCCESS) << path;
}

void WriteNumber(const std::wstring& path, const std::wstring& name, DWORD number) {
    platform::UniqueKey key;
    ASSERT_EQ(platform::CreateKey(HKEY_CURRENT_USER, path, key), ERROR_SUCCESS) << path;
    ASSERT_EQ(RegSetValueExW(key.get(), name.c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
}

// Keys that belong beside TOLVANE's and must survive its removal; one shares the product's
// name as a prefix.
void WriteNeighbours() {
    Write(kNode, L"Owner", L"someone");
    Write(kNode + L"\\Tolvane Backup", L"Width", L"500");
    WriteNumber(kNode + L"\\Other\\Deeper", L"Count", 7);
}

// The product tree as TOLVANE leaves it, with a key below a section as well.
void WriteSettings() {
    Write(kProduct + L"\\Data", L"Version", L"102");
    Write(kProduct + L"\\Data", L"SortKey", L"2");
    Write(kProduct + L"\\Position", L"Width", L"500");
    Write(kProduct + L"\\Position", L"Height", L"300");
    Write(kProduct + L"\\Position", L"Left", L"1500");
    Write(kProduct + L"\\Data\\Extra", L"Note", L"x");
}

// Every key under the settings node, by its path below the node, with its values as
// "name = type:bytes". An empty tree: the node is absent.
using Tree = e2e::RegistryTree;

Tree Snapshot() { return e2e::RegistrySnapshot(kNode); }

// The tree without the product key and everything below it.
Tree WithoutProduct(Tree tree) {
    std::erase_if(tree, [](const auto& entry) {
        return entry.first == L"Tolvane" || entry.first.starts_with(L"Tolvane\\");
    });
    return tree;
}

std::optional<std::wstring> Stored(const std::wstring& section, const std::wstring& key) {
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, kProduct + L"\\" + section);
    if (!k) return std::nullopt;
    return platform::ReadStringValue(k.get(), key);
}

SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

struct BoxExpectation {
    const wchar_t* text;
    e2e::BoxIcon icon;
    std::vector<int> buttons;
};

const BoxExpectation kNothingBox{kNothingText, e2e::BoxIcon::Information, {IDOK}};
const BoxExpectation kQuestionBox{kQuestionText, e2e::BoxIcon::Question, {IDYES, IDNO}};
const BoxExpectation kDeletedBox{kDeletedText, e2e::BoxIcon::Information, {IDOK}};
const BoxExpectation kRefusedBox{kRefusedText, e2e::BoxIcon::Error, {IDOK}};

// The box the program shows now, checked against what it should be; nullptr when none came.
HWND ExpectBox(const e2e::Program& program, const BoxExpectation& expected) {
    auto box = e2e::WaitForMessageBox(program.ProcessId());
    EXPECT_TRUE(box) << "no box: " << testing::PrintToString(std::wstring(expected.text));
    if (!box) return nullptr;
    EXPECT_EQ(box->title, kTitle);
    EXPECT_EQ(box->text, expected.text);
    EXPECT_EQ(e2e::MessageBoxIcon(box->window), expected.icon);
    EXPECT_EQ(e2e::ButtonIds(box->window), expected.buttons);
    // The first button is the default one, so Enter means Yes or OK.
    const HWND first = GetDlgItem(box->window, expected.buttons.front());
    EXPECT_TRUE(first && (GetWindowLongW(first, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    return box->window;
}

void Answer(HWND box, int button) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(e2e::Press(box, button));
    ASSERT_TRUE(e2e::WaitUntilGone(box));
}

// The program ends by itself, with code 0 and without another box.
void ExpectEndsQuietly(e2e::Program& program) {
    DWORD code = 99;
    if (!program.WaitForExit(e2e::kDefaultTimeoutMs, &code)) {
        auto box = e2e::WaitForMessageBox(program.ProcessId(), 0);
        ADD_FAILURE() << "still running" << (box ? ", showing " + testing::PrintToString(box->text) : "");
        program.Kill();
        return;
    }
    EXPECT_EQ(code, 0u);
}

// A key of the user's outside the settings node, for links to name.
const std::wstring kVictim = L"Software\\Tolvane Link Victim";

void WriteVictim() {
    Write(kVictim, L"Owner", L"not Tolvane");
    Write(kVictim + L"\\Data", L"Version", L"999");
    WriteNumber(kVictim + L"\\Data\\Deeper", L"Count", 3);
}

// The registry's own name of the user's key at the path: "\REGISTRY\USER\<SID>\<path>".
std::wstring UserKeyNtPath(const std::wstring& path) {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const platform::UniqueHandle token(rawToken);
    BYTE buffer[512];
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size)) return {};
    wchar_t* raw = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &raw)) return {};
    const std::unique_ptr<wchar_t, LocalFreeDeleter> sid(raw);
    return L"\\REGISTRY\\USER\\" + std::wstring(sid.get()) + L"\\" + path;
}

// A symbolic-link key at the path that names the target, both below HKEY_CURRENT_USER.
void PlantLink(const std::wstring& path, const std::wstring& target) {
    const std::wstring named = UserKeyNtPath(target);
    ASSERT_FALSE(named.empty());
    platform::UniqueKey link;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, link.put(), nullptr),
              ERROR_SUCCESS)
        << path;
    // The link's value holds the name without a terminating NUL.
    ASSERT_EQ(RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(named.data()),
                             static_cast<DWORD>(named.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// Whether the key itself is there, a link looked at as a link.
bool KeyItselfExists(const std::wstring& path) {
    platform::UniqueKey key;
    return platform::OpenKeyItself(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE, key) == ERROR_SUCCESS;
}

class Quenfar : public testing::Test {
protected:
    void SetUp() override {
        ClearNode();
        platform::DeleteTree(HKEY_CURRENT_USER, kVictim);
    }
    void TearDown() override {
        ClearNode();
        platform::DeleteTree(HKEY_CURRENT_USER, kVictim);
    }
};

}  // namespace

TEST_F(Quenfar, NothingToRemoveShowsOneNoticeAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no settings node", [] {}},
        {"node without the product key", WriteNeighbours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNode();
        c.prepare();
        if (HasFatalFailure()) return;
        const Tree before = Snapshot();

        e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
        Answer(ExpectBox(quenfar, kNothingBox), IDOK);
        ExpectEndsQuietly(quenfar);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(Quenfar, YesRemovesTheProductKeyAndKeepsItsNeighbours) {
    WriteNeighbours();
    WriteSettings();
    const Tree before = Snapshot();
    ASSERT_TRUE(before.contains(L"Tolvane\\Position"));

    e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
    Answer(ExpectBox(quenfar, kQuestionBox), IDYES);
    HWND done = ExpectBox(quenfar, kDeletedBox);
    // Removed before the notice says so.
    EXPECT_FALSE(platform::OpenKey(HKEY_CURRENT_USER, kProduct));
    EXPECT_EQ(Snapshot(), WithoutProduct(before));
    Answer(done, IDOK);
    ExpectEndsQuietly(quenfar);
}

TEST_F(Quenfar, NoLeavesTheRegistryAsItWas) {
    WriteNeighbours();
    WriteSettings();
    const Tree before = Snapshot();

    e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
    Answer(ExpectBox(quenfar, kQuestionBox), IDNO);
    ExpectEndsQuietly(quenfar);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Quenfar, SecondInstanceEndsSilentlyWhileTheFirstAsks) {
    WriteSettings();
    // A running TOLVANE does not count as another QUENFAR.
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
    ASSERT_NE(e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass), nullptr);

    e2e::Program first = e2e::Program::Start(L"QUENFAR.EXE", L"");
    HWND question = ExpectBox(first, kQuestionBox);
    ASSERT_NE(question, nullptr);

    e2e::Program second = e2e::Program::Start(L"QUENFAR.EXE", L"");
    ExpectEndsQuietly(second);
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindowVisible(question));
    EXPECT_EQ(e2e::FindTopLevelWindows(first.ProcessId(), L"#32770").size(), 1u);

    Answer(question, IDNO);
    ExpectEndsQuietly(first);
    // TOLVANE may rewrite its position meanwhile, so look at what it leaves alone.
    EXPECT_EQ(Stored(L"Data", L"SortKey"), L"2");
    EXPECT_EQ(Stored(L"Data\\Extra", L"Note"), L"x");

    // Once the first has ended, QUENFAR runs again.
    e2e::Program third = e2e::Program::Start(L"QUENFAR.EXE", L"");
    Answer(ExpectBox(third, kQuestionBox), IDNO);
    ExpectEndsQuietly(third);
    tolvane.Kill();
}

// The whole tree as it is once every key opens again.
Tree SnapshotOpened() {
    for (const std::wstring& path : kLockable) SetAccess(path, kAllowAll);
    return Snapshot();
}

TEST_F(Quenfar, ATreeThatCannotGoWholeIsRefusedBeforeTheQuestionAndStays) {
    struct Case {
        const char* name;
        std::wstring locked;
        const wchar_t* access;
    };
    const Case cases[] = {
        {"the product key refuses deletion", kProduct, kDenyDelete},
        {"the product key refuses everything", kProduct, kDenyAll},
        {"a subkey refuses deletion", kLockedSection, kDenyDelete},
        {"a subkey refuses everything", kLockedSection, kDenyAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNode();
        WriteNeighbours();
        WriteSettings();
        Write(kLockedSection, L"Kept", L"1");
        if (HasFatalFailure()) return;
        const Tree before = Snapshot();
        ASSERT_TRUE(SetAccess(c.locked, c.access));

        e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
        Answer(ExpectBox(quenfar, kRefusedBox), IDOK);
        ExpectEndsQuietly(quenfar);
        EXPECT_EQ(SnapshotOpened(), before) << "not one key or value went";
    }
}

TEST_F(Quenfar, AKeyLockedWhileTheQuestionIsOpenLeavesTheTreeWhole) {
    WriteNeighbours();
    WriteSettings();
    Write(kLockedSection, L"Kept", L"1");
    const Tree before = Snapshot();

    e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
    HWND question = ExpectBox(quenfar, kQuestionBox);
    ASSERT_TRUE(SetAccess(kLockedSection, kDenyDelete));
    Answer(question, IDYES);
    HWND refused = ExpectBox(quenfar, kRefusedBox);
    // Keys listed before the locked one (Data\Extra) are still there.
    EXPECT_EQ(SnapshotOpened(), before);
    Answer(refused, IDOK);
    ExpectEndsQuietly(quenfar);
}

TEST_F(Quenfar, TolvaneStartsAfterARemovalAsOnItsFirstStart) {
    WriteNeighbours();
    WriteSettings();

    e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
    Answer(ExpectBox(quenfar, kQuestionBox), IDYES);
    Answer(ExpectBox(quenfar, kDeletedBox), IDOK);
    ExpectEndsQuietly(quenfar);

    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // The stored 500 x 300 went with the settings: the default size again.
    EXPECT_EQ(ClientSize(window).cx, 368);
    EXPECT_EQ(ClientSize(window).cy, 218);
    EXPECT_EQ(Stored(L"Data", L"Version"), L"102");
    EXPECT_FALSE(Stored(L"Data", L"SortKey"));
    EXPECT_FALSE(Stored(L"Position", L"Width"));
    EXPECT_TRUE(Snapshot().contains(L"Tolvane Backup"));
    tolvane.Kill();
}

TEST_F(Quenfar, LinksInTheTreeGoAsLinksAndTheKeysTheyNameStay) {
    struct Case {
        const char* name;
        std::wstring link;
        bool settingsAround;  // the product key is a real key holding TOLVANE's settings
        bool victimThere;     // the key the link names exists
    };
    const Case cases[] = {
        {"a link below the product key", kProduct + L"\\Data\\Linked", true, true},
        {"a link in the product key's place", kProduct, false, true},
        {"a link in the product key's place that names nothing", kProduct, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNode();
        platform::DeleteTree(HKEY_CURRENT_USER, kVictim);
        WriteNeighbours();
        if (c.settingsAround) WriteSettings();
        if (c.victimThere) WriteVictim();
        PlantLink(c.link, kVictim);
        if (HasFatalFailure()) return;
        ASSERT_EQ(static_cast<bool>(platform::OpenKey(HKEY_CURRENT_USER, c.link)), c.victimThere) << "the link leads on";
        const Tree victim = e2e::RegistrySnapshot(kVictim);
        const Tree neighbours = WithoutProduct(Snapshot());

        e2e::Program quenfar = e2e::Program::Start(L"QUENFAR.EXE", L"");
        Answer(ExpectBox(quenfar, kQuestionBox), IDYES);
        HWND done = ExpectBox(quenfar, kDeletedBox);
        // The notice comes only once the product key itself is gone.
        EXPECT_FALSE(KeyItselfExists(c.link));
        EXPECT_FALSE(KeyItselfExists(kProduct));
        EXPECT_EQ(e2e::RegistrySnapshot(kVictim), victim);
        EXPECT_EQ(Snapshot(), neighbours);
        Answer(done, IDOK);
        ExpectEndsQuietly(quenfar);
    }
}
