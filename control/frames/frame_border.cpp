/*
 * Converts a frame border between its chunk bytes, its struct and a flat array of 30 elements.
 * Reading brings lengths stored in the coarse unit to the fine one, so later steps work on fine
 * units, and writing stores the struct as it stands. The element functions reorder the fifteen
 * leading values through one table and spread each packed side byte over four elements.
 */
#include "control/frames/frame_border.h"

#include <algorithm>
#include <limits>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr int32_t kFineUnitFactor = 10;

// The two 32-bit values among the first fifteen that are not lengths.
bool IsLength(size_t index) {
    return index != 5 && index != 6;
}

// The element of each of the fifteen 32-bit values, in the chunk's order.
constexpr std::array<size_t, 15> kValueElement = {4, 10, 5, 12, 11, 13, 14, 8, 6, 7, 9, 0, 1, 2, 3};
constexpr size_t kValue72Element = 15;
constexpr size_t kValue66Element = 16;
constexpr size_t kByte68Element = 17;
constexpr size_t kSides69First = 18;
constexpr size_t kByte71Element = 22;
constexpr size_t kSides74First = 23;
constexpr size_t kByte75Element = 27;
constexpr size_t kValue76Element = 28;
constexpr size_t kValue80Element = 29;
constexpr size_t kSideCount = 4;

// The highest of the low four bits comes first, so 10 (binary 1010) unpacks to 1, 0, 1, 0. The
// upper four bits are ignored.
void UnpackSides(uint8_t sides, CFrameBorder::Elements& elements, size_t first) {
    for (size_t i = 0; i < kSideCount; ++i) elements[first + i] = (sides >> (kSideCount - 1 - i)) & 1;
}

uint8_t PackSides(const CFrameBorder::Elements& elements, size_t first) {
    uint32_t sides = 0;
    // Elements must be 0 or 1, as a larger value would spill into the bits of neighbouring sides.
    for (size_t i = 0; i < kSideCount; ++i) sides |= (static_cast<uint32_t>(elements[first + i]) & 0xFF) << (kSideCount - 1 - i);
    return static_cast<uint8_t>(sides);
}

int32_t ToFineUnit(int32_t value) {
    // Multiplying in 64 bits lets the clamp see the true product: 25 becomes 250, while 300000000
    // ends at 2147483647 instead of overflowing.
    const int64_t scaled = int64_t{value} * kFineUnitFactor;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ReadFrameBorder(std::span<const uint8_t> body, CFrameBorder& border) {
    if (body.size() != CFrameBorder::kChunkSize) return false;
    plat::BigEndianReader in(body);
    // Filled aside and copied over at the end, so border keeps its old contents when the body is
    // refused.
    CFrameBorder read;
    for (int32_t& value : read.values) value = in.I32();
    read.backgroundPresent = in.U16();
    read.word2 = in.U16();
    read.word3 = in.U16();
    read.value66 = in.U16();
    read.byte68 = in.U8();
    read.sides69 = in.U8();
    read.fineUnit = in.U8();
    read.byte71 = in.U8();
    read.value72 = in.U16();
    read.sides74 = in.U8();
    read.byte75 = in.U8();
    read.value76 = in.I32();
    read.value80 = in.I32();
    if (!in.Ok()) return false;
    // Setting the flag to 1 along with the scaling keeps the lengths from being multiplied again
    // when the border is written and read back.
    if (read.fineUnit == 0) {
        for (size_t i = 0; i < read.values.size(); ++i) {
            if (IsLength(i)) read.values[i] = ToFineUnit(read.values[i]);
        }
        read.fineUnit = 1;
    }
    border = read;
    return true;
}

CFrameBorder::Elements GetBorderElements(const CFrameBorder& border) {
    CFrameBorder::Elements elements{};
    for (size_t i = 0; i < kValueElement.size(); ++i) elements[kValueElement[i]] = border.values[i];
    elements[kValue72Element] = border.value72;
    elements[kValue66Element] = border.value66;
    elements[kByte68Element] = border.byte68;
    UnpackSides(border.sides69, elements, kSides69First);
    elements[kByte71Element] = border.byte71;
    UnpackSides(border.sides74, elements, kSides74First);
    elements[kByte75Element] = border.byte75;
    elements[kValue76Element] = border.value76;
    elements[kValue80Element] = border.value80;
    return elements;
}

// The reverse of GetBorderElements through the same table. The background word, word2, word3 and
// fineUnit have no element and keep what border held, so the elements must use the border's own
// unit; the 16-bit and 8-bit fields keep only the low bits of theirs.
void SetBorderElements(CFrameBorder& border, const CFrameBorder::Elements& elements) {
    for (size_t i = 0; i < kValueElement.size(); ++i) border.values[i] = elements[kValueElement[i]];
    border.value72 = static_cast<uint16_t>(elements[kValue72Element]);
    border.value66 = static_cast<uint16_t>(elements[kValue66Element]);
    border.byte68 = static_cast<uint8_t>(elements[kByte68Element]);
    border.sides69 = PackSides(elements, kSides69First);
    border.byte71 = static_cast<uint8_t>(elements[kByte71Element]);
    border.sides74 = PackSides(elements, kSides74First);
    border.byte75 = static_cast<uint8_t>(elements[kByte75Element]);
    border.value76 = elements[kValue76Element];
    border.value80 = elements[kValue80Element];
}

// Must follow the field order of ReadFrameBorder; the fields add up to 84 bytes. Lengths aren't
// scaled back, so a coarse 20 that was read as 200 is written as 200 with fineUnit 1.
void WriteFrameBorder(const CFrameBorder& border, std::vector<uint8_t>& out) {
    plat::BigEndianAppender body(out);
    for (const int32_t value : border.values) body.Append(value);
    body.Append(border.backgroundPresent);
    body.Append(border.word2);
    body.Append(border.word3);
    body.Append(border.value66);
    body.Append(border.byte68);
    body.Append(border.sides69);
    body.Append(border.fineUnit);
    body.Append(border.byte71);
    body.Append(border.value72);
    body.Append(border.sides74);
    body.Append(border.byte75);
    body.Append(border.value76);
    body.Append(border.value80);
}

}  // namespace vlk
