/*
 * Checks a frame border in its three forms: the struct, the 84-byte stored body and the indexed
 * list of decoration elements. A border in the coarser unit comes back from a write and a read
 * with its lengths ten times larger and flagged as fine. One body is laid out by hand, so that the
 * place of each element is pinned without relying on the writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "control/frames/frame_border.h"

namespace vlk {
namespace {

// Puts 12 into lengths and other fields alike, so that a test can see which of them the change of
// unit multiplies.
CFrameBorder Sample(uint8_t fineUnit) {
    CFrameBorder border;
    for (size_t i = 0; i < border.values.size(); ++i) border.values[i] = 12;
    border.backgroundPresent = 1;
    border.value66 = 12;
    border.sides69 = 0x0A;
    border.fineUnit = fineUnit;
    border.value72 = 3;
    border.value76 = 12;
    border.value80 = -1;
    return border;
}

TEST(FrameBorder, FineUnitFlagZeroScalesOnlyTheLengths) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(0), body);
    ASSERT_EQ(body.size(), CFrameBorder::kChunkSize);
    CFrameBorder read;
    ASSERT_TRUE(ReadFrameBorder(body, read));
    // The lengths go from 12 to 120, while values 5 and 6 are not lengths and stay.
    for (size_t i = 0; i < read.values.size(); ++i) EXPECT_EQ(read.values[i], (i == 5 || i == 6) ? 12 : 120) << i;
    // The flag comes back set, so another trip does not multiply the lengths again.
    EXPECT_EQ(read.fineUnit, 1);
    EXPECT_EQ(read.value66, 12);
    EXPECT_EQ(read.value76, 12);
    EXPECT_EQ(read.sides69, 0x0A);
    EXPECT_EQ(read.value80, -1);
}

TEST(FrameBorder, FineUnitBodiesRoundTripAndHugeOldValuesStayInRange) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(1), body);
    CFrameBorder read;
    ASSERT_TRUE(ReadFrameBorder(body, read));
    std::vector<uint8_t> again;
    WriteFrameBorder(read, again);
    EXPECT_EQ(again, body);

    CFrameBorder old = Sample(0);
    // Ten times these limits does not fit into 32 bits, so the scaling has to stop at the limit
    // instead of wrapping round.
    old.values[0] = std::numeric_limits<int32_t>::max();
    old.values[1] = std::numeric_limits<int32_t>::min();
    body.clear();
    WriteFrameBorder(old, body);
    ASSERT_TRUE(ReadFrameBorder(body, read));
    EXPECT_EQ(read.values[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(read.values[1], std::numeric_limits<int32_t>::min());
}

// Writes the low width bytes of value, high byte first: 116 in two bytes is 00 74. The body must
// already reach offset + width.
void PutBig(std::vector<uint8_t>& body, size_t offset, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) body[offset + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// A stored border laid out by hand: each value is 100 + its decoration element, at the chunk
// offset that element is stored at.
std::vector<uint8_t> StoredBorder() {
    std::vector<uint8_t> body(CFrameBorder::kChunkSize, 0);
    // The stored order is not the element order: offset 0 holds element 4, so 104, and element 0
    // comes at offset 44.
    const std::array<int, 15> valueElements = {4, 10, 5, 12, 11, 13, 14, 8, 6, 7, 9, 0, 1, 2, 3};
    for (size_t i = 0; i < valueElements.size(); ++i) PutBig(body, 4 * i, 100 + valueElements[i], 4);
    PutBig(body, 60, 1, 2);  // background present
    PutBig(body, 62, 2, 2);
    PutBig(body, 64, 3, 2);
    PutBig(body, 66, 116, 2);
    body[68] = 117;
    // The first side takes the highest of the four bits, so 1, 0, 1, 0 is binary 1010.
    body[69] = 0x0A;  // elements 18-21: 1, 0, 1, 0
    body[70] = 1;     // fine unit
    body[71] = 122;
    PutBig(body, 72, 115, 2);
    body[74] = 0x05;  // elements 23-26: 0, 1, 0, 1
    body[75] = 127;
    PutBig(body, 76, 128, 4);
    PutBig(body, 80, static_cast<uint32_t>(-129), 4);
    return body;
}

TEST(FrameBorder, StoredBodyGivesEachDecorationElementAndWritesBackTheSameBytes) {
    const std::vector<uint8_t> body = StoredBorder();
    CFrameBorder border;
    ASSERT_TRUE(ReadFrameBorder(body, border));
    EXPECT_EQ(border.backgroundPresent, 1);
    EXPECT_EQ(border.word2, 2);
    EXPECT_EQ(border.word3, 3);

    const CFrameBorder::Elements elements = GetBorderElements(border);
    const std::array<int, 8> sides = {1, 0, 1, 0, 0, 1, 0, 1};
    for (size_t e = 0; e < elements.size(); ++e) {
        int32_t expected = static_cast<int32_t>(100 + e);
        if (e >= 18 && e <= 21) expected = sides[e - 18];
        // Subtracting 19 steps over element 22, which is a byte of its own between the two groups
        // of sides.
        if (e >= 23 && e <= 26) expected = sides[e - 19];
        if (e == 29) expected = -129;
        EXPECT_EQ(elements[e], expected) << "element " << e;
    }

    // These four fields are not among the elements, so they are set by hand; without them bytes 60
    // to 65 and 70 would differ.
    CFrameBorder copy;
    copy.backgroundPresent = 1;
    copy.word2 = 2;
    copy.word3 = 3;
    copy.fineUnit = 1;
    SetBorderElements(copy, elements);
    std::vector<uint8_t> written;
    WriteFrameBorder(copy, written);
    EXPECT_EQ(written, body);
}

TEST(FrameBorder, SideElementsArePackedFromTheirLowBytes) {
    CFrameBorder::Elements elements{};
    elements[18] = 1;
    elements[21] = 1;
    elements[23] = 0x101;  // only the low byte counts: 1
    elements[24] = 3;      // not a bit: it spills into the next one, kept to the byte
    CFrameBorder border;
    SetBorderElements(border, elements);
    EXPECT_EQ(border.sides69, 0x09);
    // Element 23 gives 1 shifted by three, 0x08, and element 24 gives 3 shifted by two, 0x0C;
    // together they make 0x0C.
    EXPECT_EQ(border.sides74, 0x08 | 0x0C);
}

TEST(FrameBorder, BodiesOfAnotherSizeAreNotRead) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(0), body);
    for (const size_t size : {size_t{0}, size_t{83}, size_t{85}}) {
        body.resize(size);
        // Starts with 12 in its values to show that a refused body changes nothing.
        CFrameBorder border = Sample(1);
        EXPECT_FALSE(ReadFrameBorder(body, border)) << size;
        EXPECT_EQ(border.values[0], 12) << size;
    }
}

}  // namespace
}  // namespace vlk
