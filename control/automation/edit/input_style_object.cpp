// IInputStyle's handlers: the get and put cores over the input style's pending values, the text's
// values where none is pending, and the font names.

#include "control/automation/edit/input_style_object.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/value_kinds.h"
#include "control/automation/edit/edit_setup_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/input_style.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/font_table.h"
#include "control/textstore/char_size_units.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

namespace ia = input_attr;

// The Mode argument.
constexpr int32_t kModeValue = 1;
// Answers where a value comes from instead of the value itself. In a put it carries a command, so
// the put value is then a request number and not an attribute value.
constexpr int32_t kModeSource = 2;
constexpr int32_t kModeSecondName = 3;
// Served by ReadFont only. WriteFont ignores it, while it takes mode 3 exactly as it takes mode 1.
constexpr int32_t kModeThirdName = 4;
// Mode 2's answers.
constexpr int32_t kSourceOwn = 0;
constexpr int32_t kSourceText = 1;
// Only ReadFont gives this answer, and only for the Roman slot. Other attributes answer 0 or 1.
constexpr int32_t kSourceFollowsJapanese = 2;
// Mode 2's put values.
constexpr int32_t kCancelValue = 1;
constexpr int32_t kFollowJapaneseValue = 2;
// Accepted for the numeric slot alone. The follow-Japanese request is open to every script slot
// but the Japanese one.
constexpr int32_t kFollowRomanValue = 3;

constexpr int32_t kFontSlotAll = char_font_setting::kAllSlots;
// Passed straight to the caret reader by ReadFont, because TextReadCode has no entry for font
// codes.
constexpr int32_t kTextFontRead = 84;
// A mask of five bits tested against a face's classBits. Any one of them set is enough for the
// face to count as Japanese.
constexpr uint32_t kJapaneseCoverage = 0x003E0000;
// The largest size in hundredths of a point whose record value fits the 16-bit size word.
constexpr double kMostSizeHundredths = 180000.0;

int32_t GetModeOf(const CMacroArgs& args) {
    return args.GetCount() >= 1 && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
}

// A put's argument count includes the put value, so a lone argument is the value and means mode 1.
// Only with two or more is the first one the mode.
int32_t PutModeOf(const CMacroArgs& args) {
    return args.GetCount() >= 2 && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : kModeValue;
}

// The read code of the character-attribute reader at the caret for an input-style code; -1 for
// the font codes.
int32_t TextReadCode(int32_t code) {
    // The numbers on the right belong to the caret reader, not to the input style, and follow no
    // formula, so a new attribute needs its own line here for its read to fall back to the text.
    switch (code) {
        case ia::kCharSize: return 5;
        case ia::kCharAdjustment: return 8;
        case ia::kCharVRatio: return 11;
        case ia::kCharHRatio: return 14;
        case ia::kItalic: return 93;
        case ia::kBold: return 96;
        case ia::kUnderLine: return 38;
        case ia::kPattern: return 35;
        case ia::kUpperLine: return 41;
        case ia::kStrikeThrough: return 44;
        case ia::kCharBorder: return 47;
        case ia::kOpenFaceEdge: return 27;
        case ia::kOpenFacePattern: return 28;
        case ia::kReverse: return 59;
        case ia::kRotateAngle: return 23;
        case ia::kCharColor: return 50;
        case ia::kShadow: return 67;
        case ia::kShadowColor: return 70;
        case ia::kAsideDot: return 76;
        case ia::kDecoColor: return 64;
        default: return -1;
    }
}

// Relies on the script font codes being consecutive from Japanese to numeric. SlotOf relies on the
// same order for its subtraction, so it must be given only codes that pass this test.
bool IsFontCode(int32_t code) { return code == ia::kFontName || (code >= ia::kJapaneseFont && code <= ia::kNumericFont); }

// The font slot of a font code: 4 for FontName, 0-3 for the script names.
int32_t SlotOf(int32_t code) { return code == ia::kFontName ? kFontSlotAll : code - ia::kJapaneseFont; }

void SetText(const std::u16string& text, CMacroValue& result) {
    result.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}

}  // namespace

