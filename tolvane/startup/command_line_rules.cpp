// platform-free
#include "tolvane/startup/command_line_rules.h"

#include "tolvane/paths/path_rules.h"

namespace tolvane::startup {
namespace {
std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

constexpr wchar_t kChainSeparator = L'|';

bool StartsWithBatchSwitch(std::wstring_view text) {
    return text.size() >= 2 && text[0] == L'-' && (text[1] == L'p' || text[1] == L'P');
}

// "-q" or "/q" in any case, alone or followed by a blank; taken off with that one blank.
bool TakeQuietSwitch(std::wstring_view& text) {
    if (text.size() < 2 || (text[0] != L'-' && text[0] != L'/') || (text[1] != L'q' && text[1] != L'Q')) return false;
    if (text.size() > 2 && text[2] != L' ') return false;
    text.remove_prefix(text.size() > 2 ? 3 : 2);
    return true;
}
}  // namespace

std::wstring ArgumentText(std::wstring_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t close = commandLine.find(L'"', 1);
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t') ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t')) ++i;
    return std::wstring(commandLine.substr(i));
}

CommandLine ParseCommandLine(std::wstring_view argumentText) {
    const std::wstring_view text = TrimBlanks(argumentText);
    constexpr std::wstring_view kUsage[] = {L"/?", L"-?", L"-h", L"-H", L"/h", L"/H"};
    for (std::wstring_view form : kUsage)
        if (text == form) return {false, L"", true};
    std::wstring_view batch = text;
    const bool quietFirst = TakeQuietSwitch(batch);
    if (quietFirst) batch = TrimBlanks(batch);
    if (StartsWithBatchSwitch(batch)) {
        std::wstring_view name = batch.size() > 3 ? batch.substr(3) : std::wstring_view();
        const bool quiet = quietFirst || TakeQuietSwitch(name);
        return {true, paths::StripQuotes(std::wstring(name)), false, quiet};
    }
    return {false, paths::StripQuotes(std::wstring(text))};
}

bool ChainHolds(std::wstring_view chain, std::wstring_view listPath) {
    while (!chain.empty()) {
        const size_t end = chain.find(kChainSeparator);
        if (paths::EqualIgnoringCase(chain.substr(0, end), listPath)) return true;
        if (end == std::wstring_view::npos) break;
        chain.remove_prefix(end + 1);
    }
    return false;
}

std::wstring ChainWith(std::wstring_view chain, std::wstring_view listPath) {
    std::wstring result(chain);
    if (!result.empty()) result += kChainSeparator;
    result += listPath;
    return result;
}

}  // namespace tolvane::startup
