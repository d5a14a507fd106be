/*
 * Starts the programs under test, finds and queries their windows from outside, and reads what
 * they show. Program owns a started process's handle and kills the process when it is destroyed or
 * reassigned. Windows are found by enumeration callbacks that fill a search struct passed through
 * LPARAM, and are queried with timed sends so a hung target cannot stall the test. Most waits
 * re-run a check through PollUntil until a deadline. Message-box icons are told by comparing
 * screen pixels with system icons, list views are read through memory allocated inside the target,
 * and the probe log is parsed from tab-separated UTF-8 lines.
 */
#include "tests/e2e/driver.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "tolvane/resources/resource.h"

namespace e2e {
namespace {

// Cross-process messages give up after this, so a hung program fails a test instead of
// hanging it.
constexpr UINT kSendTimeoutMs = 5000;

// Converts in two passes: the call with a null buffer returns the byte count, and the second fills
// a string of exactly that size. Empty input returns early, since the API would report 0 for it.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, nullptr);
    return result;
}

// Counterpart of Narrow for UTF-8 bytes that need not be null-terminated, so a slice of a larger
// buffer can be converted without copying it first.
std::wstring Widen(const char* data, size_t size) {
    if (size == 0) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), result.data(), length);
    return result;
}

// GetLastError is read while the message is built, so this must be called straight after the
// failing API call, before any other call can change the error code.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

// SMTO_ABORTIFHUNG gives up at once on a thread the system judges hung, and the 5000 ms limit is
// scaled, e.g. a scale of 4 allows 20000 ms. Returns false on timeout or failure; the reply goes
// to *result.
bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     DWORD_PTR* result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs * TimeScale(),
                               result) != 0;
}

