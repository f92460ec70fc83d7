// The ruled-line boxes the page layout attaches to a body column for the ruled-line objects
// anchored in its lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

class KeisenBoxTest : public RuledRowFixture {
protected:
    CALayoutObject* BodyColumn() {
        CALayoutObject* root = Manager().GetPageRoot(0);
        return root == nullptr ? nullptr : root->FindByKind(layout_kind::kBody);
    }
    CKeisenManager& Objects() { return *dynamic_cast<CDocumentModel*>(Control().GetDocumentModel())->GetKeisenManager(); }
    // Stores a diagonal of the body text from (start, side) to (end, side) at half columns 1 and 5.
    void AddDiagonal(uint32_t textId, int32_t start, int16_t startSide, int32_t end, int16_t endSide) {
        CKeisenObject object;
        object.SetKind(CKeisenObject::kDiagonal);
        object.SetTextId(textId);
        object.SetStart(start, startSide, 1);
        object.SetEnd(end, endSide, 5);
        int32_t index = 0;
        ASSERT_EQ(Objects().EnsureList(), 1);
        ASSERT_EQ(Objects().FindInsertIndex(object, index), 1);
        ASSERT_EQ(Objects().InsertObject(index, object), 1);
    }
    int32_t RuledBoxCount(CALayoutObject& box) {
        int32_t n = 0;
        if (box.HasAttached())
            for (const auto& object : box.GetAttached()) n += object->Kind() == layout_kind::kRuledLine ? 1 : 0;
        return n;
    }
};

TEST_F(KeisenBoxTest, AnObjectGetsABoxSpanningItsAnchors) {
    SetBodyText(u"abc\ndef\nghi\n");
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutObject* column = BodyColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(Manager().BuildRuledLineBoxes(*column), 1) << "no ruled-line objects: nothing to build";
    EXPECT_EQ(RuledBoxCount(*column), 0);

    const auto textId = static_cast<uint32_t>(column->GetAreaId());
    AddDiagonal(textId, 1, CKeisenObject::kTopSide, 9, CKeisenObject::kBottomSide);
    ASSERT_EQ(Manager().RebuildRuledLineBoxes(*column), 1);
    ASSERT_EQ(RuledBoxCount(*column), 1);
    const CALayoutObject& ruled = *column->GetAttached().back();
    EXPECT_EQ(ruled.GetKey().Kind, layout_kind::kRuledLine);
    EXPECT_EQ(ruled.GetKey().Number, 0);
    EXPECT_EQ(ruled.GetParent(), column);
    EXPECT_EQ(ruled.GetFirstLine(), 0);
    EXPECT_EQ(ruled.GetLastLine(), 2);
    const CALayoutRect rect = ruled.GetRect();
    EXPECT_LT(rect.Top, rect.Bottom);
    EXPECT_EQ(rect.Left, BodyArea()->Lines().HalfPitchToOffset(0, 1)) << "where the cursor at x 1 stands";
    EXPECT_EQ(rect.Right, BodyArea()->Lines().HalfPitchToOffset(2, 5));
    const CALayoutLine* last = BodyArea()->GetLine(2);
    EXPECT_EQ(rect.Bottom, last->Y + last->SpaceBefore + last->Height) << "side 2: the line's lower boundary";

    // The flow builds them as it fills the page.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    column = BodyColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(RuledBoxCount(*column), 1);

    // A walk of the paper meets the box as a ruled-line unit naming the object.
    std::unique_ptr<CALayoutInterface> walk = Manager().CreateInterface(0, 0);
    ASSERT_NE(walk, nullptr);
    int32_t diagrams = 0;
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        if (unit.Level() != walk_level::kRuledLineBox) return;
        ++diagrams;
        EXPECT_EQ(unit.GetObjectNumber(), 0);
    });
    EXPECT_EQ(diagrams, 1);
    walk.reset();

    // Rebuilding replaces the boxes; deleting removes them.
    ASSERT_EQ(Manager().RebuildRuledLineBoxes(*column), 1);
    EXPECT_EQ(RuledBoxCount(*column), 1);
    Manager().DeleteRuledLineBoxes(*column);
    EXPECT_EQ(RuledBoxCount(*column), 0);
}

TEST_F(KeisenBoxTest, AnEndAboveItsStartIsSwappedAndABoxWithoutLinesGetsNone) {
    SetBodyText(u"abc\ndef\n");
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutObject* column = BodyColumn();
    ASSERT_NE(column, nullptr);
    const auto textId = static_cast<uint32_t>(column->GetAreaId());
    // One line, from its lower boundary up to its centre.
    AddDiagonal(textId, 1, CKeisenObject::kBottomSide, 2, CKeisenObject::kTopSide);
    ASSERT_EQ(Manager().BuildRuledLineBoxes(*column), 1);
    ASSERT_EQ(RuledBoxCount(*column), 1);
    const CALayoutRect rect = column->GetAttached().back()->GetRect();
    EXPECT_LE(rect.Top, rect.Bottom);
    const CALayoutLine* line = BodyArea()->GetLine(0);
    EXPECT_EQ(rect.Bottom, line->Y + line->SpaceBefore + line->Height);
    CKeisenObject stored;
    ASSERT_EQ(Objects().GetObject(0, stored), 1);
    EXPECT_EQ(stored.GetStartSide(), CKeisenObject::kTopSide) << "the stored object is normalised";
    EXPECT_EQ(stored.GetEndSide(), CKeisenObject::kBottomSide);

    const int32_t first = column->GetFirstLine();
    column->SetFirstLine(-1);
    EXPECT_EQ(Manager().RebuildRuledLineBoxes(*column), 0);
    EXPECT_EQ(RuledBoxCount(*column), 0);
    column->SetFirstLine(first);
}

