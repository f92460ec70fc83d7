/*
 * Checks which status flags and which function mode UpdateViewStateFlags derives from a control's
 * default view settings. Each table row is turned into view settings, a new document is built on
 * them, and the summary's status is added where the row asks for it. The update then runs once,
 * and the flags left set are compared with the row.
 */
#include "control/window/tiles/view_state_flags.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/document_model_interface.h"
#include "control/search/summary_interface.h"
#include "control/window/tiles/pane_state_ops.h"
#include "tests/control/window/tiles/view_state_document.h"

namespace vlk {
namespace {

// The order here matters: ViewStateFlagsSet reports in it and the vectors are compared element by
// element, so a row lists 61, 136, 53, 55 rather than sorted numbers. A flag missing here is
// neither preset nor checked.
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
        bool pickOutShown;  // current block lineFlags 0x4, the summary pick-out bit
        bool abstractShown;  // the summary's status 512
        std::vector<int32_t> flags;
        int32_t mode;
    } cases[] = {
        {"draft", kScreenDraft, -1, 1, false, false, {15}, 1},
        {"image, pick-out and two pages", kScreenImage, 2, 2, false, false, {7, 60, 62}, 1},
        {"image, pick-out under the summary's abstract", kScreenImage, 2, 1, false, true, {7}, 1},
        {"print", kScreenPrint, -1, 1, false, false, {136}, 1},
        {"print with pick-out shown", kScreenPrint, 2, 1, true, false, {61, 136, 53, 55}, 16},
        {"print with pick-out under the summary's abstract", kScreenPrint, 2, 1, true, true, {136, 53}, 1},
    };
    // The settings are filled in before the document is built, because its constructor hands them
    // to the pane manager's default packet.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSettings settings;
        settings.SetScreenType(c.screenType);
        settings.Draft().pickOut2 = c.pickOut2;
        if (c.pickOutShown) settings.Draft().pickOutFlag |= kPickOutSummaryBit;
        settings.SetMultiPageNumber(c.pages, kTargetCurrent);
        settings.SetLineFlag(0x4, c.pickOutShown ? 1 : 0, kTargetCurrent);
        test::ViewStateDocument doc(settings);
        if (c.abstractShown) doc.control.GetDocumentModel()->GetSmIFace(1)->SetStatus(kSummaryOtherHighlight);
        // Every flag starts set: those the view does not ask for are cleared.
        for (const int32_t flag : kViewStateStatusFlags) doc.control.SetStatusFlag(flag);
        UpdateViewStateFlags(doc.control);
        // For the plain print row, nine flags go in and just 136 remains.
        EXPECT_EQ(ViewStateFlagsSet(doc.control), c.flags);
        // Mode 16 needs the pick-out shown without the abstract; with the abstract, the print row
        // falls back to 1 and loses 61 and 55 but keeps 53.
        EXPECT_EQ(doc.control.GetFunctionMode(), c.mode);
    }
}

}  // namespace
}  // namespace vlk
