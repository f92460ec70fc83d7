// The character style object's fonts, character style and virtual font (see char_style.h): the
// names come from the document's font table and style sheet through the style cursor.

#include <string>

#include "common/macro_string.h"
#include "common/runtime/value_kinds.h"
#include "control/automation/formats/char_style.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

namespace {

// The font read codes: the first name (the key), the second (the face); their cancel codes.
constexpr int32_t kCaretFontRead = 84;
constexpr int32_t kCaretFontOtherRead = 85;
constexpr int32_t kRangeFontRead = 106;
constexpr int32_t kRangeFontOtherRead = 107;
constexpr int32_t kCaretFontCancel = 87;
constexpr int32_t kRangeFontCancel = 109;
// Slots 0 to 3 pick a single class in WriteSlotFont; FontName passes this 4 to ParseFontArg and to
// the font setters to mean all classes in one call.
constexpr int32_t kAllSlots = 4;
// The set codes of the Japanese font; the kana, Roman and numeric ones follow.
constexpr int32_t kCaretSlotFontSet = 88;
// WriteSlotFont adds the slot to this code or to the caret one: the Roman font, slot 2, is set
// with 88 + 2 = 90 at the caret's paragraphs and 110 + 2 = 112 in a range. The four codes of each
// form must therefore stay consecutive and in slot order.
constexpr int32_t kRangeSlotFontSet = 110;
// The character style codes.
constexpr int32_t kCaretStyleSet = 143;
constexpr int32_t kCaretStyleRead = 144;
constexpr int32_t kCaretStyleCancel = 145;
// No read code stands here for a range, as GetStyleFormatName answers for the caret binding only.
constexpr int32_t kRangeStyleSet = 180;
constexpr int32_t kRangeStyleCancel = 182;
// The font id of the number 2: follow the Japanese font.
constexpr int16_t kFollowJapanese = -2;

void SetText(const std::u16string& text, kelto::CMacroValue& result) {
    result.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}

// The put's value with an object replaced by its default value (the runtime raises its error
// for an object without one).
void PutValueOf(const kelto::CMacroArgs& args, kelto::CMacroValue& value) {
    value.Copy(*args.GetPutValue());
    if (value.GetType() == kelto::macro_type::kObject) kelto::runtime::ResolveDefault(value);
}

}  // namespace

// Gives two answers: the id as the return value and the attribute's state through the reference.
// The state starts as kMixed, so a caller that finds no edit sees the same state as for mixed
// text. Every binding but kCaret reads through *range_, so range_ must be set whenever CharEdit
// gives an edit for such a binding.
std::optional<int16_t> CCharStyle::ReadFontId(int32_t caretCode, int32_t rangeCode, int32_t& state) {
    state = char_attr_state::kMixed;
    CEditPublic* edit = CharEdit();
    if (edit == nullptr) return std::nullopt;
    CStyleParaCursor cursor(edit->GetLayoutState());
    std::optional<CCharAttrValue> value;
    state = binding_ == kCaret ? cursor.GetCharAttrAtCaret(edit->GetCaret(), caretCode, value)
                               : cursor.GetCharAttrInRange(*range_, rangeCode, value);
    if (!value) return std::nullopt;
    // The narrowing keeps the low 16 bits as a signed number, so a value of 65534 comes out as -2,
    // the id kFollowJapanese stands for.
    return static_cast<int16_t>(value->value);
}

