// Variable spaces: inserted at a position with the caret's input attributes; the width goes into
// the field's width word, the kind, position and line colour into its data.

#include "control/fieldhandlers/variable_space_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_refer_point.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The text of the field's key-0 parameter: one unit that lays out as the gap.
constexpr char16_t kVariableSpaceMark = u'\u0005';
// The kind, the position, a unit left 0 and the two 16-bit halves of the line colour, in the order
// InsertOfWidth lays them out.
constexpr int32_t kVariableSpaceDataUnits = 5;
// The width word holds 16 bits.
// Any unit but the pitch unit is absolute.
constexpr int16_t kAbsoluteUnit = 2;

// Where the position's item starts along its line; false when its line cannot be had.
bool LineAxisOffset(CParaCursor& cursor, const CTextPos& position, int32_t& offset) {
    CALayoutPoint origin;
    // Each step works on the place the one before has set: the text, then the line, then the item
    // in it. SeekPara has to answer with the very line asked for; another answer counts as
    // failure.
    if (cursor.SelectText(position.TextId) == 0 || cursor.SeekPara(position.Line) != position.Line ||
        cursor.GetLineOrigin(position.Item, origin, false) == 0) {
        return false;
    }
    offset = origin.X;
    return true;
}

}  // namespace

// The factor follows the unit: a width of 2.5 gives 25 with the pitch unit and 250 with another
// one.
int32_t CVariableSpaceHandler::RecordWidth(double width, int16_t unit) {
    const double scaled = width * (unit == kPitchUnit ? 10.0 : 100.0);
    // std::clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(scaled)) return 0;
    constexpr double kLow = static_cast<double>(INT32_MIN);
    constexpr double kHigh = static_cast<double>(INT32_MAX);
    // The clamp has to come before the cast, since converting a double outside the int32_t range
    // is undefined.
    return static_cast<int32_t>(std::trunc(std::clamp(scaled, kLow, kHigh)));
}

CVariableSpaceArgs CVariableSpaceHandler::ReadArgs(const kelto::CMacroArgs& args) {
    CVariableSpaceArgs read;
    read.kind = static_cast<uint16_t>(args.GetItem(0)->ToShort());
    read.lineColor = static_cast<uint32_t>(args.GetItem(1)->ToLong());
    read.position = static_cast<uint16_t>(args.GetItem(2)->ToShort());
    // Read ahead of the width, though it stands behind it among the arguments, because RecordWidth
    // scales by the unit.
    read.unit = args.GetItem(4)->ToShort();
    read.width = RecordWidth(args.GetItem(3)->ToDouble(), read.unit);
    return read;
}

CVariableSpaceHandler::CVariableSpaceHandler(CEditPublic& edit, const CTextPos& position)
    : CFieldHandler(&edit), position_(position) {}

int32_t CVariableSpaceHandler::Check() {
    // Inside a field a gap may only open its result.
    if (OffsetInResult(position_) != 0) return kInsideFieldCode;
    return CheckInsertAt(position_);
}

// Offsets 3000 for the point and 1200 for the position give 1800; the other way round gives -1800,
// which the callers take to mean that the point lies first.
bool CVariableSpaceHandler::DistanceToPoint(const CTextPos& point, int64_t& distance) {
    if (point.TextId != position_.TextId) {
        refusal_ = kPointInOtherTextCode;
        return false;
    }
    // A line counts as the same only when the page agrees too. refusal_ is left alone here;
    // CheckToReferPoint makes this test itself to answer with a code.
    if (point.Line == position_.Line && point.Page == position_.Page) return false;
    CParaCursor cursor(GetEdit()->GetLayoutState());
    int32_t pointOffset = 0;
    int32_t placeOffset = 0;
    if (!LineAxisOffset(cursor, point, pointOffset) || !LineAxisOffset(cursor, position_, placeOffset)) return false;
    // Widened before subtracting, as the difference of two int32_t values can overflow.
    distance = int64_t{pointOffset} - placeOffset;
    return true;
}

bool CVariableSpaceHandler::SizeToReferPoint(const CEditReferPoint& point, CVariableSpaceArgs& args) {
    CEditPublic& edit = *GetEdit();
    const CTextPos reached = CurrentReferPosition(edit, point);
    int64_t distance = 0;
    if (!DistanceToPoint(reached, distance)) return false;
    if (distance < 0) {
        // The point lies first: the space goes in there.
        position_ = reached;
        // InsertOfWidth takes the input attributes from the caret and moves it behind the space
        // only when it stands at position_, so the caret has to follow the position.
        static_cast<void>(edit.GetCaret().MoveToCharIndexQuiet(reached.CharIndex));
    }
    // Two places at the same offset give 0, which InsertOfWidth turns down.
    args.width = static_cast<int32_t>(std::min<int64_t>(distance < 0 ? -distance : distance, INT32_MAX));
    args.unit = kAbsoluteUnit;
    return true;
}

