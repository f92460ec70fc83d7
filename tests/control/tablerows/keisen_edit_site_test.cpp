#include <gtest/gtest.h>

#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_insert_bracket.h"
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_transfer.h"
#include "control/keisen/keisen_transfer_record.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/keisen/keisen_manager_fixture.h"

namespace vlk {
namespace {

// The document's ruled-line manager over the real editing engine and page layout.
class KeisenEditSiteTest : public testing::EditEngineFixture {
protected:
    CKeisenManager& Keisen() { return *GetDocumentModel(Control())->GetKeisenManager(); }

    // The caret's place as the manager takes it.
    KeisenTextPos CaretPlace() {
        const CTextPos& caret = EditRoot().GetCaret().GetPosition();
        KeisenTextPos pos;
        pos.TextId = caret.TextId;
        pos.Page = caret.Page;
        pos.Para = caret.Line;
        return pos;
    }

    CKeisenObject Stored(int32_t index) {
        CKeisenObject object;
        EXPECT_EQ(Keisen().GetObject(index, object), 1);
        return object;
    }
};

TEST_F(KeisenEditSiteTest, AttachesAtTheCaretAndNotAtAKeyWithoutBox) {
    SetBodyText(u"ab\ncd\nef");
    ASSERT_EQ(Keisen().AttachAt(CaretPlace()), 1);
    Keisen().Detach();
    EXPECT_EQ(Keisen().Attach(KeisenLayoutKey{}, 0, 0), 0);
    EXPECT_EQ(Keisen().GetLastError(), CKeisenManager::kErrorCannotAttach);
}

// The grid point of a caret place holds the line's character range and the position at the
// place's column and half (a half-width character fills one column, both its halves; a half
// that ends at a character's right edge names that character); a column past the line's text
// gives its last position.
TEST_F(KeisenEditSiteTest, PointFromPosReadsTheLaidOutLine) {
    SetBodyText(u"ab\ncdef\ngh");
    KeisenTextPos pos = CaretPlace();
    pos.Para = 1;
    struct Case {
        int32_t column;
        int32_t half;
        int32_t position;
    };
    for (const Case c : {Case{0, 0, 3}, Case{0, 1, 3}, Case{1, 0, 4}, Case{3, 1, 6}, Case{40, 0, 7}}) {
        pos.Column = c.column;
        pos.Half = c.half;
        CKeisenGridPoint point;
        uint32_t textId = 99;
        ASSERT_EQ(Keisen().PointFromPos(pos, point, textId), 1) << c.column;
        EXPECT_EQ(textId, 0u);
        EXPECT_EQ(point.GetFirst(), 3);
        EXPECT_EQ(point.GetLast(), 7) << "the line's break counts";
        EXPECT_EQ(point.GetPosition(), c.position) << c.column << "/" << c.half;
    }
}

// A row inserted before a line through the editing engine: the insertion is bracketed with the
// manager, so the object anchored at that line's start follows the line down past the new row;
// without the bracket an insertion at an anchor leaves it where it was.
TEST_F(KeisenEditSiteTest, RowInsertionMovesObjectsWithTheirLine) {
    IParaInsertBracket* bracket = EditRoot().GetParaInsertBracket();
    ASSERT_NE(bracket, nullptr);
    for (const bool bracketed : {true, false}) {
        SetBodyText(u"ab\ncd\nef");
        ASSERT_EQ(Keisen().EnsureList(), 1);
        if (Keisen().GetObjectCount() > 0) { ASSERT_EQ(Keisen().RemoveObject(0), 1); }
        ASSERT_EQ(Keisen().InsertObject(0, test::Diagonal(0, 3, 7)), 1);
        EditRoot().SetParaInsertBracket(bracketed ? bracket : nullptr);
        int32_t inserted = 0;
        {
            CParaCursor cursor(State());
            ASSERT_EQ(cursor.SeekPara(1), 1);
            const char16_t payload[2] = {1, 2};
            ASSERT_EQ(cursor.InsertItemParagraph(0, 0, 0, payload, 2, &inserted), 1);
        }
        EditRoot().SetParaInsertBracket(bracket);
        EXPECT_FALSE(Keisen().IsEditOpen());
        ASSERT_GT(inserted, 0);
        const CKeisenObject moved = Stored(0);
        EXPECT_EQ(moved.GetStartPos(), bracketed ? 3 + inserted : 3) << bracketed;
        EXPECT_EQ(moved.GetEndPos(), 7 + inserted) << bracketed;
    }
}

// A rectangle copy finds the lines of its objects in the laid-out body through the site.
TEST_F(KeisenEditSiteTest, RectangleCopyTakesObjectsByTheirLaidOutLines) {
    SetBodyText(u"ab\ncd\nef\ngh");
    ASSERT_EQ(Keisen().EnsureList(), 1);
    ASSERT_EQ(Keisen().InsertObject(0, test::Diagonal(0, 3, 7, 2, 4)), 1);   // lines 1-2: inside
    ASSERT_EQ(Keisen().InsertObject(1, test::Diagonal(0, 4, 10, 2, 4)), 1);  // ends on line 3
    CKeisenTransfer* transfer = Keisen().GetTransfer();
    ASSERT_NE(transfer, nullptr);
    const KeisenLayoutKey body{2};
    ASSERT_EQ(transfer->SetMode(CKeisenTransfer::kRangeRect | CKeisenTransfer::kModeCopy), 1);
    ASSERT_EQ(transfer->TransferRange(0, &body, 1, 5, 1, 2, {}), 1);
    const std::vector<KeisenTransferRecord>& copied = transfer->GetPending();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>({copied[0].StartPos, copied[0].EndPos, copied[0].StartX, copied[0].EndX}),
              std::vector<int32_t>({0, 1, 1, 3}));
    EXPECT_EQ(transfer->SetMode(CKeisenTransfer::kModeIdle), 1);
}

}  // namespace
}  // namespace vlk