void CCharStyle::GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t mode = GetMode(args);
    if (mode != kModeValue && mode != kModeState && mode != kModeOtherName) return;
    const bool other = mode == kModeOtherName;
    int32_t state = char_attr_state::kMixed;
    const std::optional<int16_t> id = ReadFontId(other ? kCaretFontOtherRead : kCaretFontRead,
                                                 other ? kRangeFontOtherRead : kRangeFontRead, state);
    // The state is answered before the id is looked at, so it does not depend on a font having
    // been found. A mixed state leaves the result untouched instead of returning a number.
    if (mode == kModeState) {
        if (state != char_attr_state::kMixed) result.SetLong(state);
        return;
    }
    CEditPublic* edit = CharEdit();
    std::u16string name;
    if (!id || edit == nullptr) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    // The name index must match the code read above: 1 goes with the other-name codes, 0 with the
    // key. An id without a name leaves the result as it was.
    if (cursor.FontNameOf(*id, other ? 1 : 0, name)) SetText(name, result);
}

// Works in two ways, chosen by the mode: a state put cancels the font, a value or other-name put
// parses a font and sets it for all classes. The undo step is stored before any check, so it also
// precedes puts that turn out to change nothing. The paragraph form has its own cancel branch,
// which must come first because it takes its edit from Edit() and not from CharEdit().
void CCharStyle::PutFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoreUndoStep();
    const int32_t mode = PutMode(args);
    if (mode == kModeState && IsParagraphForm()) {
        CEditPublic* paragraphs = Edit();
        // Only a nonzero state cancels; putting 0 leaves the paragraphs' font entry alone.
        if (args.GetPutValue()->ToShort() == 0 || paragraphs == nullptr) return;
        CStyleParaCursorEx cursor(paragraphs->GetLayoutState());
        static_cast<void>(binding_ == kCaretParagraphs
                              ? cursor.CancelParaAttrAtCaret(paragraphs->GetCaret(), kCaretFontCancel)
                              : cursor.CancelParaAttrInRange(*range_, kRangeFontCancel));
        return;
    }
    CEditPublic* edit = CharEdit();
    if (mode == kModeState) {
        if (args.GetPutValue()->ToShort() == 0 || edit == nullptr) return;
        CStyleParaCursor cursor(edit->GetLayoutState());
        static_cast<void>(binding_ == kCaret ? cursor.CancelCharAttrAtCaret(edit->GetCaret(), kCaretFontCancel)
                                             : cursor.CancelCharAttrInRange(*range_, kRangeFontCancel));
        return;
    }
    if (mode != kModeValue && mode != kModeOtherName) return;
    kelto::CMacroValue value;
    // The value is resolved before the edit is checked, so an object without a default value
    // raises its error even when there is no edit to change.
    PutValueOf(args, value);
    if (edit == nullptr) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    const CCharFontArg font = cursor.ParseFontArg(value, kAllSlots);
    if (font.status < 0) return;
    // A font the text cannot take changes nothing; the put reports nothing to the client.
    static_cast<void>(binding_ == kCaret ? cursor.SetCharFontAtCaret(edit->GetCaret(), kAllSlots, font)
                                         : cursor.SetCharFontInRange(*range_, kAllSlots, font));
}

// Shared body of the four single-class font puts, with slot from 0 to 3. Only the value mode
// writes; unlike FontName, a state put cancels nothing here. It uses Edit() because the paragraph
// forms are served here as well as the range.
void CCharStyle::WriteSlotFont(int32_t slot, kelto::CMacroArgs& args) {
    StoreUndoStep();
    if (PutMode(args) != kModeValue) return;
    kelto::CMacroValue value;
    PutValueOf(args, value);
    CEditPublic* edit = Edit();
    // The caret form takes a font only for all classes at once (FontName).
    if (edit == nullptr || binding_ == kCaret) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    const CCharFontArg font = cursor.ParseFontArg(value, slot);
    // The two forms filter the parsed font differently. This branch stops on any status but 0,
    // while the range form stops only on negative ones, so a positive status can reach
    // SetCharFontInRange but not the paragraph setters. The id -2 is the reverse case: it passes
    // here when its status is 0 and is refused for a range.
    if (IsParagraphForm()) {
        // A paragraph's fonts entry takes table fonts and the special codes only.
        if (font.status != 0) return;
        CStyleParaCursorEx paragraphs(edit->GetLayoutState());
        const CCharAttrValue id{0, font.id};
        static_cast<void>(binding_ == kCaretParagraphs
                              ? paragraphs.SetParaAttrAtCaret(edit->GetCaret(), kCaretSlotFontSet + slot, id)
                              : paragraphs.SetParaAttrInRange(*range_, kRangeSlotFontSet + slot, id));
        return;
    }
    // The range form takes no following font (the number 2) for a single class.
    if (font.status < 0 || font.id == kFollowJapanese) return;
    static_cast<void>(cursor.SetCharFontInRange(*range_, slot, font));
}

