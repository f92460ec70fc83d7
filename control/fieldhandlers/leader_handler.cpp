// Leaders: inserted at a position with their kind, position and line colour as data; a leader
// that repeats a character of the text keeps that character too.

#include "control/fieldhandlers/leader_handler.h"

#include <new>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The text of the field's key-0 parameter: one unit that lays out as the fill.
constexpr char16_t kLeaderMark = u'\u0003';
constexpr char16_t kFirstPrintableUnit = u' ';

bool IsStyledKind(uint16_t kind) {
    return kind >= CLeaderHandler::kFirstStyledKind && kind <= CLeaderHandler::kLastStyledKind;
}

}  // namespace

CLeaderArgs CLeaderHandler::ReadArgs(const kelto::CMacroArgs& args) {
    CLeaderArgs read;
    read.kind = static_cast<uint16_t>(args.GetItem(0)->ToShort());
    read.lineColor = static_cast<uint32_t>(args.GetItem(1)->ToLong());
    read.position = static_cast<uint16_t>(args.GetItem(2)->ToShort());
    return read;
}

CLeaderHandler::CLeaderHandler(CEditPublic& edit, const CTextPos& position)
    : CFieldHandler(&edit), position_(position) {}

int32_t CLeaderHandler::Check() {
    // Inside a field a leader may only open its result.
    if (OffsetInResult(position_) != 0) return kInsideFieldCode;
    return CheckInsertAt(position_);
}

char16_t CLeaderHandler::CharacterAt(int32_t index) {
    CTextAccessor* text = GetCursor()->GetTextAccessor();
    // The last element is the text's end mark, which repeats nothing.
    if (text == nullptr || index < 0 || index >= text->GetLength() - 1) return kFirstPrintableUnit;
    const char16_t unit = text->GetChar(index);
    return unit > kFirstPrintableUnit ? unit : kFirstPrintableUnit;
}

int32_t CLeaderHandler::Insert(const CLeaderArgs& args) {
    if (!ReachAndCheck(position_, refusal_)) return 0;
    try {
        CEditPublic& edit = *GetEdit();
        // A character leader keeps the default record; the others take the input style's.
        CTextAttrRecord record = CTextAttrRecord::Blank();
        const CTextAttrRecord* applied = nullptr;
        if (args.kind != kCharacterKind) {
            std::vector<CTextAttrRecord> records;
            if (!edit.GetEditCursor().MakeInputRecords(edit.GetCaret(), 1, records) || records.empty()) return 0;
            record = records.front();
            if (IsStyledKind(args.kind)) {
                // The fill takes its size and shape from the line, not from the input style.
                record.StyleFormatId = 0xFFFF;
                record.CharSize = 0;
                record.CharHRatio = 0;
                record.CharVRatio = 0;
            }
            applied = &record;
        }
        return InsertAsTyped(position_, [&](CParaCursor& cursor) {
            const char16_t repeated = args.kind == kCharacterKind ? CharacterAt(position_.CharIndex) : u'\0';
            const char16_t data[kDataUnits] = {args.kind,
                                               args.position,
                                               0,
                                               plat::LowHalf(args.lineColor),
                                               plat::HighHalf(args.lineColor),
                                               repeated};
            return cursor.InsertField(position_.CharIndex, kFieldKind, 0, kFieldValue, data, kDataUnits, 0,
                                      CTextFieldAccess::kVisibleParam, 1, &kLeaderMark, applied, true);
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