// Class names are compared ordinally and without regard to case; the -1 lengths mean both strings
// are null-terminated.
bool SameClass(HWND window, const std::wstring& className) {
    return CompareStringOrdinal(ClassName(window).c_str(), -1, className.c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

// State for one EnumChildWindows pass: the class to match and the matches in enumeration order.
struct ChildSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

// No C++ exception may cross the system's enumeration, so a throw from allocation or ClassName is
// caught and ends the enumeration with FALSE, keeping the matches found so far.
BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto& search = *reinterpret_cast<ChildSearch*>(param);
    try {
        if (IsWindowVisible(child) && SameClass(child, search.className))
            search.found.push_back(child);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows visits descendants at every depth, so controls of the class nested inside other
// children are found too.
std::vector<HWND> VisibleChildren(HWND parent, const wchar_t* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// processId 0 matches any process; visibleOnly is what separates FindTopLevelWindows from
// FindAllTopLevelWindows; className only borrows the caller's string for the length of one
// enumeration.
struct TopLevelSearch {
    DWORD processId;
    const std::wstring* className;
    bool visibleOnly;
    std::vector<HWND> found;
};

// owner starts at 0 and stays 0 if the window is gone by now, so such a window can match only a
// search of every process, and then fails the class check because its class name reads as empty.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TopLevelSearch*>(param);
    try {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if ((search.processId == 0 || owner == search.processId) &&
            (!search.visibleOnly || IsWindowVisible(window)) &&
            SameClass(window, *search.className))
            search.found.push_back(window);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

// Memory in another process, released when it goes out of scope.
class RemoteMemory {
public:
    // Throws through Fail when the allocation fails, so a constructed object always holds an
    // address; the handle needs PROCESS_VM_OPERATION.
    RemoteMemory(HANDLE process, size_t size)
        : process_(process),
          address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE)) {
        if (!address_) Fail("VirtualAllocEx failed");
    }
    // A copy would free the same block twice; ReadListView replaces the block through unique_ptr
    // instead.
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() { VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }
    char* get() const { return static_cast<char*>(address_); }

private:
    // Borrowed, not owned: the handle's owner must outlive this object, as ReadListView's process
    // handle does by being declared first.
    HANDLE process_;
    void* address_;
};

// Device contexts and bitmaps for comparing screen pixels.
class WindowDc {
public:
    // With a null window GetDC gives the screen's DC, and ReleaseDC is then called with the same
    // null window.
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

using platform::UniqueBitmap;
using platform::UniqueMemoryDc;

// A top-down 32-bit image selected into its own memory DC, with its pixels readable.
class Canvas {
public:
    // A negative height makes the DIB top-down, so row y starts at bits_[y * width]; 32 bits with
    // BI_RGB gives one DWORD per pixel, its top byte unused.
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc_.reset(CreateCompatibleDC(nullptr));
        if (!bitmap_ || !dc_) Fail("cannot make a bitmap");
        bits_ = static_cast<DWORD*>(bits);
        // The DC's first bitmap is kept so the destructor can select it back before dc_ and
        // bitmap_ are destroyed; a bitmap still selected into a DC cannot be deleted.
        previous_ = SelectObject(dc_.get(), bitmap_.get());
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { SelectObject(dc_.get(), previous_); }

    HDC dc() const { return dc_.get(); }
    DWORD Pixel(int x, int y) const {
        // GdiFlush makes pending GDI drawing such as BitBlt or DrawIconEx reach the bits before
        // they are read directly; the mask drops the unused top byte.
        GdiFlush();
        return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
    }
    void Fill(DWORD bgr) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                bits_[static_cast<size_t>(y) * width_ + x] = bgr;
    }
    // Mean difference per channel, 0 to 255.
    double Distance(const Canvas& other) const {
        GdiFlush();
        double sum = 0;
        // other is indexed with this canvas's size, so both must be the same size. Example: on
        // 32x32, one pixel off by 30 in one channel gives 30 / 3072, about 0.0098.
        for (int i = 0; i < width_ * height_; ++i)
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((bits_[i] >> shift) & 0xFF) -
                                static_cast<int>((other.bits_[i] >> shift) & 0xFF));
        return sum / (3.0 * width_ * height_);
    }

private:
    int width_, height_;
    UniqueBitmap bitmap_;
    UniqueMemoryDc dc_;
    DWORD* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

std::wstring ProbeField(const std::wstring& line, size_t begin, size_t end) {
    return line.substr(begin, end - begin);
}

}  // namespace

// Read anew on each call. A value of 16 or more characters does not fit, returns the size it
// needs, and falls back to 1; text that is not a number parses as 0 and, like anything outside 1
// to 100, also gives 1. Example: "3" gives 3, "500" gives 1.
DWORD TimeScale() {
    wchar_t text[16] = L"";
    const DWORD length = GetEnvironmentVariableW(L"TOLVANE_E2E_TIME_SCALE", text, 16);
    const long scale = length > 0 && length < 16 ? wcstol(text, nullptr, 10) : 1;
    return scale >= 1 && scale <= 100 ? static_cast<DWORD>(scale) : 1;
}

// GetModuleFileNameW returns the buffer size when it truncates, so a length equal to the size
// doubles the buffer and tries again; the result is everything before the last slash or backslash.
std::wstring TestFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                                static_cast<DWORD>(path.size()));
        if (length == 0) Fail("GetModuleFileNameW failed");
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

// The path is quoted as the first word so a folder with spaces still parses, and commandLine is a
// mutable copy because CreateProcessW may write into it.
Program Program::Start(const std::wstring& exeName, const std::wstring& arguments,
                       const std::wstring& currentFolder, int showCommand) {
    const std::wstring path = TestFolder() + L"\\" + exeName;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // A negative showCommand leaves STARTF_USESHOWWINDOW unset, which the probe records as -1.
    if (showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup,
                        &info))
        Fail("cannot start " + Narrow(commandLine));
    // Only the process handle is kept; wrapping the thread handle closes it on return.
    platform::UniqueHandle thread(info.hThread);
    return Program(platform::UniqueHandle(info.hProcess), info.dwProcessId);
}

// The program this one holds is killed before the other's is taken over, so no running program is
// left without an owner; moving onto itself does nothing.
Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        Kill();
        process_ = std::move(other.process_);
        processId_ = other.processId_;
    }
    return *this;
}

Program::~Program() { Kill(); }

// Running() is false for an empty or ended handle, so a second Kill, or a Kill after a normal
// exit, does nothing. The terminated process gets exit code 1.
void Program::Kill() {
    if (!Running()) return;
    TerminateProcess(process_.get(), 1);
    // Let it go, so that the files it held can be removed by the test.
    WaitForSingleObject(process_.get(), kDefaultTimeoutMs);
}

// False on timeout, for an empty Program, or when the exit code cannot be read; exitCode may be
// null.
bool Program::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!process_ || WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode && !GetExitCodeProcess(process_.get(), exitCode)) return false;
    return true;
}

// A zero-time wait tells a live process (WAIT_TIMEOUT) from an ended one (signaled).
bool Program::Running() const {
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// A failed call, e.g. for a destroyed window, returns 0 and gives an empty string.
std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

// Two timed sends: the length, then the text into a buffer with room for the terminator, trimmed
// to the count WM_GETTEXT reports copied. The system copies WM_GETTEXT's buffer across processes,
// so no remote memory is needed, unlike ReadListView. Either send failing gives an empty string.
std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendWithTimeout(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                         &copied))
        return {};
    text.resize(copied);
    return text;
}

