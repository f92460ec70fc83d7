/*
 * Checks one object on its own, without a list: defaults, stored kinds, horizontal shifts,
 * emptiness, brace tips and the byte layout of its record. Two helpers build a diagonal or a
 * brace, and the tests then change single fields through the setters. Some fields are shared
 * between the kinds: the mark that holds a brace's type also holds a diagonal's start arrow. A
 * brace with equal start and end positions is horizontal, one with different positions vertical.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "control/keisen/keisen_object.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

CKeisenObject DiagonalAcross(int32_t startX, int32_t endX, uint8_t shape) {
    CKeisenObject object;
    object.SetStart(3, CKeisenObject::kTopSide, startX);
    object.SetEnd(9, CKeisenObject::kBottomSide, endX);
    object.SetShape(shape);
    return object;
}

CKeisenObject BraceBetween(int32_t start, int32_t end, uint8_t braceType) {
    CKeisenObject object;
    object.SetKind(CKeisenObject::kBrace);
    object.SetStart(start, CKeisenObject::kTopSide, 5);
    object.SetEnd(end, CKeisenObject::kTopSide, 11);
    object.SetSubType(braceType);
    return object;
}

TEST(KeisenObjectTest, ANewObjectIsADiagonalAtTheTextStart) {
    const CKeisenObject object;
    EXPECT_EQ(object.GetKind(), CKeisenObject::kDiagonal);
    EXPECT_EQ(object.GetStart(), (KeisenAnchor{0, 1, 0}));
    EXPECT_EQ(object.GetEnd(), (KeisenAnchor{0, 1, 0}));
    EXPECT_EQ(object.GetShapeBlock(), KeisenShapeBlock{});
    EXPECT_EQ(object.GetLineAttributes(), KeisenLineAttributes{});
    EXPECT_TRUE(object.IsEmpty());
}

TEST(KeisenObjectTest, OnlyKindsOneAndTwoAreStored) {
    for (const auto& [kind, stored] : {std::pair<uint16_t, uint16_t>{0, 1}, {1, 1}, {2, 2}, {3, 1}, {0xFFFF, 1}}) {
        CKeisenObject object;
        // Starting from 2 shows that a refused kind is stored as 1 and does not leave the old
        // value in place.
        object.SetKind(2);
        object.SetKind(kind);
        EXPECT_EQ(object.GetKind(), stored) << kind;
    }
}

// When the ends cross, the x values are put back in order and a diagonal takes its mirrored shape:
// 5 + 6 = 11 against 9 is stored as 9 and 11, and shape 0 becomes 1. Equal x values reset the
// shape to 0. The vertical brace follows the equal deltas 2 and 2 but ignores 2 and 4.
TEST(KeisenObjectTest, ShiftXKeepsTheFigureAndItsXValuesInOrder) {
    struct Case {
        const char* name;
        CKeisenObject object;
        int32_t startDelta, endDelta;
        int32_t startX, endX;
        uint8_t shape, mark;
    };
    const Case cases[] = {
        {"diagonal crossing mirrors", DiagonalAcross(5, 9, 0), 6, 0, 9, 11, 1, 0},
        {"drawn from below crossing mirrors", DiagonalAcross(5, 9, 2), 0, -6, 3, 5, 3, 0},
        {"diagonal made upright", DiagonalAcross(5, 9, 3), 4, 0, 9, 9, 0, 0},
        {"diagonal moved along", DiagonalAcross(5, 9, 1), 2, 2, 7, 11, 1, 0},
        {"vertical brace stretched stays", BraceBetween(3, 9, 2), 2, 4, 5, 11, 0, 2},
        {"vertical brace moved whole", BraceBetween(3, 9, 2), 2, 2, 7, 13, 0, 2},
        {"horizontal free brace crossing loses its tip", BraceBetween(4, 4, 2), 8, 0, 11, 13, 0, 0},
        {"horizontal plain brace crossing", BraceBetween(4, 4, 1), 8, 0, 11, 13, 0, 1},
    };
    for (const Case& c : cases) {
        CKeisenObject object = c.object;
        object.ShiftX(c.startDelta, c.endDelta);
        EXPECT_EQ(object.GetStartX(), c.startX) << c.name;
        EXPECT_EQ(object.GetEndX(), c.endX) << c.name;
        EXPECT_EQ(object.GetShape(), c.shape) << c.name;
        EXPECT_EQ(object.GetSubType(), c.mark) << c.name;
    }
}

TEST(KeisenObjectTest, EmptinessLooksAtSidesAndTheRemovedRun) {
    CKeisenObject brace = BraceBetween(4, 4, 0);
    brace.SetEndX(brace.GetStartX());
    brace.SetEndSide(CKeisenObject::kBottomSide);
    EXPECT_FALSE(brace.IsEmpty());  // differs only in side
    brace.SetEndSide(CKeisenObject::kTopSide);
    EXPECT_TRUE(brace.IsEmpty());

    // A vertical brace on one side is empty within the run whatever its x values.
    const CKeisenObject vertical = BraceBetween(3, 9, 0);
    // Both bounds belong to the run: an object from 3 to 9 lies within 3..9, but a run from 4
    // leaves out its start and a run to 8 its end.
    EXPECT_TRUE(vertical.IsEmptyWithin(3, 9));
    EXPECT_FALSE(vertical.IsEmptyWithin(4, 9));
    EXPECT_FALSE(vertical.IsEmptyWithin(3, 8));
    // For a diagonal, lying inside the run is not enough: x values and sides must match as well.
    CKeisenObject line = DiagonalAcross(5, 9, 0);
    line.SetEndSide(CKeisenObject::kTopSide);
    EXPECT_FALSE(line.IsEmptyWithin(0, 20));  // x values differ
    line.SetEndX(5);
    EXPECT_TRUE(line.IsEmptyWithin(0, 20));
    line.SetEndSide(CKeisenObject::kBottomSide);
    EXPECT_FALSE(line.IsEmptyWithin(0, 20));
}

TEST(KeisenObjectTest, TheTipOfAFreeBraceFollowsItsOrientation) {
    CKeisenObject vertical = BraceBetween(3, 9, CKeisenObject::kFreeBrace);
    vertical.SetTipOffset(4);
    vertical.SetEndMark(CKeisenObject::kBottomSide);
    EXPECT_TRUE(vertical.IsVerticalFreeBrace());
    EXPECT_FALSE(vertical.IsHorizontalFreeBrace());
    int32_t position = 0, x = 0;
    int16_t side = 0;
    // On a vertical brace the offset counts positions from the start, 3 + 4 = 7, x stays that of
    // the start and the side comes from the end mark.
    vertical.GetTipPoint(position, side, x);
    EXPECT_EQ(position, 7);
    EXPECT_EQ(side, CKeisenObject::kBottomSide);
    EXPECT_EQ(x, 5);
    int32_t offset = 0;
    vertical.GetTip(offset, side);
    EXPECT_EQ(offset, 4);

    CKeisenObject horizontal = BraceBetween(4, 4, CKeisenObject::kFreeBrace);
    horizontal.SetTipOffset(3);
    EXPECT_TRUE(horizontal.IsHorizontalFreeBrace());
    // On a horizontal brace the offset runs along x instead, 5 + 3 = 8, and the position stays 4.
    horizontal.GetTipPoint(position, side, x);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(side, CKeisenObject::kTopSide);
    EXPECT_EQ(x, 8);

    // The arrow bytes of a diagonal share the mark and end-mark fields.
    CKeisenObject line = DiagonalAcross(1, 3, 0);
    line.SetEndMark(0x0200);
    // Setting the arrow replaces the low byte alone, so 0x0200 becomes 0x0201.
    line.SetEndArrow(1);
    line.SetStartArrow(1);
    EXPECT_EQ(line.GetEndMark(), 0x0201);
    EXPECT_EQ(line.GetEndArrow(), 1);
    EXPECT_EQ(line.GetSubType(), 1);
}

TEST(KeisenObjectTest, TheRecordHoldsEveryFieldLittleEndian) {
    // Values whose bytes differ make a swapped byte order or a wrong offset show, and the negative
    // ones check that signs survive.
    CKeisenObject object = BraceBetween(0x01020304, 0x11121314, CKeisenObject::kFreeBrace);
    object.SetTextId(0xA1A2A3A4);
    object.SetShapeBlock({-5, 3, 2, 0x0102});
    object.SetStartX(-7);
    object.SetEndSide(CKeisenObject::kBottomSide);
    object.SetLineAttributes({-2, 0x00C0FFEE, 0x00000001});

    std::array<uint8_t, CKeisenObject::kRecordSize> record{};
    object.ToRecord(record);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data()), 0xA1A2A3A4u);
    EXPECT_EQ(plat::LoadLittle<int32_t>(record.data() + 4), -5);
    EXPECT_EQ(record[8], 3);
    EXPECT_EQ(record[9], 2);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + 10), 0x0102);
    EXPECT_EQ(plat::LoadLittle<int32_t>(record.data() + 12), 0x01020304);
    EXPECT_EQ(plat::LoadLittle<int32_t>(record.data() + 20), -7);
    EXPECT_EQ(plat::LoadLittle<int16_t>(record.data() + 30), 2);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + 32), CKeisenObject::kBrace);
    EXPECT_EQ(plat::LoadLittle<int16_t>(record.data() + 34), -2);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data() + 40), 1u);
    // Comparing the whole object also covers the fields not read by offset above, such as the end
    // position.
    EXPECT_EQ(CKeisenObject::FromRecord(record), object);
}

}  // namespace
}  // namespace vlk