// root_ is a plain reference. The counted rootReference_ beside it keeps its target in existence
// for as long as this object lives.
CInputStyleObject::CInputStyleObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CInputStyleObject::IsControlLive() const { return root_.IsControlLive(); }

// Looked up anew on each call and not stored, because the control can go away between two calls.
// The live check must come before GetEditSetup.
CInputStyle* CInputStyleObject::Style() const {
    return root_.IsControlLive() ? &root_.GetEditSetup().GetInputStyle() : nullptr;
}

void CInputStyleObject::GetApplication(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The result takes a reference of its own, since the local pointer gives up its reference on
    // return. With no application object the result is left as it came.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CInputStyleObject::GetParent(CMacroArgs&, CMacroValue& result) {
    if (!root_.IsControlLive()) return;
    const plat::ComPtr<kelto::CDispatchPart> setup = MakeEditSetupDispatch(root_);
    if (setup.Get() != nullptr) result.SetObject(setup.Get(), kelto::macro_ref::kAddRef);
}

void CInputStyleObject::GetNothing(CMacroArgs&, CMacroValue&) {}
void CInputStyleObject::PutNothing(CMacroArgs&, CMacroValue&) {}

void CInputStyleObject::ReadAttribute(int32_t code, CMacroArgs& args, CMacroValue& result) {
    CInputStyle* style = Style();
    if (style == nullptr) return;
    // Comes before the pending value and the caret are looked at, so the answer reflects the state
    // after the flush.
    root_.FlushTypeAhead();
    const int32_t mode = GetModeOf(args);
    // Font codes must leave here, as TextReadCode would give -1 for them below.
    if (IsFontCode(code)) {
        ReadFont(code, mode, result);
        return;
    }
    // An empty optional means nothing is pending. A pending 0 is still a value, so it answers
    // kSourceOwn and hides the text's value.
    const std::optional<int32_t> pending = style->GetPending(code);
    if (mode == kModeSource) {
        result.SetLong(pending ? kSourceOwn : kSourceText);
        return;
    }
    if (mode != kModeValue) return;
    std::optional<int32_t> value = pending;
    if (!value) {
        CStyleParaCursor cursor(root_.GetLayoutState());
        std::optional<CCharAttrValue> text;
        static_cast<void>(cursor.GetCharAttrAtCaret(root_.GetCaret(), TextReadCode(code), text));
        if (text) value = text->value;
    }
    // With nothing pending and nothing read at the caret, the result stays untouched; no zero is
    // made up.
    if (!value) return;
    if (code == ia::kCharSize) {
        // The style and the text keep a size as the records do.
        result.SetDouble(char_units::ToPoints(*value));
    } else {
        result.SetLong(*value);
    }
}

// Uses Style() without a null test, so it may be called only after ReadAttribute has made that
// test.
void CInputStyleObject::ReadFont(int32_t code, int32_t mode, CMacroValue& result) {
    CInputStyle& style = *Style();
    const CInputStyle::ScriptFonts& fonts = style.GetScriptFonts();
    const int32_t slot = SlotOf(code);
    if (mode == kModeSource) {
        // The link counts only while the Roman slot holds a font id. With a negative id the answer
        // comes from HasFont.
        if (slot == CInputStyle::kRomanSlot && fonts[CInputStyle::kRomanSlot] >= 0 &&
            style.GetFontLink(CInputStyle::kRomanSlot) == CInputStyle::kFollowsJapanese) {
            result.SetLong(kSourceFollowsJapanese);
        } else {
            result.SetLong(style.HasFont(slot) ? kSourceOwn : kSourceText);
        }
        return;
    }
    if (mode != kModeValue && mode != kModeSecondName && mode != kModeThirdName) return;
    CStyleParaCursor cursor(root_.GetLayoutState());
    std::optional<CCharAttrValue> text;
    // Read even when a font is pending, because FontName needs the text's font to choose between
    // scripts. The id stays -1 when the caret gives none.
    static_cast<void>(cursor.GetCharAttrAtCaret(root_.GetCaret(), kTextFontRead, text));
    const int16_t textFont = text ? static_cast<int16_t>(text->value) : int16_t{-1};
    int16_t id = -1;
    if (slot == kFontSlotAll) {
        // The pending script font that the text's font would take; with no text font, the
        // Japanese one.
        plat::FontDescription face;
        CFontTable* table = style.FontTable();
        const bool japanese = textFont < 0 || (table != nullptr && table->GetDescription(textFont, face) &&
                                               (face.classBits & kJapaneseCoverage) != 0);
        // Without a font set for all slots, FontName skips the script fonts and takes the text's
        // font. A text font that has no description, or no table to look in, selects the Roman
        // slot.
        id = style.HasFont(kFontSlotAll) ? fonts[japanese ? CInputStyle::kJapaneseSlot : CInputStyle::kRomanSlot] : -1;
    } else {
        id = fonts[static_cast<size_t>(slot)];
    }
    if (id < 0) id = textFont;
    std::u16string name;
    // Mode 1 asks for name form 0, mode 3 for form 2 and mode 4 for form 3. Form 1 is never asked
    // for.
    const int32_t form = mode == kModeValue ? 0 : mode - kModeValue;
    if (id >= 0 && cursor.FontNameOf(id, form, name)) SetText(name, result);
}

