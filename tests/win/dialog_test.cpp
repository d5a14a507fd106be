// The one dialog procedure: what a handler throws comes out in the program's own code, never
// through the system's frames, and the dialog it came from is gone (modal) or left to the
// system (modeless).
#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/dialog.h"
#include "platform/failure.h"
#include "platform/unique.h"
#include "tolvane/resources/resource.h"

namespace {

// The module the dialog templates are loaded from; these tests expect IDD_INPUT_BOX and
// IDD_RUN_PROGRESS to be found in it, and the template number 9999 not to be.
HINSTANCE Module() { return GetModuleHandleW(nullptr); }

TEST(ModalDialog, WhatTheHandlerThrowsReachesTheCallerOnceTheDialogIsGone) {
    // A real owner window, so that after each case the test can check that the modal dialog gave
    // input back to it.
    const platform::UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                                       nullptr, nullptr, Module(), nullptr));
    ASSERT_TRUE(owner);
    // Three ways through the handler: throw during WM_INITDIALOG, throw on the posted IDOK
    // command, or end normally through EndDialog with 42.
    enum class Step { ThrowWhileMade, ThrowOnCommand, EndOnCommand };
    const struct {
        const char* what;
        Step step;
        std::string thrown;  // empty: nothing
        // The value ShowModalDialog must return; 0 in the throwing cases, because result then
        // keeps its starting value.
        INT_PTR result;
    } cases[] = {
        {"thrown while the dialog is made", Step::ThrowWhileMade, "runtime_error: made", 0},
        {"thrown on a command", Step::ThrowOnCommand, "failure 53", 0},
        {"nothing thrown: EndDialog's result", Step::EndOnCommand, "", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dialog = nullptr;
        bool threw = false;
        int callsAfter = 0;
        const auto handler = [&](HWND box, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            // Counts every call that arrives after a throw; the test demands zero, so the dialog
            // procedure must stop passing messages to a handler once it has thrown.
            callsAfter += threw ? 1 : 0;
            dialog = box;
            if (message == WM_INITDIALOG) {
                if (c.step == Step::ThrowWhileMade) {
                    threw = true;
                    throw std::runtime_error("made");
                }
                // Posted, not sent, so that the command arrives from the modal loop after
                // WM_INITDIALOG has returned, and a throw then comes from inside that loop.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return TRUE;
            }
            if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
            if (c.step == Step::ThrowOnCommand) {
                threw = true;
                throw platform::Failure(platform::kFileNotFound, L"gone");
            }
            EndDialog(box, 42);
            return TRUE;
        };
        std::string thrown;
        INT_PTR result = 0;
        try {
            result = platform::ShowModalDialog(Module(), IDD_INPUT_BOX, owner.get(), handler);
        } catch (const platform::Failure& failure) {
            // With kFileNotFound this gives "failure 53", the text of the second case, so the
            // number reaches the caller unchanged.
            thrown = "failure " + std::to_string(failure.number());
            EXPECT_EQ(failure.description(), L"gone");
        } catch (const std::runtime_error& error) {
            thrown = std::string("runtime_error: ") + error.what();
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(result, c.result);
        // The handler sets dialog on every call, so a non-null value also proves that the handler
        // ran.
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindow(dialog)) << "the dialog is gone";
        EXPECT_TRUE(IsWindowEnabled(owner.get())) << "the owner takes input again";
        EXPECT_EQ(callsAfter, 0) << "no message reaches a handler that threw";
    }
}

TEST(ModalDialog, ADialogThatCannotBeMadeAnswersMinusOne) {
    bool called = false;
    // No template by this number exists in the module, so no dialog is made and the handler is
    // never called.
    const INT_PTR result = platform::ShowModalDialog(Module(), 9999, nullptr, [&](HWND, UINT, WPARAM, LPARAM) {
        called = true;
        return INT_PTR{FALSE};
    });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(called);
}

TEST(ModelessDialog, WhatTheHandlerThrowsWaitsForItsOwnerAndStopsTheHandler) {
    platform::ModelessDialog dialog;
    int commands = 0;
    ASSERT_TRUE(dialog.Create(Module(), IDD_RUN_PROGRESS, nullptr, [&](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_COMMAND) return FALSE;
        ++commands;
        throw std::runtime_error("cancel");
    }));
    // Nothing has thrown yet, so there is no stored exception and this returns quietly.
    EXPECT_NO_THROW(dialog.ThrowFailure());
    // Sent synchronously, so the handler runs and throws inside SendMessageW; the dialog keeps the
    // exception and ThrowFailure rethrows it in the program's own code.
    SendMessageW(dialog.get(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_THROW(dialog.ThrowFailure(), std::runtime_error);
    SendMessageW(dialog.get(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(commands, 1) << "the handler that threw gets nothing more";
    EXPECT_TRUE(IsWindow(dialog.get())) << "the owner object destroys it";

    // A throw during WM_INITDIALOG of a modeless dialog comes out of Create itself, because the
    // dialog is made before Create returns.
    platform::ModelessDialog failing;
    EXPECT_THROW(failing.Create(Module(), IDD_RUN_PROGRESS, nullptr,
                                [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                    if (message == WM_INITDIALOG) throw std::runtime_error("made");
                                    return FALSE;
                                }),
                 std::runtime_error);
}

}  // namespace
