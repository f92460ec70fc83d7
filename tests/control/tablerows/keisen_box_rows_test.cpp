// The rows of a layout box whose text goes on in the next box of its chain: a column or line
// change may reach the lines above the box's last line, not that line or the lines after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_column_modify_drawer.h"
#include "control/tablerows/keisen_line_modify_drawer.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/layout_box_text.h"
#include "tests/control/tablerows/grid_position.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::testing {
namespace {

constexpr int32_t kErrorPastBoxLine = 12;

class KeisenBoxRowsTest : public EditEngineFixture {
protected:
    // A box whose paragraphs run past its last line.
    int32_t AddOverflowingBox() {
        std::u16string paragraphs;
        for (int i = 0; i < 12; ++i) paragraphs += u"枠の文の段落\n";
        return AddBoxWithText(Control(), Manager(), paragraphs);
    }
    static CALayoutKey KeyOf(int32_t frame) { return CALayoutKey{layout_kind::kLayoutBoxFrame, frame, 0, 0, 0}; }
    // A column (or line) modify drawer bound to the text of the frame's box on page 0.
    std::unique_ptr<CKeisenDrawer> BoundDrawer(bool columns, int32_t frame) {
        std::unique_ptr<CKeisenDrawer> drawer;
        if (columns) {
            drawer = std::make_unique<CKeisenColumnModifyDrawer>();
        } else {
            drawer = std::make_unique<CKeisenLineModifyDrawer>();
        }
        EXPECT_EQ(drawer->Init(Control(), nullptr), 1);
        EXPECT_EQ(drawer->BindAt(KeyOf(frame), 0), 1);
        return drawer;
    }
};

TEST_F(KeisenBoxRowsTest, AChangeStopsBeforeTheLastLineOfABoxWhoseTextGoesOn) {
    const int32_t head = AddOverflowingBox();
    const int32_t tail = AddBoxWithText(Control(), Manager(), u"");
    const int32_t alone = AddOverflowingBox();
    ASSERT_EQ(GetDocumentModel(Control())->GetFrameTable()->LinkFrames(head, tail), 1);
    const int32_t last = BoundDrawer(true, head)->ContinuingBoxLastLine();
    ASSERT_GE(last, 1) << "the head's text goes on after its last line";
    // A box whose overflow goes to no other box: every line may change.
    EXPECT_EQ(BoundDrawer(true, alone)->ContinuingBoxLastLine(), -1);

    struct Case {
        const char* what;
        bool columns;
        int32_t frame, first, last;
        int expected;
        int32_t error;
    };
    const std::vector<Case> cases{
        {"columns above the box's last line", true, head, 0, last - 1, 1, 0},
        {"columns through the box's last line", true, head, 0, last, 0, kErrorPastBoxLine},
        {"columns of a box alone", true, alone, 0, last, 1, 0},
        {"a line inserted above the box's last line", false, head, last - 1, last - 1, 1, 0},
        {"a line inserted at the box's last line", false, head, last, last, 0, kErrorPastBoxLine},
        {"a line inserted in a box alone", false, alone, last, last, 1, 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CKeisenDrawer> drawer = BoundDrawer(c.columns, c.frame);
        EXPECT_EQ(drawer->CheckLines(c.first, c.last), c.expected) << c.what;
        EXPECT_EQ(drawer->GetError(), c.error) << c.what;
    }
}

// The rows the column limit search covers in a box whose text goes on end a line before the
// box's last line, although the table's rows go on into the next box.
TEST_F(KeisenBoxRowsTest, TheColumnLimitsOfABoxWhoseTextGoesOnEndBeforeItsLastLine) {
    const int32_t head = AddBoxWithText(Control(), Manager(), u"x\n");
    const int32_t tail = AddBoxWithText(Control(), Manager(), u"");
    CDocumentModel& model = *GetDocumentModel(Control());
    CTextStore* text = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(static_cast<uint16_t>(model.GetFrameTable()->GetFrameTextStoreId(head)), text));
    // Rows as wide as the box's lines, two columns with a boundary at half column 10.
    const int32_t width = 2 * BoundDrawer(true, head)->GetAreaLayout()->Lines().GetLineAdvanceAt(0);
    ASSERT_GT(width, 12);
    for (int32_t row = 0; row < 14; ++row) {
        ASSERT_GT(InsertRuledRow(*text, 0, {{2, 10, u"a"}, {10, static_cast<uint16_t>(width), u"b"}}, true), 0);
    }
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(model.GetFrameTable()->LinkFrames(head, tail), 1);
    const int32_t last = BoundDrawer(true, head)->ContinuingBoxLastLine();
    ASSERT_GE(last, 2);

    CKeisenColumnModifyDrawer limits;
    CTextPos low;
    CTextPos high;
    ASSERT_EQ(limits.FindColumnLimitsAt(Control(), At(0, 0, 4, 1), low, high, KeyOf(head), 0, 0), 1) << limits.GetError();
    EXPECT_EQ(low.Line, 0);
    EXPECT_EQ(high.Line, last - 1);
}

}  // namespace
}  // namespace vlk::testing