// A journaled rebuild is taken back by undo and brought back by redo: each rebuilds the boxes
// of the column again.
TEST_F(KeisenBoxTest, AJournaledRebuildIsReplayedByUndoAndRedo) {
    SetBodyText(u"abc\ndef\n");
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutObject* column = BodyColumn();
    ASSERT_NE(column, nullptr);
    AddDiagonal(static_cast<uint32_t>(column->GetAreaId()), 1, CKeisenObject::kTopSide, 5, CKeisenObject::kBottomSide);
    CUndoJournal& journal = *Control().GetUndoJournal();
    journal.StoreUndoStep();
    ASSERT_EQ(Manager().RebuildRuledLineBoxes(*column, true), 1);
    EXPECT_EQ(RuledBoxCount(*column), 1);
    Manager().DeleteRuledLineBoxes(*column);
    ASSERT_EQ(journal.Undo(), 1);
    column = BodyColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(RuledBoxCount(*column), 1);
    Manager().DeleteRuledLineBoxes(*column);
    ASSERT_EQ(journal.Redo(), 1);
    column = BodyColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(RuledBoxCount(*column), 1);
}

TEST_F(KeisenBoxTest, TheDraftWalkVisitsTheObjectsOfItsBandOnceAfterItsLines) {
    SetBodyText(u"abc\ndef\nghi\n");
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutObject* column = BodyColumn();
    ASSERT_NE(column, nullptr);
    AddDiagonal(static_cast<uint32_t>(column->GetAreaId()), 1, CKeisenObject::kTopSide, 9, CKeisenObject::kBottomSide);
    ASSERT_EQ(Manager().RebuildRuledLineBoxes(*column), 1);
    const CALayoutRect band{0, -1000, 100000, 0x3FFFFFFF};
    // A walk whose maker did not ask for the objects meets the page only.
    std::unique_ptr<CALayoutDraftInterface> pagesOnly = Manager().CreateDraftInterface(&band, 0, 0);
    ASSERT_NE(pagesOnly, nullptr);
    ASSERT_EQ(pagesOnly->FirstPage(), 1);
    ASSERT_EQ(pagesOnly->EnterPage(), 1);
    EXPECT_EQ(pagesOnly->NextPage(), 0);
    EXPECT_EQ(pagesOnly->Level(), CALayoutDraftInterface::kLevelStart);
    EXPECT_EQ(pagesOnly->DiagramBox(), nullptr);

    std::unique_ptr<CALayoutDraftInterface> walk = Manager().CreateDraftInterface(&band, 0, 0, true);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->FirstPage(), 1);
    ASSERT_EQ(walk->EnterPage(), 1);
    // The band goes past the one page: its ruled-line object follows, with its box.
    ASSERT_EQ(walk->NextPage(), 1);
    EXPECT_EQ(walk->Level(), CALayoutDraftInterface::kLevelDiagram);
    EXPECT_EQ(walk->DiagramId(), 0);
    ASSERT_NE(walk->DiagramBox(), nullptr);
    EXPECT_EQ(walk->DiagramBox()->GetKey().Kind, layout_kind::kRuledLine);
    EXPECT_EQ(walk->DiagramBox()->GetParent(), column);
    // From the middle of the first line's draft band to the bottom of the third's.
    CALayoutRect rect;
    ASSERT_NE(walk->GetDiagramRect(rect), nullptr);
    CALineServices& lines = BodyArea()->Lines();
    EXPECT_EQ(rect.Top, lines.GetLineDraftY(0) + lines.GetLineDraftAdvance(0) / 2);
    EXPECT_EQ(rect.Bottom, lines.GetLineDraftY(2) + lines.GetLineDraftAdvance(2) - 1);
    // Its anchors' x 1 and 5 stand where the ruled-line cursor and the grid's lines of those
    // places do: that many half pitches along the line.
    EXPECT_EQ(rect.Left, lines.HalfPitchToOffset(0, 1));
    EXPECT_EQ(rect.Right, lines.HalfPitchToOffset(2, 5));
    EXPECT_LT(rect.Left, rect.Right);
    // One object: the walk ends, and the objects are not visited again.
    EXPECT_EQ(walk->NextDiagram(), 0);
    EXPECT_EQ(walk->Level(), CALayoutDraftInterface::kLevelStart);
    EXPECT_EQ(walk->GetDiagramRect(rect), nullptr);
    EXPECT_EQ(walk->NextPage(), 0);
}

}  // namespace
}  // namespace vlk::testing
