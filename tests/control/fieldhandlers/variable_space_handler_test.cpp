// Variable spaces: the width IEdit passes from a width in points, and the handler that inserts
// the field with its width word, attribute value and data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

TEST(VariableSpaceWidthTest, PointsBecomeTenthsOfThePitchOrLayoutUnits) {
    struct Case {
        double width;
        int16_t unit;
        int32_t expected;
    };
    const Case cases[] = {
        {1.5, 1, 15},     {1.5, 2, 150},  {0.129, 2, 12}, {2.0, 0, 200},  {2.0, 7, 200},
        {-1.25, 2, -125}, {-0.09, 1, 0},  {20, 1, 200},   {0, 2, 0},
        {1e12, 2, std::numeric_limits<int32_t>::max()},   {-1e12, 1, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CVariableSpaceHandler::RecordWidth(c.width, c.unit), c.expected) << c.width << " unit " << c.unit;
    }
}

class VariableSpaceHandlerTest : public FieldTextFixture {
protected:
    struct Stored {
        uint16_t word = 0;
        uint32_t flags = 0;
        std::vector<char16_t> data;
    };
    // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns Stored. A failed seek is therefore reported, but the reads after
    // it still run.
    Stored FieldAt(int32_t pos) {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(pos), 0);
        CTextFieldAccess& fields = *FieldsOf(cursor);
        Stored stored;
        EXPECT_EQ(fields.GetFieldKind(pos), CVariableSpaceHandler::kFieldKind);
        stored.word = fields.GetFieldWord(pos);
        EXPECT_EQ(fields.GetFieldFlags(pos, stored.flags), 1);
        // The buffer must have its full length before the read, as GetFieldData writes through the
        // raw pointer.
        stored.data.resize(static_cast<size_t>(fields.GetFieldDataLength(pos)));
        EXPECT_EQ(fields.GetFieldData(pos, stored.data.data(), static_cast<int32_t>(stored.data.size())),
                  static_cast<int32_t>(stored.data.size()));
        return stored;
    }
};

TEST_F(VariableSpaceHandlerTest, InsertsTheWidthInItsUnitWithKindPositionAndColour) {
    struct Case {
        int16_t unit;
        int32_t width;
        uint16_t word;
        uint32_t flags;
    };
    // Unit 0 is stored like unit 2, as an absolute width. 70000 does not fit the 16-bit field word
    // and is held at 0xFFFF, where plain truncation would leave 4464.
    const Case cases[] = {
        {2, 150, 150, CVariableSpaceHandler::kAbsoluteWidthValue},
        {1, 20, 20, CVariableSpaceHandler::kPitchWidthValue},
        {0, 70000, 0xFFFF, CVariableSpaceHandler::kAbsoluteWidthValue},
    };
    for (const Case& c : cases) {
        // Each case needs fresh text, or the field of the case before would still stand at index
        // 1.
        SetBodyText(u"ab");
        CVariableSpaceHandler handler(EditRoot(), At(1));
        ASSERT_EQ(handler.Insert(CVariableSpaceArgs{3, 0x00FF8040, 2, c.width, c.unit}), 1);
        const Stored stored = FieldAt(1);
        EXPECT_EQ(stored.word, c.word);
        EXPECT_EQ(stored.flags, c.flags);
        // The first and third arguments fill the first two units. After a 0 comes the 32-bit
        // colour, low half first: 0x00FF8040 is stored as 0x8040, 0x00FF.
        EXPECT_EQ(stored.data, (std::vector<char16_t>{3, 2, 0, 0x8040, 0x00FF}));
        EXPECT_EQ(ShownText(), u"a b") << "the gap is copied out as a space";
        CVariableSpaceHandler reader(EditRoot(), At(1));
        EXPECT_EQ(reader.GetWidthAt(At(1)), c.word);
        EXPECT_EQ(reader.GetWidthAt(At(0)), -1);
    }
}

