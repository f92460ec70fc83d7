#include "control/window/tiles/view_state_flags.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/control/window/tiles/view_state_document.h"

namespace vlk {
namespace {

constexpr int32_t kViewStateStatusFlags[] = {7, 15, 60, 61, 62, 136, 53, 54, 55};

std::vector<int32_t> ViewStateFlagsSet(const CVireonControl& control) {
    std::vector<int32_t> set;
    for (const int32_t flag : kViewStateStatusFlags) {
        if (control.TestStatusFlag(flag)) set.push_back(flag);
    }
    return set;
}

TEST(ViewStateFlags, FollowTheDefaultView) {
    const struct {
        const char* name;
        int32_t screenType;
        int32_t pickOut2;
        int32_t pages;
        bool pickOutShown;  // current block lineFlags 0x4
        std::vector<int32_t> flags;
        int32_t mode;
    } cases[] = {
        {"draft", kScreenDraft, -1, 1, false, {15}, 1},
        {"image, pick-out and two pages", kScreenImage, 2, 2, false, {7, 60, 62}, 1},
        {"print", kScreenPrint, -1, 1, false, {136}, 1},
        {"print with pick-out shown", kScreenPrint, 2, 1, true, {61, 136, 53}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSettings settings;
        settings.SetScreenType(c.screenType);
        settings.Draft().pickOut2 = c.pickOut2;
        settings.SetMultiPageNumber(c.pages, kTargetCurrent);
        settings.SetLineFlag(0x4, c.pickOutShown ? 1 : 0, kTargetCurrent);
        test::ViewStateDocument doc(settings);
        // Every flag starts set: those the view does not ask for are cleared.
        for (const int32_t flag : kViewStateStatusFlags) doc.control.SetStatusFlag(flag);
        UpdateViewStateFlags(doc.control);
        EXPECT_EQ(ViewStateFlagsSet(doc.control), c.flags);
        EXPECT_EQ(doc.control.GetFunctionMode(), c.mode);
    }
}

}  // namespace
}  // namespace vlk