void CInputStyleObject::WriteAttribute(int32_t code, CMacroArgs& args) {
    CInputStyle* style = Style();
    if (style == nullptr) return;
    root_.FlushTypeAhead();
    const int32_t mode = PutModeOf(args);
    CMacroValue value;
    // ResolveDefault rewrites the value in place, so it works on a copy and the caller's argument
    // stays as it was.
    value.Copy(*args.GetPutValue());
    if (value.GetType() == kelto::macro_type::kObject) kelto::runtime::ResolveDefault(value);
    if (IsFontCode(code)) {
        WriteFont(code, mode, value);
        return;
    }
    if (mode == kModeSource) {
        // Requests other than 1 are ignored here; following another script has meaning for fonts
        // only.
        if (value.ToLong() == kCancelValue) style->CancelPending(code);
        return;
    }
    if (mode != kModeValue) return;
    if (code == ia::kCharSize) {
        // Digits past hundredths of a point are dropped: 10.259 becomes 1025, and 0.005 becomes 0
        // and is refused below.
        const double hundredths = std::trunc(value.ToDouble() * 100.0);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The test must precede the integer cast, which is undefined for values out of range. The
        // limit is 1800 points.
        if (!(hundredths >= 1.0 && hundredths <= kMostSizeHundredths)) return;
        const int64_t units = char_units::FromHundredthsOfPoint(static_cast<int64_t>(hundredths));
        static_cast<void>(style->SetPending(code, static_cast<int32_t>(units)));
        return;
    }
    static_cast<void>(style->SetPending(code, value.ToLong()));
}

void CInputStyleObject::WriteFont(int32_t code, int32_t mode, const CMacroValue& value) {
    CInputStyle& style = *Style();
    const int32_t slot = SlotOf(code);
    if (mode == kModeSource) {
        const int32_t request = value.ToLong();
        if (request == kCancelValue) {
            style.CancelFont(slot);
        } else if (slot != CInputStyle::kJapaneseSlot && slot != kFontSlotAll &&
                   (request == kFollowJapaneseValue || (request == kFollowRomanValue && slot == CInputStyle::kNumericSlot))) {
            style.SetFontForSlot(request == kFollowJapaneseValue ? font_setting::kFollowJapanese : font_setting::kFollowRoman,
                                 slot);
        }
        return;
    }
    if (mode != kModeValue && mode != kModeSecondName) return;
    // The put value may decode to a font or to an emphasis word; kind tells which, and font.id is
    // used only for the two font kinds.
    const char_font_setting::Decoded font = char_font_setting::DecodeFontArg(style.FontTable(), value, slot);
    const bool byFont = font.kind == font_setting::kTableFont || font.kind == font_setting::kServiceFont;
    if (slot == kFontSlotAll) {
        if (byFont) {
            style.SetWholeFont(font.id, font.kind == font_setting::kTableFont);
        } else if (font.kind == font_setting::kItalic || font.kind == font_setting::kBoldItalic) {
            static_cast<void>(style.SetPending(ia::kItalic, 1));
        }
        // Separate from the chain above so that kBoldItalic passes through both and sets both
        // attributes. Emphasis is only switched on here, and the font stays as it is.
        if (font.kind == font_setting::kBold || font.kind == font_setting::kBoldItalic) {
            static_cast<void>(style.SetPending(ia::kBold, 1));
        }
        return;
    }
    // A single script slot takes fonts only; emphasis kinds have no effect on it.
    if (!byFont) return;
    // A font the table had by that name drops bold and italic; one found through the font
    // service keeps them.
    if (font.kind == font_setting::kTableFont) style.ClearEmphasis();
    style.SetFontForSlot(font.id, slot);
}