// The widths travel as a pair of pitch and absolute, in which -1 marks the unit that is not in
// use. One field is switched from pitch to absolute and back, through the same handler.
TEST_F(VariableSpaceHandlerTest, ARectangleUnitsWidthsAreReadAndWrittenInTheirUnit) {
    SetBodyText(u"ab");
    ASSERT_EQ(CVariableSpaceHandler(EditRoot(), At(1)).Insert(CVariableSpaceArgs{1, 0, 0, 20, 1}), 1);
    CVariableSpaceHandler handler(EditRoot(), At(1));
    CRectWidths widths;
    ASSERT_EQ(handler.GetWidth(At(1), widths), 1) << "the variable space's start";
    EXPECT_EQ(widths.pitch, 20);
    EXPECT_EQ(widths.absolute, -1);
    // Changing the unit has to rewrite the flags together with the word, since 320 under the pitch
    // flag would mean a different width.
    ASSERT_EQ(handler.ApplyRectWidth({-1, 320}), 1);
    EXPECT_EQ(FieldAt(1).word, 320);
    EXPECT_EQ(FieldAt(1).flags, CVariableSpaceHandler::kAbsoluteWidthValue);
    ASSERT_EQ(handler.GetWidth(At(1), widths), 1) << "the variable space's start";
    EXPECT_EQ(widths.pitch, -1);
    EXPECT_EQ(widths.absolute, 320);
    ASSERT_EQ(handler.ApplyRectWidth({15, -1}), 1);
    EXPECT_EQ(FieldAt(1).flags, CVariableSpaceHandler::kPitchWidthValue);
    // The pair still holds 320 from the read before, so the two -1 checks show that a failed read
    // clears it.
    EXPECT_EQ(handler.GetWidth(At(0), widths), -1);
    EXPECT_EQ(widths.pitch, -1);
    EXPECT_EQ(widths.absolute, -1);
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), At(0)).ApplyRectWidth({15, -1}), 0);
}

TEST_F(VariableSpaceHandlerTest, TheGapIsLaidOutAsWideAsItsWidth) {
    SetBodyText(u"ab");
    CEditCaret& caret = EditRoot().GetCaret();
    // Moves the caret as a side effect. The difference between two results is the laid-out width
    // of what stands between the two indexes.
    auto caretX = [&](int32_t index) {
        EXPECT_EQ(caret.MoveToCharIndexQuiet(index), 1);
        CALayoutPoint point;
        EXPECT_EQ(caret.GetCaretPoint(point, 1, false), 1);
        return point.X;
    };
    // Measured before the insertion, to compare with the same letter once the space stands in
    // front of it.
    const int32_t glyph = caretX(2) - caretX(1);
    ASSERT_EQ(CVariableSpaceHandler(EditRoot(), At(1)).Insert(CVariableSpaceArgs{1, 0, 0, 150, 2}), 1);
    // The field adds characters of its own to the body text, so the index of the letter has to be
    // looked up again.
    const int32_t behind = BodyText().find(u'b');
    EXPECT_EQ(caretX(behind) - caretX(1), 150);
    EXPECT_EQ(caretX(behind + 1) - caretX(behind), glyph);
}

// A width of 0 or less is turned down without a refusal code, while a place inside a field sets
// one. The text stays as it was in both cases.
TEST_F(VariableSpaceHandlerTest, NoWidthOrAPlaceInsideAFieldInsertsNothing) {
    SetBodyText(u"ab");
    for (const int32_t width : {0, -150}) {
        CVariableSpaceHandler handler(EditRoot(), At(1));
        EXPECT_EQ(handler.Insert(CVariableSpaceArgs{0, 0, 0, width, 2}), 0);
        EXPECT_EQ(handler.GetRefusal(), 0);
        EXPECT_EQ(BodyText(), u"ab");
    }
    ASSERT_GT(AddField(1, 49, u"XY", 1u << 20), 0);
    // Taken after AddField, so that the comparison covers the characters of that field too.
    const std::u16string before = BodyText();
    CVariableSpaceHandler handler(EditRoot(), At(ResultOf(1) + 1));
    EXPECT_EQ(handler.Insert(CVariableSpaceArgs{0, 0, 0, 150, 2}), 0);
    EXPECT_EQ(handler.GetRefusal(), CVariableSpaceHandler::kInsideFieldCode);
    EXPECT_EQ(BodyText(), before);
}