std::vector<HWND> FindTopLevelWindows(DWORD processId, const std::wstring& className) {
    TopLevelSearch search{processId, &className, true, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Same enumeration as FindTopLevelWindows, with hidden windows kept.
std::vector<HWND> FindAllTopLevelWindows(DWORD processId, const std::wstring& className) {
    TopLevelSearch search{processId, &className, false, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// found is overwritten by each try, so after a timeout it holds the last try's result, nullptr
// when none matched; of several matches, the first in enumeration order wins.
HWND WaitForMainWindow(DWORD processId, const std::wstring& className, DWORD timeoutMs) {
    HWND found = nullptr;
    PollUntil(timeoutMs, [&] {
        const auto windows = FindTopLevelWindows(processId, className);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    return found;
}

// IsWindow also turns false once the owning process has ended, since its windows go with it.
bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    return PollUntil(timeoutMs, [&] { return !IsWindow(window); });
}

namespace {

// Whether a process other than the excepted one runs from a program file under the folder.
bool ProcessRunsIn(const std::wstring& folder, DWORD exceptProcessId) {
    // K32EnumProcesses does not report the size it needs, so a full buffer may have been cut short
    // and is doubled: 1024 ids, then 2048, and so on.
    std::vector<DWORD> ids(1024);
    DWORD bytes = 0;
    for (;;) {
        if (!K32EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
            Fail("K32EnumProcesses failed");
        if (bytes < ids.size() * sizeof(DWORD)) break;
        ids.resize(ids.size() * 2);
    }
    ids.resize(bytes / sizeof(DWORD));
    for (DWORD id : ids) {
        // The test process itself and the excepted one never count.
        if (id == exceptProcessId || id == GetCurrentProcessId()) continue;
        platform::UniqueHandle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
        // Gone since the list was taken.
        if (!process) continue;
        // An ended process stays listed while someone holds a handle to it.
        if (WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) continue;
        // 32768 wide characters is the longest path the system reports, so no retry is needed;
        // size comes back as the characters written.
        std::wstring image(32768, L'\0');
        DWORD size = static_cast<DWORD>(image.size());
        if (!QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) continue;
        // A case-insensitive prefix match; the folder's trailing backslash, asked for by the
        // header, keeps C:\a from matching a program under C:\ab.
        if (size >= folder.size() &&
            CompareStringOrdinal(image.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                 static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

}  // namespace

// Each try lists every process again, so processes started after the wait began are seen too.
bool WaitUntilNoProcessIn(const std::wstring& folder, DWORD exceptProcessId, DWORD timeoutMs) {
    return PollUntil(timeoutMs, [&] { return !ProcessRunsIn(folder, exceptProcessId); });
}

// WM_NULL does nothing, so a reply only shows the thread reached a point where it takes sent
// messages. SMTO_NORMAL keeps waiting on a thread that looks hung, unlike SendWithTimeout, and
// timeoutMs is used as given.
bool WaitUntilAnswering(HWND window, DWORD timeoutMs) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

// The first dialog in enumeration order without IDC_PROGRESS_TEXT is taken. Title and text are
// read once, after the poll, so a box that closes in between gives empty strings.
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD processId, DWORD timeoutMs) {
    HWND box = nullptr;
    PollUntil(timeoutMs, [&] {
        // A long run's progress window is a dialog too, and no box anyone answers.
        for (HWND found : FindTopLevelWindows(processId, L"#32770")) {
            if (GetDlgItem(found, IDC_PROGRESS_TEXT) != nullptr) continue;
            box = found;
            return true;
        }
        return false;
    });
    if (!box) return std::nullopt;
    // 0xFFFF is the id of the box's text control; when it is absent the text is empty.
    const HWND text = GetDlgItem(box, 0xFFFF);
    return MessageBoxInfo{box, WindowText(box), text ? WindowText(text) : std::wstring()};
}

// The posted BN_CLICKED command is what a click sends; it returns at once, before the box has
// acted. A missing or hidden button gives false and posts nothing.
bool Press(HWND box, int buttonId) {
    const HWND button = GetDlgItem(box, buttonId);
    if (!button || !IsWindowVisible(button)) return false;
    return PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != 0;
}

// ButtonIds and ButtonTexts walk the same enumeration, so their results line up index by index for
// a box that does not change in between.
std::vector<int> ButtonIds(HWND box) {
    std::vector<int> ids;
    for (HWND button : VisibleChildren(box, L"Button")) ids.push_back(GetDlgCtrlID(button));
    return ids;
}

std::vector<std::wstring> ButtonTexts(HWND box) {
    std::vector<std::wstring> texts;
    for (HWND button : VisibleChildren(box, L"Button")) texts.push_back(WindowText(button));
    return texts;
}

namespace {

// The icon that the box's pixels on screen show now.
BoxIcon IconOnScreen(HWND box) {
    // When several visible icon statics exist, the last in enumeration order is used.
    HWND iconControl = nullptr;
    for (HWND control : VisibleChildren(box, L"Static"))
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) iconControl = control;
    DWORD_PTR shownIcon = 0;
    // Wine keeps an empty icon control in a box without an icon.
    if (!iconControl || !SendWithTimeout(iconControl, STM_GETICON, 0, 0, &shownIcon) ||
        !shownIcon)
        return BoxIcon::None;

    RECT rect{};
    GetWindowRect(iconControl, &rect);
    // The capture is capped at the system icon size, e.g. a 40x40 control with 32x32 icons copies
    // 32x32 from its top-left corner.
    const int width = std::min<int>(rect.right - rect.left, GetSystemMetrics(SM_CXICON));
    const int height = std::min<int>(rect.bottom - rect.top, GetSystemMetrics(SM_CYICON));
    if (width <= 0 || height <= 0) return BoxIcon::None;

    Canvas shown(width, height);
    {
        // The screen DC is released at the end of this block, right after the copy.
        WindowDc screen(nullptr);
        if (!BitBlt(shown.dc(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY))
            return BoxIcon::Unknown;
    }
    // The icons' corners are transparent, so the corner pixel is the box's background.
    const DWORD background = shown.Pixel(0, 0);

    struct Candidate {
        BoxIcon icon;
        WORD resource;
    };
    // IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK: the icons MessageBox shows.
    static const Candidate kCandidates[] = {
        {BoxIcon::Error, 32513},
        {BoxIcon::Question, 32514},
        {BoxIcon::Warning, 32515},
        {BoxIcon::Information, 32516},
    };
    // Each candidate is drawn on the sampled background at the same size and compared; the
    // smallest mean distance wins, and a tie keeps the earlier candidate.
    BoxIcon best = BoxIcon::Unknown;
    double bestDistance = 1e9;
    for (const auto& candidate : kCandidates) {
        // Shared system icons: never destroyed by the caller.
        const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(candidate.resource));
        if (!icon) continue;
        Canvas drawn(width, height);
        drawn.Fill(background);
        // DI_DEFAULTSIZE with zero width and height draws at the system icon size, the same cap
        // the capture uses.
        DrawIconEx(drawn.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
        const double distance = shown.Distance(drawn);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate.icon;
        }
    }
    // The same icon drawn the same way matches exactly; Wine's question and information icons
    // differ by only about 5 levels on average, so allow far less than that.
    return bestDistance < 2.0 ? best : BoxIcon::Unknown;
}

}  // namespace

// Polling stops on any answer but Unknown, None included, or once the box is gone; Unknown is
// returned when the deadline passes first.
BoxIcon MessageBoxIcon(HWND box) {
    // A box is found as soon as it exists: its icon is set once the box answers, and its pixels
    // reach the display only after it has painted and Wine has flushed its surface.
    WaitUntilAnswering(box, kDefaultTimeoutMs);
    BoxIcon icon = BoxIcon::Unknown;
    PollUntil(kDefaultTimeoutMs, [&] {
        icon = IconOnScreen(box);
        return icon != BoxIcon::Unknown || !IsWindow(box);
    });
    return icon;
}

// Notification code 0 and lParam 0 are what a menu item sends, so the target takes this as a menu
// choice; it returns without waiting.
void PostCommand(HWND window, int commandId) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void TypeText(HWND control, const std::wstring& text) {
    // lParam 1 is a repeat count of one; each UTF-16 unit goes in its own message, so a surrogate
    // pair takes two.
    for (wchar_t ch : text) PostMessageW(control, WM_CHAR, ch, 1);
}

bool RemoteMemoryReadable() {
    wchar_t value[4] = L"";
    // Only a value of exactly "1" turns reading off: a value such as "10" has length 2 and leaves
    // it on, as does an unset variable.
    return !(GetEnvironmentVariableW(L"TOLVANE_E2E_NO_REMOTE_MEMORY", value, 4) == 1 && value[0] == L'1');
}

// A list view can write LVM_GETITEMTEXTW results only into its own address space, so the LVITEMW
// and text buffer live there in RemoteMemory and are copied back with ReadProcessMemory.
std::vector<std::vector<std::wstring>> ReadListView(HWND listView, int columns) {
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(listView, &processId)) Fail("ReadListView: not a window");
    platform::UniqueHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process) Fail("cannot open the list view's process");

    DWORD_PTR count = 0;
    if (!SendWithTimeout(listView, LVM_GETITEMCOUNT, 0, 0, &count))
        Fail("LVM_GETITEMCOUNT did not answer");

    // One remote block: the LVITEMW, then the text buffer. It grows when a text fills it.
    size_t capacity = 1024;
    auto remote = std::make_unique<RemoteMemory>(process.get(),
                                                 sizeof(LVITEMW) + capacity * sizeof(wchar_t));
    std::vector<std::vector<std::wstring>> rows;
    rows.reserve(count);
    // count is read once; rows added or removed while reading are not followed.
    for (DWORD_PTR row = 0; row < count; ++row) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < columns; ++column) {
            for (;;) {
                auto* remoteItem = reinterpret_cast<LVITEMW*>(remote->get());
                auto* remoteText = reinterpret_cast<wchar_t*>(remote->get() + sizeof(LVITEMW));
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iSubItem = column;
                item.pszText = remoteText;
                item.cchTextMax = static_cast<int>(capacity);
                if (!WriteProcessMemory(process.get(), remoteItem, &item, sizeof(item), nullptr))
                    Fail("WriteProcessMemory failed");
                DWORD_PTR length = 0;
                if (!SendWithTimeout(listView, LVM_GETITEMTEXTW, row,
                                     reinterpret_cast<LPARAM>(remoteItem), &length))
                    Fail("LVM_GETITEMTEXTW did not answer");
                // The reply counts characters copied without the terminator, so a length of
                // capacity - 1 may mean a cut text: the block grows fourfold and the same cell is
                // read again. Example: 1023 characters in a 1024 buffer grows it to 4096.
                if (length + 1 >= capacity) {
                    capacity *= 4;
                    remote = std::make_unique<RemoteMemory>(
                        process.get(), sizeof(LVITEMW) + capacity * sizeof(wchar_t));
                    continue;
                }
                // The list view may point pszText at a text of its own instead of copying.
                if (!ReadProcessMemory(process.get(), remoteItem, &item, sizeof(item), nullptr))
                    Fail("ReadProcessMemory failed");
                // Only length characters are copied back, leaving out the terminator.
                std::wstring text(length, L'\0');
                if (length > 0 && !ReadProcessMemory(process.get(), item.pszText, text.data(),
                                                     length * sizeof(wchar_t), nullptr))
                    Fail("ReadProcessMemory failed");
                cells.push_back(std::move(text));
                break;
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// An unopenable file gives no records; otherwise the whole file is read in 4 KB chunks until a
// read fails or returns nothing.
std::vector<ProbeRecord> ReadProbeLog(const std::wstring& path) {
    // Probes may be appending right now: share everything.
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);

    std::vector<ProbeRecord> records;
    size_t start = 0;
    // Only complete lines: a probe may be halfway through its write.
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        std::wstring line = Widen(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        // Split from the right: a folder and a number hold no tab, a command line may.
        const size_t timeTab = line.rfind(L'\t');
        // Index 0 is rejected so the next search can start before this tab; middleTab may be 0,
        // giving an empty command line.
        if (timeTab == std::wstring::npos || timeTab == 0) continue;
        const size_t lastTab = line.rfind(L'\t', timeTab - 1);
        if (lastTab == std::wstring::npos || lastTab == 0) continue;
        const size_t middleTab = line.rfind(L'\t', lastTab - 1);
        if (middleTab == std::wstring::npos) continue;
        ProbeRecord record;
        // A malformed number parses as 0 rather than dropping the line.
        record.timeMs = std::wcstoll(line.c_str() + timeTab + 1, nullptr, 10);
        record.commandLine = ProbeField(line, 0, middleTab);
        record.currentFolder = ProbeField(line, middleTab + 1, lastTab);
        record.showCommand = std::wcstol(line.c_str() + lastTab + 1, nullptr, 10);
        records.push_back(std::move(record));
    }
    return records;
}

bool WaitForProbeRecords(const std::wstring& path, size_t count, DWORD timeoutMs) {
    // Each try rereads and parses the whole log; a log that never appears just runs out the
    // deadline.
    return PollUntil(timeoutMs, [&] { return ReadProbeLog(path).size() >= count; });
}

}  // namespace e2e
