// Whether a new field may go at a position: the refusals of the fields around it and of the
// field that starts there, in the order they are tested.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/fields/field_handler.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/column_bounds.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kEditable = 1u << 9;
constexpr uint32_t kComputed = 1u << 20;
constexpr uint32_t kRefusesBefore = 1u << 21;
constexpr uint32_t kSealed = 1u << 23;

class FieldInsertCheckTest : public FieldTextFixture {
protected:
    int32_t Check(int32_t pos, uint16_t kind = 0) {
        CFieldHandler handler(&EditRoot());
        return kind == 0 ? handler.CheckInsertAt(At(pos)) : handler.CheckInsertWithin(At(pos), kind);
    }
};

TEST_F(FieldInsertCheckTest, OneFieldAroundThePosition) {
    struct Case {
        uint16_t kind;
        uint32_t flags;
        int32_t offset;  // from the start of the result text
        int32_t code;
    };
    const Case cases[] = {
        {49, kComputed, 1, 0x01010FEF},            // inside a computed result
        {49, kComputed, 0, 0x01010FEF},            // even at its first unit
        {49, 0, 0, 0},                             // a plain result takes a field at its start
        {49, 0, 1, 0x01010FEF},                    // but not further in
        {65, 0, 1, 0x01010FF1},                    // a correction mark refuses with its own code
        {66, 0, 2, 0x01010FF1},
        {49, kEditable, 2, 0},                     // an editable result takes one anywhere
        {49, kEditable, 4, 0},                     // up to its end
        {49, kEditable | kSealed, 1, 0x010111FE},  // a sealed field takes none
    };
    for (const Case& c : cases) {
        SetBodyText(u"ab");
        ASSERT_GT(AddField(1, c.kind, u"WXYZ", c.flags), 0);
        EXPECT_EQ(Check(ResultOf(1) + c.offset), c.code) << c.kind << " at " << c.offset;
    }
}

TEST_F(FieldInsertCheckTest, OutsideEveryFieldAndBeforeAField) {
    SetBodyText(u"abcd");
    ASSERT_GT(AddField(2, 49, u"XY", kComputed), 0);
    EXPECT_EQ(Check(0), 0);
    EXPECT_EQ(Check(2), 0) << "a field's own start lies outside it";
    SetBodyText(u"abcd");
    ASSERT_GT(AddField(2, 49, u"XY", kRefusesBefore), 0);
    EXPECT_EQ(Check(2), 0x01011C52);
    EXPECT_EQ(Check(1), 0);
}

// A marker paragraph (its layout flag bit 3, which item paragraphs carry) takes no field, and
// says so before the field starting at the place refuses.
TEST_F(FieldInsertCheckTest, AMarkerParagraphRefusesBeforeTheFieldStartingThere) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"XY", kRefusesBefore), 0);
    CParaCursor cursor(State());
    CALayoutLine* paragraph = cursor.GetTable().GetParaLine(0);
    ASSERT_NE(paragraph, nullptr);
    paragraph->Flags |= CParaTable::kNotInPageView;
    EXPECT_EQ(Check(1), 0x01010FE8);
    EXPECT_EQ(Check(0), 0x01010FE8);
    paragraph->Flags &= ~CParaTable::kNotInPageView;
    EXPECT_EQ(Check(1), 0x01011C52);
    EXPECT_EQ(Check(0), 0);
}

TEST_F(FieldInsertCheckTest, TheFieldStartingThereIsTestedBeforeTheFieldsAround) {
    SetBodyText(u"ab");
    const int32_t outer = AddField(1, 49, u"WXYZ", kEditable | kSealed);
    ASSERT_GT(outer, 0);
    const int32_t inner = ResultOf(1) + 1;
    ASSERT_GT(AddField(inner, 50, u"Q", kRefusesBefore), 0);
    EXPECT_EQ(Check(inner), 0x01011C52);
    EXPECT_EQ(Check(inner - 1), 0x010111FE);
}

TEST_F(FieldInsertCheckTest, AnEditableResultInsideAComputedOneIsRefused) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"WXYZ", kComputed), 0);
    const int32_t inner = ResultOf(1) + 1;
    ASSERT_GT(AddField(inner, 50, u"QR", kEditable), 0);
    EXPECT_EQ(Check(ResultOf(inner) + 1), 0x01010FEF);
}

TEST_F(FieldInsertCheckTest, TheFieldsAroundMustTakeTheNewKind) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"WXYZ", kEditable), 0);
    EXPECT_EQ(Check(ResultOf(1) + 2, 15), 0x010111C6) << "a typed field holds no footnote";
    EXPECT_EQ(Check(ResultOf(1) + 2, 72), 0);
}

// Column bounds of the body's first line; a bound below 0 is none.
struct FirstLineBounds final : ILineColumnBounds {
    bool GetLowerBound(int32_t line, int32_t& out) const override { return Give(line, lower, out); }
    bool GetUpperBound(int32_t line, int32_t& out) const override { return Give(line, upper, out); }
    static bool Give(int32_t line, int32_t bound, int32_t& out) {
        if (line != 0 || bound < 0) return false;
        out = bound;
        return true;
    }
    int32_t lower = -1;
    int32_t upper = -1;
};

// While the caret is held to bounded columns its column must lie within the line's bounds, each
// bound applying only when the line has it; tested after the marker paragraph and before the
// field starting at the place.
TEST_F(FieldInsertCheckTest, TheCaretsColumnMustLieWithinTheLinesBounds) {
    SetBodyText(u"abcd");
    ASSERT_GT(AddField(2, 49, u"XY", kRefusesBefore), 0);
    CParaCursor cursor(State());
    ASSERT_NE(cursor.GetTable().GetParaLine(0), nullptr);
    CAAreaLayout* area = cursor.GetTable().GetAreaLayout();
    ASSERT_NE(area, nullptr);
    FirstLineBounds bounds;
    area->SetColumnBounds(&bounds);
    CEditCaret& caret = EditRoot().GetCaret();
    caret.SetStateBits(caret_state::kBoundedColumn);

    struct Case {
        int32_t lower;
        int32_t upper;
        int32_t column;
        int32_t code;
    };
    const Case cases[] = {
        {-1, -1, 7, 0},           // no bounds: any column
        {2, -1, 1, 0x01010FF2},   // below the lower bound
        {2, -1, 2, 0},            // the lower bound is inclusive
        {-1, 3, 3, 0x01010FF2},   // the upper bound is exclusive
        {-1, 3, 2, 0},
        {1, 3, 0, 0x01010FF2},
        {1, 3, 5, 0x01010FF2},
    };
    for (const Case& c : cases) {
        bounds.lower = c.lower;
        bounds.upper = c.upper;
        caret.GetPosition().Item = c.column;
        EXPECT_EQ(Check(1), c.code) << c.lower << ".." << c.upper << " column " << c.column;
    }

    bounds.lower = 2;
    caret.GetPosition().Item = 0;
    EXPECT_EQ(Check(2), 0x01010FF2) << "before the field that starts there";
    CALayoutLine* paragraph = cursor.GetTable().GetParaLine(0);
    paragraph->Flags |= CParaTable::kNotInPageView;
    EXPECT_EQ(Check(2), 0x01010FE8) << "after the marker paragraph";
    paragraph->Flags &= ~CParaTable::kNotInPageView;

    caret.ClearStateBits(caret_state::kBoundedColumn);
    EXPECT_EQ(Check(1), 0) << "the bounds hold only while the bit is set";
    EXPECT_EQ(Check(2), 0x01011C52);
    area->SetColumnBounds(nullptr);
}

}  // namespace
}  // namespace vlk::testing