void CCharStyle::PutJapaneseFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSlotFont(0, args); }
void CCharStyle::PutKanaFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSlotFont(1, args); }
void CCharStyle::PutRomanFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSlotFont(2, args); }
void CCharStyle::PutNumericFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteSlotFont(3, args); }

void CCharStyle::GetStyleFormatName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* edit = CharEdit();
    if (edit == nullptr || binding_ != kCaret) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    std::optional<CCharAttrValue> value;
    // The returned state is dropped because the test below needs only to know whether a value came
    // back.
    static_cast<void>(cursor.GetCharAttrAtCaret(edit->GetCaret(), kCaretStyleRead, value));
    std::u16string name;
    // Style ids are read as unsigned 16-bit numbers, unlike the signed font ids: 65535 stays 65535
    // and does not become -1.
    if (value && cursor.TextStyleNameOf(static_cast<uint16_t>(value->value), name)) SetText(name, result);
}

// Follows the same order as PutFontName, but without a paragraph branch: undo step, then cancel
// for a nonzero state, or a lookup of the style by name for a value put.
void CCharStyle::PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoreUndoStep();
    const int32_t mode = PutMode(args);
    CEditPublic* edit = CharEdit();
    if (mode == kModeState) {
        if (args.GetPutValue()->ToShort() == 0 || edit == nullptr) return;
        CStyleParaCursor cursor(edit->GetLayoutState());
        static_cast<void>(binding_ == kCaret ? cursor.CancelCharAttrAtCaret(edit->GetCaret(), kCaretStyleCancel)
                                             : cursor.CancelCharAttrInRange(*range_, kRangeStyleCancel));
        return;
    }
    if (mode != kModeValue) return;
    kelto::CMacroValue value;
    PutValueOf(args, value);
    kelto::CMacroString name;
    value.ToString(name);
    if (edit == nullptr) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    const int32_t id = cursor.CharStyleIdOfName(name.View());
    // A negative id means the name matched no character style; the text then keeps the style it
    // has.
    if (id < 0) return;
    const CCharAttrValue style{0, id};
    static_cast<void>(binding_ == kCaret ? cursor.SetCharAttrAtCaret(edit->GetCaret(), kCaretStyleSet, style)
                                         : cursor.SetCharAttrInRange(*range_, kRangeStyleSet, style));
}

void CCharStyle::GetVirtualFont(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The mode is checked here and not through GetMode. With fewer than two arguments, or an empty
    // first one, the check is skipped and the font is read. A mode of 2, for instance, leaves the
    // result untouched, while 1, 3 and 4 all lead to the same answer.
    if (args.GetCount() >= 2 && !kelto::IsEmptyValue(*args.GetItem(0))) {
        const int32_t mode = args.GetItem(0)->ToLong();
        if (mode != 1 && mode != 3 && mode != 4) return;
    }
    int32_t state = char_attr_state::kMixed;
    const std::optional<int16_t> id = ReadFontId(kCaretFontRead, kRangeFontRead, state);
    CEditPublic* edit = CharEdit();
    if (!id || edit == nullptr) return;
    CStyleParaCursor cursor(edit->GetLayoutState());
    std::u16string face;
    if (cursor.VirtualFontOf(*id, face)) SetText(face, result);
}

}  // namespace vlk
