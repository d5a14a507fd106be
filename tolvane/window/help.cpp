#include "tolvane/window/help.h"

#include <htmlhelp.h>

#include "platform/html_help.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_about.h"

namespace tolvane::window {
namespace {

// The page shown with the search tab, so that the item stays help on using help.
const wchar_t kHelpUsagePage[] = L"::/help_usage.htm";

// The compiled help where the file is there and the system has the viewer; the .HLP otherwise.
bool UseHtmlHelp() {
    return GetFileAttributesW(startup::HtmlHelpFilePath.c_str()) != INVALID_FILE_ATTRIBUTES &&
           platform::HtmlHelpAvailable();
}

void CallHelp(FrmMain& form, UINT htmlCommand, UINT winHelpCommand) {
    if (UseHtmlHelp()) {
        const std::wstring& chm = startup::HtmlHelpFilePath;
        DWORD_PTR data = 0;
        HH_FTS_QUERY query{};
        if (htmlCommand == HH_DISPLAY_SEARCH) {
            platform::HtmlHelp(form.hwnd, chm + kHelpUsagePage, HH_DISPLAY_TOPIC, 0);
            query.cbStruct = sizeof(query);
            query.pszSearchQuery = L"";
            data = reinterpret_cast<DWORD_PTR>(&query);
        }
        platform::HtmlHelp(form.hwnd, chm, htmlCommand, data);
        return;
    }
    form.helpUsed = true;
    WinHelpW(form.hwnd, startup::HelpFilePath.c_str(), winHelpCommand, 0);
}

}  // namespace

void mnuHelpIndex_Click(FrmMain& form) { CallHelp(form, HH_DISPLAY_TOC, HELP_FINDER); }
void mnuHelpSearch_Click(FrmMain& form) { CallHelp(form, HH_DISPLAY_INDEX, HELP_PARTIALKEY); }
void mnuHelponHelp_Click(FrmMain& form) { CallHelp(form, HH_DISPLAY_SEARCH, HELP_HELPONHELP); }
void mnuHelpAbout_Click(FrmMain& form) { ShowAboutBox(form.hwnd, form.dpi); }

void QuitHelp(const FrmMain& form) {
    platform::CloseAllHtmlHelp();
    if (form.helpUsed) WinHelpW(form.hwnd, startup::HelpFilePath.c_str(), HELP_QUIT, 0);
}

}  // namespace tolvane::window
