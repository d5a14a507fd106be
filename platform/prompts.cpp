#include "platform/prompts.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/failure.h"

namespace platform {
namespace {
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

FileDialogAnswerer& FileAnswerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

// Room for the longest path the system accepts (\\?\ names), plus the terminator.
constexpr size_t kFileBufferLength = 32768;
}  // namespace

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    if (Answerer()) return Answerer()(MessageBoxCall{owner, text, title, flags});
    return MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

std::wstring DialogFilter(const std::wstring& barred) {
    std::wstring filter = barred;
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    if (filter.empty() || filter.back() != L'\0') filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

FileDialogResult ShowFileDialogPrompt(const FileDialogCall& call) {
    if (FileAnswerer()) {
        std::optional<std::wstring> chosen = FileAnswerer()(call);
        if (!chosen) return {kCancelled, {}};
        return {0, std::move(*chosen)};
    }
    std::wstring buffer(kFileBufferLength, L'\0');
    std::copy_n(call.startName.begin(), std::min(call.startName.size(), kFileBufferLength - 1), buffer.begin());
    const std::wstring filter = DialogFilter(call.filter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = call.owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(kFileBufferLength);
    dialog.lpstrTitle = call.title.empty() ? nullptr : call.title.c_str();
    dialog.Flags = call.flags;
    const BOOL chosen = call.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) {
        const DWORD error = CommDlgExtendedError();
        return {error == 0 ? kCancelled : static_cast<int>(error), {}};
    }
    return {0, std::wstring(buffer.c_str())};
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { FileAnswerer() = std::move(answerer); }

}  // namespace platform
