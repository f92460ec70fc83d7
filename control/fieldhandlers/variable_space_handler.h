#pragma once
// The handler of variable spaces (kind 9): an empty gap of a set width in the text, kept in the
// field's width word either in tenths of the character pitch or in absolute layout units (bit
// 0x10 of the field's attribute value tells which).

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

struct CEditReferPoint;

// What IEdit's InsertVariableSpace hands the handler.
struct CVariableSpaceArgs {
    uint16_t kind = 0;
    uint32_t lineColor = 0;
    uint16_t position = 0;
    // Tenths of the pitch when unit is kPitchUnit, else absolute layout units.
    int32_t width = 0;
    int16_t unit = 0;
};

// The variable space at the caret as its object shows it.
struct CVariableSpaceSettings {
    static constexpr int32_t kRelative = 1;  // the width in tenths of the pitch
    static constexpr int32_t kAbsolute = 2;  // the width in absolute layout units
    int16_t kind = 0;
    uint32_t color = 0;
    int16_t position = 0;
    int32_t width = 0;
    int32_t widthMode = kRelative;
};

class CVariableSpaceHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 9;
    static constexpr uint32_t kPitchWidthValue = 0x90000F;
    static constexpr uint32_t kAbsoluteWidthValue = 0x90001F;
    static constexpr int16_t kPitchUnit = 1;
    // The refusal for a place inside a field other than the start of its result.
    static constexpr int32_t kInsideFieldCode = 0x010111C6;
    // The refusals for a reference point in another text than the place, and on its line.
    static constexpr int32_t kPointInOtherTextCode = 0x010111FB;
    static constexpr int32_t kPointOnSameLineCode = 0x010111FA;

    // The width IEdit passes for its Width argument (× 10 for the pitch unit, else × 100),
    // truncated toward zero and kept within 32 bits; 0 for a value that is not a number.
    static int32_t RecordWidth(double width, int16_t unit);
    // IEdit's arguments (kind, lineColor, Position, Width, Unit) as the handler takes them.
    static CVariableSpaceArgs ReadArgs(const kelto::CMacroArgs& args);

    // At the position, which the handler copies.
    CVariableSpaceHandler(CEditPublic& edit, const CTextPos& position);

    // Whether a variable space may go at the position: 0, else the refusal code.
    int32_t Check() override;
    // Whether a variable space may span from the position to the reference point marked for it
    // (IEdit PointForVariableSpace): -1 without such a point; kPointInOtherTextCode,
    // kPointOnSameLineCode; else Check at the one of the two that lies first along the line.
    int32_t CheckToReferPoint();
    // A variable space of the arguments' width at the position, with the caret's input
    // attributes; the caret goes behind it. While the document's reference point was marked for
    // a variable space (IEdit PointForVariableSpace) on another line, the space instead spans
    // the distance along the line between the two places, in absolute units, and goes in at the
    // one that lies first along the line (the caret moved there). 1 on success; 0 when the check
    // refuses (its code then in GetRefusal), the width is 0 or negative, the point stands on the
    // position's line, or the text cannot take it.
    [[nodiscard]] int32_t Insert(const CVariableSpaceArgs& args);
    // A variable space of the arguments' width at the position, whatever reference point is
    // marked (a gap that text the control writes needs); otherwise as Insert.
    [[nodiscard]] int32_t InsertOfWidth(const CVariableSpaceArgs& args);
    int32_t GetRefusal() const { return refusal_; }

    // The width word of the variable space at the position; -1 when there is none.
    int32_t GetWidthAt(const CTextPos& position) override;
    // The widths of the variable space the position stands for (ReadWidthSetting): its start, or
    // -1 with both widths -1 when there is none.
    [[nodiscard]] int32_t GetWidth(const CTextPos& position, CRectWidths& widths);
    // The variable space at the handler's position takes a rectangle unit's widths
    // (WriteWidthSetting; an absolute width above the width word's reach becomes 0xFFFF). 1, or
    // 0 when there is none.
    [[nodiscard]] int32_t ApplyRectWidth(const CRectWidths& widths);

    // Bits of SetInfoAtCaret's mask: the width as it is kept (its unit unchanged), or in tenths
    // of the pitch, or in absolute units.
    static constexpr uint32_t kSetKind = 1u << 0;
    static constexpr uint32_t kSetColor = 1u << 1;
    static constexpr uint32_t kSetPosition = 1u << 2;
    static constexpr uint32_t kSetWidth = 1u << 3;
    static constexpr uint32_t kSetRelativeWidth = 1u << 5;
    static constexpr uint32_t kSetAbsoluteWidth = 1u << 6;
    // The nearest variable space among the fields the caret stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfoAtCaret(CVariableSpaceSettings& out);
    // Writes the members of the mask into that variable space; its paragraph is laid out
    // again. 1 when anything was written; 0 with nothing changed when there is none or a width
    // does not fit the width word (0 to 0xFFFF).
    [[nodiscard]] int32_t SetInfoAtCaret(const CVariableSpaceSettings& settings, uint32_t mask);

private:
    // The signed distance along the line from the position to the point, kept in distance;
    // false when the point is not in the position's text (refusal_ kPointInOtherTextCode) or on
    // its line, or a line cannot be had.
    [[nodiscard]] bool DistanceToPoint(const CTextPos& point, int64_t& distance);
    // Sizes the arguments to the reference point and moves the position to the place that lies
    // first along the line; false when nothing is to go in.
    [[nodiscard]] bool SizeToReferPoint(const CEditReferPoint& point, CVariableSpaceArgs& args);

    CTextPos position_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
