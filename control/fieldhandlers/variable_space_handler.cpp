// Variable spaces: inserted at a position with the caret's input attributes; the width goes into
// the field's width word, the kind, position and line colour into its data.

#include "control/fieldhandlers/variable_space_handler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The text of the field's key-0 parameter: one unit that lays out as the gap.
constexpr char16_t kVariableSpaceMark = u'\u0005';
constexpr int32_t kVariableSpaceDataUnits = 5;
// The width word holds 16 bits.
constexpr int32_t kMaxWidthWord = 0xFFFF;

}  // namespace

int32_t CVariableSpaceHandler::RecordWidth(double width, int16_t unit) {
    const double scaled = width * (unit == kPitchUnit ? 10.0 : 100.0);
    if (std::isnan(scaled)) return 0;
    constexpr double kLow = static_cast<double>(INT32_MIN);
    constexpr double kHigh = static_cast<double>(INT32_MAX);
    return static_cast<int32_t>(std::trunc(std::clamp(scaled, kLow, kHigh)));
}

CVariableSpaceArgs CVariableSpaceHandler::ReadArgs(const kelto::CMacroArgs& args) {
    CVariableSpaceArgs read;
    read.kind = static_cast<uint16_t>(args.GetItem(0)->ToShort());
    read.lineColor = static_cast<uint32_t>(args.GetItem(1)->ToLong());
    read.position = static_cast<uint16_t>(args.GetItem(2)->ToShort());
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

int32_t CVariableSpaceHandler::Insert(const CVariableSpaceArgs& args) {
    if (!ReachAndCheck(position_, refusal_)) return 0;
    if (args.width <= 0) return 0;
    const bool pitchWidth = args.unit == kPitchUnit;
    const auto word = static_cast<uint16_t>(std::min(args.width, kMaxWidthWord));
    const char16_t data[kVariableSpaceDataUnits] = {
        args.kind, args.position, 0, static_cast<char16_t>(args.lineColor & 0xFFFFu),
        static_cast<char16_t>(args.lineColor >> 16)};
    try {
        CEditPublic& edit = *GetEdit();
        std::vector<CTextAttrRecord> records;
        if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records)) return 0;
        CParaCursor& cursor = *GetCursor();
        if (SeekTo(position_) == 0) return 0;
        const int32_t inserted = cursor.InsertField(
            position_.CharIndex, kFieldKind, word, pitchWidth ? kPitchWidthValue : kAbsoluteWidthValue, data,
            kVariableSpaceDataUnits, 0, CTextFieldAccess::kVisibleParam, 1, &kVariableSpaceMark, records.data(), true);
        if (inserted <= 0) return 0;
        RedrawFrom(cursor, position_.CharIndex, 1);
        ReplaceCaret(edit);
        CEditCaret& caret = edit.GetCaret();
        if (caret.GetPosition().TextId == position_.TextId && caret.GetCharIndex() == position_.CharIndex) {
            static_cast<void>(caret.MoveToCharIndexQuiet(position_.CharIndex + inserted));
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CVariableSpaceHandler::GetWidthAt(const CTextPos& position) {
    if (Reach(position) == 0) return -1;
    const int32_t start = FieldOfKindAround(*GetCursor(), position.CharIndex, kFieldKind);
    return start < 0 ? -1 : FieldsOf(*GetCursor())->GetFieldWord(start);
}

}  // namespace vlk