// The reference point of PointForVariableSpace on another line sizes the space to the distance
// along the line, put in at whichever place lies first; on the place's own line nothing goes in,
// and the test of the two places (IsExecutable 106) refuses it.
TEST_F(VariableSpaceHandlerTest, AReferencePointSizesTheSpaceToTheDistanceAlongTheLine) {
    CEditCaret& caret = EditRoot().GetCaret();
    // Leaves the caret at the index, so the order of calls to these helpers matters.
    auto placeAt = [&](int32_t index) {
        EXPECT_EQ(caret.MoveToCharIndexQuiet(index), 1);
        CTextPos position;
        caret.CopyPos(position);
        return position;
    };
    auto caretX = [&](int32_t index) {
        placeAt(index);
        CALayoutPoint point;
        EXPECT_EQ(caret.GetCaretPoint(point, 1, false), 1);
        return point.X;
    };
    // The call gets no position: the reference point is taken from the caret, which placeAt has to
    // move first.
    auto markAt = [&](int32_t index) {
        placeAt(index);
        kelto::CMacroArgs none(0);
        kelto::CMacroValue result;
        EditRoot().PointForVariableSpace(none, result);
        EXPECT_EQ(result.ToLong(), 0);
    };
    struct Case {
        int32_t point;
        int32_t place;
        int32_t insertedAt;
    };
    // "abcd" on line 0 (0-3), "ef" on line 1 (5-6).
    const Case cases[] = {{3, 5, 5}, {5, 3, 5}, {0, 6, 0}};
    for (const Case& c : cases) {
        SetBodyText(u"abcd\nef");
        const int32_t distance = std::abs(caretX(c.point) - caretX(c.place));
        markAt(c.point);
        CVariableSpaceHandler handler(EditRoot(), placeAt(c.place));
        // The width of 15 in pitch units must lose to the reference point, which is why the stored
        // flag below is the absolute one.
        ASSERT_EQ(handler.Insert(CVariableSpaceArgs{1, 0, 0, 15, CVariableSpaceHandler::kPitchUnit}), 1)
            << c.point << " to " << c.place;
        const Stored stored = FieldAt(c.insertedAt);
        EXPECT_EQ(stored.word, distance) << c.point << " to " << c.place;
        EXPECT_EQ(stored.flags, CVariableSpaceHandler::kAbsoluteWidthValue);
        EXPECT_GT(caret.GetCharIndex(), c.insertedAt) << "the caret goes behind the space";
    }
    SetBodyText(u"abcd\nef");
    markAt(1);
    // CheckToReferPoint has three outcomes here: 0 for a point on another line, the refusal code
    // for one on the same line, and -1 when there is no point.
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), placeAt(5)).CheckToReferPoint(), 0);
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), placeAt(3)).CheckToReferPoint(),
              CVariableSpaceHandler::kPointOnSameLineCode);
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), placeAt(3)).Insert(CVariableSpaceArgs{1, 0, 0, 15, 1}), 0);
    EXPECT_EQ(BodyText(), u"abcd\nef") << "the point stands on the place's line";
    ASSERT_TRUE(EditRoot().ForgetReferPoint());
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), placeAt(5)).CheckToReferPoint(), -1) << "no point";
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), placeAt(3)).Insert(CVariableSpaceArgs{1, 0, 0, 15, 1}), 1)
        << "without a point the arguments' width goes in";
}

}  // namespace
}  // namespace vlk::testing
