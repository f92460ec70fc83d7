// The common record of every frame in the "Frame" stream: saved order, layer and the property
// block in the current or the older layout.
#include <cstdint>
#include <span>

#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame.h"

namespace vlk {

namespace {

// Units of a stored name: at most 32 and a terminating 0.
constexpr size_t kStoredNameUnits = kFrameNameUnits + 1;

// HOffset as stored: a figure's less the shift. Wrapping arithmetic, so that the read adds back
// exactly what was taken.
int32_t ShiftedOffset(int32_t offset, uint16_t kind, int32_t shift, int32_t sign) {
    if (kind != CDocFrame::kFigure) return offset;
    return static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(sign * int64_t{shift}));
}

}  // namespace

void CDocFrame::WriteCommonRecord(CChunkBuffer& buffer, bool currentFormat, int32_t figureShift) const {
    const CFrameProperties& props = props_;
    buffer.AppendU32(static_cast<uint32_t>(savedOrder_));
    buffer.AppendU16(static_cast<uint16_t>(layer_));
    for (const int16_t value : {props.Type, props.PageFrameBasePosition, props.CharFrameBasePosition, props.HAlign,
                                props.VAlign}) {
        buffer.AppendU16(static_cast<uint16_t>(value));
    }
    buffer.AppendI32(ShiftedOffset(props.HOffset, GetKind(), figureShift, -1));
    for (const int32_t value : {props.VOffset, props.Width, props.Height, props.TextMargin}) buffer.AppendI32(value);
    buffer.AppendU16(static_cast<uint16_t>(props.TextAlign));
    buffer.AppendU16(static_cast<uint16_t>(props.TextAlignAsDecoration));
    if (currentFormat) {
        buffer.AppendU16(props.Print == 0 ? 1 : 0);
        buffer.AppendU32(props.RecordFlags);
        buffer.AppendU32(static_cast<uint32_t>(props.Reserved4));
    } else {
        buffer.AppendU16(static_cast<uint16_t>(props.Reserved2));
        buffer.AppendUnits(std::span<const char16_t>(props.Name, kStoredNameUnits));
    }
}

bool CDocFrame::ReadCommonRecord(CChunkBuffer& buffer, bool currentFormat, int32_t figureShift) {
    CFrameProperties props = props_;
    const auto savedOrder = static_cast<int32_t>(buffer.TakeU32());
    const auto layer = static_cast<int16_t>(buffer.TakeU16());
    for (int16_t* field : {&props.Type, &props.PageFrameBasePosition, &props.CharFrameBasePosition, &props.HAlign,
                           &props.VAlign}) {
        *field = static_cast<int16_t>(buffer.TakeU16());
    }
    props.HOffset = ShiftedOffset(buffer.TakeI32(), GetKind(), figureShift, 1);
    for (int32_t* field : {&props.VOffset, &props.Width, &props.Height, &props.TextMargin}) *field = buffer.TakeI32();
    props.TextAlign = static_cast<int16_t>(buffer.TakeU16());
    props.TextAlignAsDecoration = static_cast<int16_t>(buffer.TakeU16());
    if (currentFormat) {
        props.Print = buffer.TakeU16() == 0 ? 1 : 0;
        props.RecordFlags = buffer.TakeU32();
        props.Reserved4 = static_cast<int32_t>(buffer.TakeU32());
    } else {
        props.Reserved2 = static_cast<int16_t>(buffer.TakeU16());
        char16_t name[kStoredNameUnits] = {};
        if (buffer.TakeUnits(name)) {
            // The stored units need not end in 0: at most 32 are taken.
            name[kFrameNameUnits] = 0;
            CopyFrameName(props.Name, name);
        }
    }
    if (!buffer.Ok()) return false;
    props_ = props;
    zOrder_ = savedOrder;
    layer_ = layer;
    return true;
}

}  // namespace vlk
