// Free lines and braces drawn with the caret's ruled-line mode: the finished gesture goes
// through the document's ruled-line engine to its ruled-line objects.
#include <gtest/gtest.h>

#include <cstdint>

#include "control/automation/edit/keisen_cursor.h"
#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

class KeisenObjectsTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        SetBodyText(u"abcdefghij\nklmnopqrst\nuvwxyz");
        ASSERT_NE(EnsureControlPanes(Control()), nullptr);
    }
    CKeisenManager& Objects() { return *GetDocumentModel(Control())->GetKeisenManager(); }
    // A gesture of the cursor kind from (line, item) to (line, item), pressed with Enter.
    CKeisenCursor* Gesture(int32_t kind, int32_t line1, int32_t item1, int32_t line2, int32_t item2) {
        Caret().SetKeisenCursorKind(kind);
        EXPECT_EQ(Control().SetFunctionMode(2), 1);
        auto* cursor = CurrentModeObject<CKeisenCursor>(EditRoot());
        EXPECT_NE(cursor, nullptr);
        if (cursor == nullptr) return nullptr;
        EXPECT_EQ(Caret().MoveTo(item1, line1, 0, 0, 0, 1), 1);
        EXPECT_EQ(cursor->RunCommand(32811), 1);
        EXPECT_EQ(Caret().MoveTo(item2, line2, 0, 0, 0, 1), 1);
        cursor->DrawFeedback(0);
        EXPECT_EQ(cursor->RunCommand(32811), 1);
        return cursor;
    }
};

TEST_F(KeisenObjectsTest, AFreeLineGestureDrawsADiagonalObject) {
    CKeisenCursor* cursor = Gesture(CKeisenCursor::kMove, 0, 1, 2, 4);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetLastError(), 0u);
    ASSERT_EQ(Objects().GetObjectCount(), 1);
    CKeisenObject line;
    ASSERT_EQ(Objects().GetObject(0, line), 1);
    EXPECT_EQ(line.GetKind(), CKeisenObject::kDiagonal);
    // From the first line's top edge to the third line's, the end right of the start.
    EXPECT_GE(line.GetStartPos(), 0);
    EXPECT_LE(line.GetStartPos(), 10);
    EXPECT_GE(line.GetEndPos(), 22);
    EXPECT_EQ(line.GetStartSide(), CKeisenObject::kTopSide);
    EXPECT_EQ(line.GetEndSide(), CKeisenObject::kTopSide);
    EXPECT_LT(line.GetStartX(), line.GetEndX());
    ASSERT_EQ(Control().SetFunctionMode(1), 1);

    // A brace over the same ends is another kind: the line stays beside it.
    cursor = Gesture(CKeisenCursor::kModify, 0, 1, 2, 4);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetLastError(), 0u);
    EXPECT_EQ(Objects().GetObjectCount(), 2);
}

// A brace ended on its start's row is not taken: the gesture waits for another end and
// nothing is drawn.
TEST_F(KeisenObjectsTest, ABraceEndedOnItsStartsRowIsNotTaken) {
    CKeisenCursor* cursor = Gesture(CKeisenCursor::kModify, 0, 1, 0, 6);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetEngine()->State(), 2);
    EXPECT_EQ(Objects().GetObjectCount(), 0);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Objects().GetObjectCount(), 0);
}

}  // namespace
}  // namespace vlk::testing
