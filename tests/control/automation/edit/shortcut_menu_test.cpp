// The kind of shortcut menu the control names for the caret's place in each function mode.
#include <gtest/gtest.h>

#include <memory>

#include "control/automation/edit/frame_unit.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

class ShortcutMenuTest : public ModeObjectFixture {
protected:
    // The call also fills in a screen point, which these tests ignore; only the kind is compared.
    int32_t KindAtCaret() {
        plat::gfx::Point screen;
        return EditRoot().ControllerSite().ShortcutMenuKindAtCaret(screen);
    }
};

TEST_F(ShortcutMenuTest, TheTextModesNameTheRangesOrTheText) {
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(KindAtCaret(), 1);
    // An open range alone changes the answer, from 1 to 2, while the mode stays the same.
    ASSERT_EQ(Caret().BeginRange(0), 1);
    EXPECT_EQ(KindAtCaret(), 2);
    // Without this the range would still be there in the modes tried next, which are meant to be
    // asked with a bare caret.
    Caret().DropCurrentRange();
    // Mode 16 answers 1, as mode 1 does without a range; mode 5 answers 0.
    for (const auto& [mode, kind] : {std::pair{16, 1}, std::pair{5, 0}}) {
        ASSERT_EQ(Control().SetFunctionMode(mode), 1) << mode;
        EXPECT_EQ(KindAtCaret(), kind) << mode;
    }
}

TEST_F(ShortcutMenuTest, TheFrameSelectionNamesSeveralFramesOrTheFramesKind) {
    CDocumentModel* model = GetDocumentModel(Control());
    ASSERT_NE(model, nullptr);
    CDocFrameTable& frames = *model->GetFrameTable();
    // The table takes over the frame and answers its id; a negative id means that it was not
    // registered.
    const int32_t box = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    const int32_t merge = frames.RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    ASSERT_GE(box, 0);
    ASSERT_GE(merge, 0);
    CFrameUnit* unit = EnterMode<CFrameUnit>(6);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(KindAtCaret(), 0) << "no frame selected";
    ASSERT_EQ(unit->SelectFrame(box, false), 1);
    EXPECT_EQ(KindAtCaret(), 16);
    // With true the frame joins the one already selected, so the answer becomes 43 in place of
    // either frame's own kind.
    ASSERT_EQ(unit->SelectFrame(merge, true), 1);
    EXPECT_EQ(KindAtCaret(), 43) << "two frames";
    // Taking the first frame out leaves the merge field alone, which answers 17.
    ASSERT_EQ(unit->DeselectFrame(box), 1);
    EXPECT_EQ(KindAtCaret(), 17);
}

}  // namespace
}  // namespace vlk::testing