// Each line defines a get and a put that differ from the others only in the code passed on. The
// names must match the list in the class declaration, so a new member needs a line in both.
#define VLK_INPUT_STYLE_MEMBER(Name, Code)                                       \
    void CInputStyleObject::Get##Name(CMacroArgs& args, CMacroValue& result) { \
        ReadAttribute(Code, args, result);                                     \
    }                                                                          \
    void CInputStyleObject::Put##Name(CMacroArgs& args, CMacroValue&) { WriteAttribute(Code, args); }
VLK_INPUT_STYLE_MEMBER(CharSize, ia::kCharSize)
VLK_INPUT_STYLE_MEMBER(CharAdjustment, ia::kCharAdjustment)
VLK_INPUT_STYLE_MEMBER(CharVRatio, ia::kCharVRatio)
VLK_INPUT_STYLE_MEMBER(CharHRatio, ia::kCharHRatio)
VLK_INPUT_STYLE_MEMBER(RotateAngle, ia::kRotateAngle)
VLK_INPUT_STYLE_MEMBER(OpenFaceEdge, ia::kOpenFaceEdge)
VLK_INPUT_STYLE_MEMBER(OpenFacePattern, ia::kOpenFacePattern)
VLK_INPUT_STYLE_MEMBER(Pattern, ia::kPattern)
VLK_INPUT_STYLE_MEMBER(UnderLine, ia::kUnderLine)
VLK_INPUT_STYLE_MEMBER(UpperLine, ia::kUpperLine)
VLK_INPUT_STYLE_MEMBER(StrikeThrough, ia::kStrikeThrough)
VLK_INPUT_STYLE_MEMBER(CharBorder, ia::kCharBorder)
VLK_INPUT_STYLE_MEMBER(CharColor, ia::kCharColor)
VLK_INPUT_STYLE_MEMBER(DecoColor, ia::kDecoColor)
VLK_INPUT_STYLE_MEMBER(Reverse, ia::kReverse)
VLK_INPUT_STYLE_MEMBER(JapaneseFontName, ia::kJapaneseFont)
VLK_INPUT_STYLE_MEMBER(RomanFontName, ia::kRomanFont)
VLK_INPUT_STYLE_MEMBER(Shadow, ia::kShadow)
VLK_INPUT_STYLE_MEMBER(ShadowColor, ia::kShadowColor)
VLK_INPUT_STYLE_MEMBER(AsideDot, ia::kAsideDot)
VLK_INPUT_STYLE_MEMBER(FontName, ia::kFontName)
VLK_INPUT_STYLE_MEMBER(Italic, ia::kItalic)
VLK_INPUT_STYLE_MEMBER(Bold, ia::kBold)
#undef VLK_INPUT_STYLE_MEMBER

void CInputStyleObject::PutKanaFontName(CMacroArgs& args, CMacroValue&) { WriteAttribute(ia::kKanaFont, args); }
// Written by hand, like the kana put, because the macro would also define a getter that the class
// does not declare.
void CInputStyleObject::PutNumericFontName(CMacroArgs& args, CMacroValue&) { WriteAttribute(ia::kNumericFont, args); }

plat::ComPtr<kelto::CDispatchPart> MakeInputStyleDispatch(CEditPublic& root) {
    return kelto::AdoptDispatch(new CInputStyleObject(root));
}

}  // namespace vlk
