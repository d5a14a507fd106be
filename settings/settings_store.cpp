/*
 * Stores each setting as a REG_SZ value under a per-user key named by application and section.
 * Reads turn any absence into the caller's fallback, while writes and section deletion turn a
 * refused registry call into a thrown platform::Failure. Numbers pass through their text form from
 * setting_number, so a stored text that is not a number of the type reads as the numeric fallback.
 */
#include "settings/settings_store.h"

#include "platform/failure.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace settings {

const wchar_t kSettingsRoot[] = L"Software\\VB and VBA Program Settings";

namespace {
std::wstring SectionPath(const std::wstring& application, const std::wstring& section) {
    return std::wstring(kSettingsRoot) + L"\\" + application + L"\\" + section;
}

// Every refusal throws the same kind, kInvalidArgument, with the system's description of the
// status as its text.
[[noreturn]] void Refused(LSTATUS status) {
    throw platform::Failure(platform::kInvalidArgument, platform::DescribeError(status));
}
}  // namespace

std::wstring ReadSetting(const std::wstring& application, const std::wstring& section,
                         const std::wstring& key, const std::wstring& fallback) {
    platform::UniqueKey handle = platform::OpenKey(HKEY_CURRENT_USER, SectionPath(application, section));
    // Any key that does not open gives the fallback, so no read ever throws for an absent
    // application or section.
    if (!handle) return fallback;
    return platform::ReadStringValue(handle.get(), key).value_or(fallback);
}

void WriteSetting(const std::wstring& application, const std::wstring& section,
                  const std::wstring& key, const std::wstring& text) {
    platform::UniqueKey handle;
    LSTATUS status = platform::CreateKey(HKEY_CURRENT_USER, SectionPath(application, section), handle);
    // A failed create skips the write; whichever status failed first is the one reported.
    if (status == ERROR_SUCCESS) status = platform::WriteStringValue(handle.get(), key, text);
    if (status != ERROR_SUCCESS) Refused(status);
}

void DeleteSettingSection(const std::wstring& application, const std::wstring& section) {
    LSTATUS status = platform::DeleteTree(HKEY_CURRENT_USER, SectionPath(application, section));
    // ERROR_FILE_NOT_FOUND passes, so deleting a section that is already gone, or deleting it
    // twice, does not throw.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Refused(status);
}

double ReadSettingNumber(const std::wstring& application, const std::wstring& section,
                         const std::wstring& key, NumberType type, double fallback) {
    // The empty text given as the read fallback is not a number, so an absent value ends as the
    // numeric fallback.
    return ParseSettingNumber(ReadSetting(application, section, key, L""), type, fallback);
}

void WriteSettingNumber(const std::wstring& application, const std::wstring& section,
                        const std::wstring& key, double value) {
    WriteSetting(application, section, key, FormatSettingNumber(value));
}

}  // namespace settings
