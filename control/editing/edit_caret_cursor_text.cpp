// ICursor: what stands at the caret (its character and the character's class) and where the
// caret stands in interface coordinates.

#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Field kinds that end a line and give the line's class.
constexpr uint16_t kLeaderField = 21;
constexpr uint16_t kVariableSpaceField = 9;

// Classes of GetCharacterType.
constexpr int32_t kTypeNone = 0;
constexpr int32_t kTypeTab = 9;
constexpr int32_t kTypeControl = 10;
constexpr int32_t kTypeFormFeed = 12;
constexpr int32_t kTypeSpace = 20;
constexpr int32_t kTypeCharacter = 21;
constexpr int32_t kTypeAfterVariableSpace = 22;
constexpr int32_t kTypeAfterLeader = 23;
constexpr int32_t kTypeFlaggedLine = 30;

// Code-unit classes of ClassifyCode.
constexpr int32_t kClassOrdinary = 0;
constexpr int32_t kClassControl = 1;
constexpr int32_t kClassTab = 2;

constexpr char16_t kFormFeed = 0x000C;

// Codes of GetText (JumpText takes the same codes).
constexpr int32_t kTextBody = 1;
constexpr int32_t kTextFootnote = 20;
constexpr int32_t kTextUnresolvedBox = 30;

// GetPosition's Position 2: the point in page coordinates.
constexpr int32_t kPagePosition = 2;

}  // namespace

// Classifies from the line down to the character: a flagged line first, then an invalid one, then
// the field that ends the line, and only then the code unit at the caret. The order matters, since
// an earlier answer hides the later ones. position_.Item serves as the index of the line within
// the sought paragraph.
int32_t CEditCaret::GetCharacterType() {
    if (!SeekCaretPara()) return kTypeNone;
    CParaCursor& cursor = GetCursor();
    const int32_t item = position_.Item;
    if (cursor.IsLineFlagged400(item) != 0) return kTypeFlaggedLine;
    if (cursor.IsLineValid(item) == 0) return kTypeNone;
    const int32_t elements = cursor.GetLineItemCount(item);
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
    if (elements > 0 && fields != nullptr) {
        const int32_t last = cursor.GetPosInLine(item, elements - 1, false);
        // 0xFFFF stands for a last element without a position; it matches neither field kind, so
        // the check falls through to the character.
        const uint16_t kind = last >= 0 ? fields->GetFieldKind(last) : 0xFFFF;
        if (kind == kLeaderField) return kTypeAfterLeader;
        if (kind == kVariableSpaceField) return kTypeAfterVariableSpace;
    }
    const int32_t index = CaretCharIndex();
    int32_t length = 0;
    int32_t cls = 0;
    // The class is looked at only when ClassifyItemAt returns a negative value; 0 or more, like a
    // caret without a character index, counts as an ordinary character.
    if (index < 0 || cursor.ClassifyItemAt(index, length, cls) >= 0) return kTypeCharacter;
    char16_t unit = 0;
    if (cursor.ReadChars(index, 1, &unit) != 1) return kTypeCharacter;
    switch (cls) {
        // The ideographic space U+3000 counts as a space just like U+0020.
        case kClassOrdinary: return unit == u' ' || unit == u'\u3000' ? kTypeSpace : kTypeCharacter;
        case kClassControl:
        // Breaks share the control class, except that the form feed, U+000C, is told apart by its
        // unit: 12 instead of 10.
        case kCodeClassBreak: return unit == kFormFeed ? kTypeFormFeed : kTypeControl;
        case kClassTab: return kTypeTab;
        default: return kTypeCharacter;
    }
}

// Gives one UTF-16 unit, or 0 when there is none to give. Tabs, controls and breaks also give 0,
// since only the ordinary class passes; a space does pass.
char16_t CEditCaret::GetCharacterAtCaret() {
    if (!SeekCaretPara()) return 0;
    CParaCursor& cursor = GetCursor();
    if (cursor.IsLineValid(position_.Item) == 0) return 0;
    const int32_t index = CaretCharIndex();
    int32_t length = 0;
    int32_t cls = 0;
    if (index < 0 || cursor.ClassifyItemAt(index, length, cls) >= 0 || cls != kClassOrdinary) return 0;
    char16_t unit = 0;
    return cursor.ReadChars(index, 1, &unit) == 1 ? unit : 0;
}

void CEditCaret::CallGetCharacterType(CMacroArgs&, CMacroValue& result) { result.SetLong(GetCharacterType()); }

void CEditCaret::CallGetCharacter(CMacroArgs&, CMacroValue& result) {
    const char16_t unit = GetCharacterAtCaret();
    kelto::CMacroString text;
    // With a unit of 0 nothing is assigned, so the script receives an empty string.
    if (unit != 0) text.AssignWide(std::u16string(1, unit).c_str());
    result.SetString(text);
}

void CEditCaret::CallGetPosition(CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& position = *args.GetItem(0);
    // The type is tested before the conversion, so a missing argument is never converted and
    // selects the same coordinates as any number other than 2.
    const bool onPage = position.GetType() != kelto::macro_type::kEmpty && position.ToLong() == kPagePosition;
    CALayoutPoint point;
    // When no point can be computed, the caret's stored point is used, whichever coordinates were
    // asked for.
    if (GetCaretPoint(point, onPage ? 0 : 1, root_.IsDraftView()) == 0) point = point_;
    result.MakeArray();
    kelto::MacroArray& values = *result.GetArray();
    // The slot names are the keys under which a script finds the values, so they must stay exactly
    // as written. Dividing by 100.0 keeps the fraction: 2540 becomes 25.4.
    values.Slot(std::u16string(u"X方向位置")).SetDouble(point.X / 100.0);
    values.Slot(std::u16string(u"Y方向位置")).SetDouble(point.Y / 100.0);
    values.Slot(std::u16string(u"ページ番号")).SetLong(position_.Page + 1);
}

// Body text is answered before any layout key is looked up. For other texts the key's kind
// decides, and a kind without a case of its own falls back to the body code.
int32_t CEditCaret::GetTextCode() {
    if (position_.TextId == CTextPos::kBodyText) return kTextBody;
    const CALayoutKey key = position_.GetLayoutKey(root_.GetLayoutState());
    switch (key.Kind) {
        case layout_kind::kFootnote:
        case layout_kind::kFootnoteArea: return kTextFootnote;
        case layout_kind::kHeaderFooter:
            // Page decoration slots 0-3 by the area's sub-kind.
            switch (key.Number) {
                // Two sub-kinds share each slot, and the slots do not follow the numeric order: 3
                // and 4 give 13, while 5 and 6 give 11.
                case 1:
                case 2: return 10;
                case 5:
                case 6: return 11;
                case 7:
                case 8: return 12;
                case 3:
                case 4: return 13;
                default: return kTextBody;
            }
        // The position yields no layout key here, so the caret's own stored key decides: a layout
        // box frame gives 30, anything else counts as body text.
        case 0: return layoutKey_.Kind == layout_kind::kLayoutBoxFrame ? kTextUnresolvedBox : kTextBody;
        default: return kTextBody;
    }
}

void CEditCaret::CallGetText(CMacroArgs&, CMacroValue& result) { result.SetLong(GetTextCode()); }

}  // namespace vlk
