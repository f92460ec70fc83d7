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

int32_t ToFineUnit(int32_t value) {
    const int64_t scaled = int64_t{value} * kFineUnitFactor;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ReadFrameBorder(std::span<const uint8_t> body, CFrameBorder& border) {
    if (body.size() != CFrameBorder::kChunkSize) return false;
    plat::BigEndianReader in(body);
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
    if (read.fineUnit == 0) {
        for (size_t i = 0; i < read.values.size(); ++i) {
            if (IsLength(i)) read.values[i] = ToFineUnit(read.values[i]);
        }
        read.fineUnit = 1;
    }
    border = read;
    return true;
}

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