// Inserts nothing and leaves the caret alone, but position_ moves to the point when that lies
// first, so later calls on this handler start from there.
int32_t CVariableSpaceHandler::CheckToReferPoint() {
    const std::shared_ptr<CEditReferPoint>& point = GetEdit()->GetReferPoint();
    if (point == nullptr || point->type != CEditReferPoint::kVariableSpace) return -1;
    const CTextPos reached = CurrentReferPosition(*GetEdit(), *point);
    if (reached.TextId != position_.TextId) return kPointInOtherTextCode;
    // Tested ahead of DistanceToPoint, whose false does not tell the same line from a line that
    // cannot be had.
    if (reached.Line == position_.Line && reached.Page == position_.Page) return kPointOnSameLineCode;
    // (where a line cannot be had, the position's own check answers)
    if (int64_t distance = 0; DistanceToPoint(reached, distance) && distance < 0) position_ = reached;
    return Check();
}

int32_t CVariableSpaceHandler::Insert(const CVariableSpaceArgs& given) {
    CVariableSpaceArgs args = given;
    // Cleared so that GetRefusal does not report an earlier call's code when this one fails
    // without a code.
    refusal_ = 0;
    if (const std::shared_ptr<CEditReferPoint>& point = GetEdit()->GetReferPoint();
        point != nullptr && point->type == CEditReferPoint::kVariableSpace) {
        // (a copy: the point may be let go while the space goes in)
        const CEditReferPoint marked = *point;
        if (!SizeToReferPoint(marked, args)) return 0;
    }
    return InsertOfWidth(args);
}

int32_t CVariableSpaceHandler::InsertOfWidth(const CVariableSpaceArgs& args) {
    if (!ReachAndCheck(position_, refusal_)) return 0;
    // Comes after the check, so a refused place leaves its code even when the width is 0.
    if (args.width <= 0) return 0;
    const bool pitchWidth = args.unit == kPitchUnit;
    // Without the limit the cast would wrap: 70000 would become 4464 instead of 65535.
    const auto word = static_cast<uint16_t>(std::min(args.width, kMaxWidthWord));
    const char16_t data[kVariableSpaceDataUnits] = {
        args.kind, args.position, 0, plat::LowHalf(args.lineColor), plat::HighHalf(args.lineColor)};
    try {
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        CParaCursor& cursor = *GetCursor();
        if (SeekTo(position_) == 0) return 0;
        // The word carries no unit of its own; the attribute value does, the two constants
        // differing only in bit 0x10.
        const int32_t inserted = cursor.InsertField(
            position_.CharIndex, kFieldKind, word, pitchWidth ? kPitchWidthValue : kAbsoluteWidthValue, data,
            kVariableSpaceDataUnits, 0, CTextFieldAccess::kVisibleParam, 1, &kVariableSpaceMark, records.data(), true);
        if (inserted <= 0) return 0;
        RedrawFrom(cursor, position_.CharIndex, 1);
        ReplaceCaret(edit);
        CEditCaret& caret = edit.GetCaret();
        // Only a caret at the insertion place moves on, and by the count InsertField returned, so
        // that it lands behind the whole field. A caret elsewhere stays there.
        if (caret.GetPosition().TextId == position_.TextId && caret.GetCharIndex() == position_.CharIndex) {
            static_cast<void>(caret.MoveToCharIndexQuiet(position_.CharIndex + inserted));
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

bool IsVariableSpace(uint16_t kind) { return kind == CVariableSpaceHandler::kFieldKind; }

}  // namespace

int32_t CVariableSpaceHandler::GetWidth(const CTextPos& position, CRectWidths& widths) {
    return ReadWidthSetting(position, IsVariableSpace, widths);
}

int32_t CVariableSpaceHandler::ApplyRectWidth(const CRectWidths& widths) {
    // Only the absolute width is cut here; the pitch width goes on as given.
    const CRectWidths capped{widths.pitch, std::min(widths.absolute, kMaxWidthWord)};
    return WriteWidthSetting(position_, IsVariableSpace, capped, kMaxWidthWord);
}

// The -1 cannot be mistaken for a width, as the width word holds 0 to 65535.
int32_t CVariableSpaceHandler::GetWidthAt(const CTextPos& position) {
    if (Reach(position) == 0) return -1;
    const int32_t start = FieldOfKindAround(*GetCursor(), position.CharIndex, kFieldKind);
    return start < 0 ? -1 : FieldsOf(*GetCursor())->GetFieldWord(start);
}

}  // namespace vlk
