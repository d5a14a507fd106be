// The owner of Win32 handles itself: what it closes, when, and which values count as a handle.
// <windowsx.h> comes first on purpose: its macros (DeleteFont, DeleteBitmap, ...) must not
// break the platform headers.
#include <windows.h>
#include <windowsx.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "platform/window.h"

namespace {

// Every close the owners make is appended here in order, so each check clears it first and then
// compares it with what the step alone should have closed.
std::vector<HANDLE> closed;
void RecordClose(HANDLE h) { closed.push_back(h); }

using NullOwner = platform::Unique<platform::NullTraits<HANDLE, RecordClose>>;
using InvalidOwner = platform::Unique<platform::InvalidTraits<RecordClose>>;

// Distinct nonzero values that are neither sentinel; RecordClose only records them, so no real
// handle is ever touched.
HANDLE Fake(uintptr_t n) { return reinterpret_cast<HANDLE>(n); }

// Each step runs on a fresh pair, with x holding a and y empty. The test then checks what the step
// closed and which owner still holds a handle. Both owner kinds must pass the same table.
template <typename Owner>
void ExpectOwnerRules() {
    const HANDLE a = Fake(0x10), b = Fake(0x20);
    struct Step {
        const char* what;
        void (*run)(Owner& x, Owner& y, HANDLE a, HANDLE b);
        std::vector<HANDLE> closedAfter;  // by the step alone, before the owners go
        bool xHolds, yHolds;
    };
    // In the move-assignment step, y first takes b and the record is cleared, so {b} is only the
    // close that the assignment itself makes.
    const Step steps[] = {
        {"reset closes the old handle", [](Owner& x, Owner&, HANDLE, HANDLE b) { x.reset(b); }, {a}, true, false},
        {"release hands the handle out unclosed",
         [](Owner& x, Owner&, HANDLE, HANDLE) { (void)x.release(); }, {}, false, false},
        {"move construction takes the handle over",
         [](Owner& x, Owner& y, HANDLE, HANDLE) { y = Owner(std::move(x)); }, {}, false, true},
        {"move assignment closes what the target held",
         [](Owner& x, Owner& y, HANDLE, HANDLE b) { y.reset(b); closed.clear(); y = std::move(x); }, {b}, false, true},
        {"put closes before the call writes", [](Owner& x, Owner&, HANDLE, HANDLE b) { *x.put() = b; }, {a}, true, false},
        {"self move keeps the handle",
         [](Owner& x, Owner&, HANDLE, HANDLE) { Owner& same = x; x = std::move(same); }, {}, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        {
            Owner x(a), y;
            closed.clear();
            step.run(x, y, a, b);
            EXPECT_EQ(closed, step.closedAfter);
            EXPECT_EQ(static_cast<bool>(x), step.xHolds);
            EXPECT_EQ(static_cast<bool>(y), step.yHolds);
            // This is cleared again so that the count after the block holds only the destructors'
            // closes. For example, after a reset x holds b and y is empty, so exactly one close is
            // expected.
            closed.clear();
        }
        // Whatever the owners still held is closed exactly once when they go.
        EXPECT_EQ(closed.size(), static_cast<size_t>(step.xHolds) + static_cast<size_t>(step.yHolds));
    }
}

}  // namespace

TEST(UniqueHandleOwner, MoveResetReleaseAndPut) {
    ExpectOwnerRules<NullOwner>();
    ExpectOwnerRules<InvalidOwner>();
}

TEST(UniqueHandleOwner, NeitherSentinelIsAHandle) {
    // Both sentinels go to both owner kinds. Each must report empty, and neither reset nor leaving
    // the scope may reach RecordClose.
    for (HANDLE sentinel : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        closed.clear();
        {
            NullOwner n(sentinel);
            InvalidOwner i(sentinel);
            EXPECT_FALSE(n);
            EXPECT_FALSE(i);
            n.reset();
            i.reset();
        }
        EXPECT_TRUE(closed.empty()) << "a failed call's result is never closed";
    }
    EXPECT_FALSE(NullOwner());
    EXPECT_FALSE(InvalidOwner());
    // An empty owner reports its own kind's sentinel as its value.
    EXPECT_EQ(InvalidOwner().get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(NullOwner().get(), nullptr);
}
