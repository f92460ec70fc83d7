// The style format object's setters and named-member records (see style_format.h): SetStyleItem
// and SetIndent build a new record from the copy and commit it; Unit and GetDefaultValue exchange
// the record as arrays with named members.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"
#include "control/core/shell/argument_write_back.h"
#include "control/core/shell/automation_helpers.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/util/saturate.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

using namespace style_record;


// The argument positions of SetStyleItem.
enum StyleItemArg : uint32_t {
    // The order is the calling interface: values count from kSize = 0 to kRankLevel = 50, and
    // macros pass their arguments by these positions, so a name inserted in the middle would shift
    // every later argument.
    kSize, kAdjustment, kVRatio, kHRatio, kAbsCharSpace, kRelCharSpace, kAbsBaseShift, kRelBaseShift,
    kJapaneseFont, kKanaFont, kRomanFont, kNumericFont, kUnderLine, kUpperLine, kStrikeThrough, kCharBorder,
    kPattern, kCharColor, kDecoColor, kRotate, kAsideDot, kReverse, kOpenFaceEdge, kOpenFacePattern, kShadow,
    kShadowColor, kAlignment, kLineEndType, kAbsIndentHead, kAbsIndentEnd, kAbsIndentHeadShift, kAbsIndentEndShift,
    kRelIndentHead, kRelIndentEnd, kRelIndentHeadShift, kRelIndentEndShift, kLineSpacingType, kAbsLineSpacing,
    kRelLineSpacing, kAbsParaTopSpace, kAbsParaBottomSpace, kRelParaTopSpace, kRelParaBottomSpace, kBasePosition,
    kContentLine, kChainedLine, kCommentLine, kLineLength, kAbsFreeTab, kRelFreeTab, kRankLevel,
};
// The argument positions of SetIndent.
enum IndentArg : uint32_t { kHead, kEnd, kHeadShift, kEndShift, kUnit };

// The arguments of a setter: given when present and not Empty, each converted with the runtime's
// conversions while the error context names its position.
class SetterArgs {
public:
    explicit SetterArgs(const CMacroArgs& args) : args_(args) {}

    bool Given(uint32_t index) const { return args_.GetItem(index)->GetType() != kelto::macro_type::kEmpty; }
    const CMacroValue& Value(uint32_t index) const { return *args_.GetItem(index); }
    std::optional<double> Real(uint32_t index) const {
        if (!Given(index)) return std::nullopt;
        kelto::CMacroArgScope scope(index);
        return Value(index).ToDouble();
    }
    std::optional<int32_t> Long(uint32_t index) const {
        if (!Given(index)) return std::nullopt;
        kelto::CMacroArgScope scope(index);
        return Value(index).ToLong();
    }
    std::optional<bool> Flag(uint32_t index) const {
        if (!Given(index)) return std::nullopt;
        kelto::CMacroArgScope scope(index);
        return Value(index).ToBool();
    }
    // A real times a factor, truncated toward zero.
    std::optional<int32_t> Scaled(uint32_t index, double factor) const {
        // Truncation drops what lies below the stored unit in either direction: with factor 100,
        // 12.345 becomes 1234 and -12.345 becomes -1234.
        const std::optional<double> value = Real(index);
        if (!value) return std::nullopt;
        return plat::TruncateToInt32(*value * factor);
    }
    // The elements of an array argument in index order (a value that is no array has none).
    std::vector<const CMacroValue*> Elements(uint32_t index) const {
        // The pointers refer to the elements of the argument's own array, so the list must not
        // outlive the call's arguments.
        std::vector<const CMacroValue*> out;
        const CMacroValue& value = Value(index);
        if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return out;
        value.GetArray()->ForEach([&](const auto&, const CMacroValue& element) { out.push_back(&element); });
        return out;
    }

private:
    const CMacroArgs& args_;
};

// A given value is cut to the width of its field: 300 is stored as 44 here, and -1 lands on the
// unset marker, just as if the argument were missing. CodeOr below treats -1 the same way.
uint8_t ByteOr(const std::optional<int32_t>& value) { return value ? static_cast<uint8_t>(*value) : kUnsetByte; }
uint16_t WordOr(const std::optional<int32_t>& value) { return value ? static_cast<uint16_t>(*value) : kUnsetWord; }
int32_t LongOr(const std::optional<int32_t>& value) { return value ? *value : kUnsetLong; }
uint32_t CodeOr(const std::optional<int32_t>& value) { return value ? static_cast<uint32_t>(*value) : kUnsetCode; }
// A signed 16-bit value, held off its unset marker.
int16_t SignedWord(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }
// The sum is formed in 64 bits and then held within 32, so an extreme indent plus its shift stays
// at the limit instead of wrapping to the other sign.
int32_t Sum(int64_t a, int64_t b) { return plat::SaturateInt32(a + b); }

// The stored relative character spacing (1024ths) of a spacing in per cent.
int32_t StoredRelativeCharSpace(double percent) {
    // Rounding looks at the first decimal digit of g / 100, away from zero: 3 per cent gives g =
    // 3072, quotient 30, digit 7, stored 31; -3 gives -31. An exact 12.5 gives 12800 and is stored
    // as 128.
    const int64_t g = plat::TruncateToInt32(percent * 1024.0);
    int64_t stored = g / 100;
    const int64_t tenths = (g / 10) % 10;
    if (tenths >= 5) ++stored;
    if (tenths <= -5) --stored;
    return plat::SaturateInt32(stored);
}

// The tabs of an array argument: selector, count (at most 32) and positions from the first.
void SetTabs(const SetterArgs& in, uint32_t index, uint8_t selector, double factor, CTextLayoutStyle& r) {
    // A value that is no array, or an empty array, gives a count of 0 with the selector still set.
    // Positions past the new count keep what the copy held, so a reader must go by TabCount.
    const std::vector<const CMacroValue*> elements = in.Elements(index);
    const auto n = static_cast<int32_t>(std::min<size_t>(elements.size(), kMostTabs));
    r.TabPosMode = selector;
    r.TabCount = static_cast<uint8_t>(n);
    kelto::CMacroArgScope scope(index);
    for (int32_t i = 0; i < n; ++i) {
        // Factor 1.0 marks relative tabs, which take the runtime's conversion to a whole number;
        // absolute tabs are scaled as reals and truncated, so 2.5 is stored as 250.
        r.TabPositions[i] = factor == 1.0 ? elements[static_cast<size_t>(i)]->ToLong()
                                          : plat::TruncateToInt32(elements[static_cast<size_t>(i)]->ToDouble() * factor);
    }
    // One single tab at position 0 stands for no tab setting: the selector goes back to unset
    // although the count stays 1.
    if (n == 1 && r.TabPositions[0] == 0) r.TabPosMode = kUnsetByte;
}

void SetNamedLong(kelto::MacroArray& array, const char16_t* name, std::optional<int32_t> value) {
    // The slot is taken before the value is tested, so an unset attribute still appears in the
    // array under its name and a macro can look up any member without checking that it exists.
    CMacroValue& slot = array.Slot(std::u16string(name));
    if (value) slot.SetLong(*value);
}

std::optional<int32_t> ByteValue(uint8_t v) { return v != kUnsetByte ? std::optional<int32_t>(v) : std::nullopt; }
// Any set value other than 0 reads as 1, so a stored 3 shows as 1, while 0xFF gives no value.
std::optional<int32_t> FlagValue(uint8_t v) { return v != kUnsetByte ? std::optional<int32_t>(v != 0) : std::nullopt; }
std::optional<int32_t> WordValue(uint16_t v) { return v != kUnsetWord ? std::optional<int32_t>(v) : std::nullopt; }
std::optional<int32_t> SignedValue(int16_t v) { return v != kUnsetSigned ? std::optional<int32_t>(v) : std::nullopt; }
std::optional<int32_t> LongValue(int32_t v) { return v != kUnsetLong ? std::optional<int32_t>(v) : std::nullopt; }
// Codes above 0x7FFFFFFF come out negative (0xFFFFFFFE as -2), and CodeOr turns the same negative
// number back into the same code.
std::optional<int32_t> CodeValue(uint32_t v) {
    return v != kUnsetCode ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
}

// A member that is a record of its own: an array of named members.
kelto::MacroArray& SubRecord(kelto::MacroArray& array, const char16_t* name) {
    CMacroValue& slot = array.Slot(std::u16string(name));
    slot.MakeArray();
    return *slot.GetArray();
}

void SetNamedHundredths(kelto::MacroArray& array, const char16_t* name, int64_t value) {
    // The parameter is 64 bits wide so that callers can pass negated values and differences of two
    // 32-bit fields without overflow; 1050 shows as 10.5.
    array.Slot(std::u16string(name)).SetDouble(static_cast<double>(value) * 0.01);
}

// The names of the seven unit codes, in the record's order.
constexpr const char16_t* kUnitNames[] = {u"CharSize", u"CharSpace", u"BaseShift", u"Indent",
                                          u"LineSpacing", u"ParaSpace", u"Tab"};

// The pointers lead into the record passed in, which must outlive them. Their order must match
// kUnitNames, because GetUnit and PutUnit pair name and code by index alone.
std::array<uint8_t*, 7> UnitCodes(CTextLayoutStyle& r) {
    return {&r.CharSizeUnit,    &r.CharSpaceUnit, &r.BaseShiftUnit, &r.IndentUnit,
            &r.LineSpacingUnit, &r.ParaSpaceUnit, &r.TabUnitCode};
}

}  // namespace

// ---- SetStyleItem ----

void CStyleFormat::SetStyleItem(CMacroArgs& args, CMacroValue& result) {
    const SetterArgs in(args);
    // Starting from the copy keeps the fields no argument covers, such as the style's kind and its
    // unit codes. Most other attributes are overwritten even when their argument is missing, so a
    // call describes the whole style and does not merge into it.
    CTextLayoutStyle r = record_;
    // 1-3: size, adjustment and ratios; any of size and ratios is a character attribute.
    const std::optional<int32_t> size = in.Scaled(kSize, 100.0);
    r.CharSize = LongOr(size);
    const std::optional<bool> adjustment = in.Flag(kAdjustment);
    r.CharAdjustment = adjustment ? static_cast<uint8_t>(*adjustment ? 1 : 0) : kUnsetByte;
    const std::optional<int32_t> vRatio = in.Long(kVRatio);
    const std::optional<int32_t> hRatio = in.Long(kHRatio);
    r.CharVRatio = WordOr(vRatio);
    r.CharHRatio = WordOr(hRatio);
    // Tells the spacing step below that the call sets a size or a ratio; the adjustment flag does
    // not count.
    const bool charAttribute = size || vRatio || hRatio;
    // 4: line length or character spacing.
    if (const std::optional<double> length = in.Real(kLineLength)) {
        r.LineLengthMode = 0;
        r.LineLength = SignedWord(plat::TruncateToInt32(*length * 2.0));
    } else if (const std::optional<int32_t> absolute = in.Scaled(kAbsCharSpace, 100.0)) {
        r.LineLengthMode = 1;
        r.CharSpaceMode = 1;
        r.CharSpace = *absolute;
    } else if (const std::optional<double> relative = in.Real(kRelCharSpace)) {
        r.LineLengthMode = 1;
        r.CharSpaceMode = 0;
        r.CharSpace = StoredRelativeCharSpace(*relative);
    } else if (charAttribute && r.Kind == CTextLayoutStyle::kListedStyle) {
        r.LineLengthMode = 1;
        r.CharSpaceMode = 0;
        r.CharSpace = 0;
    } else {
        r.LineLengthMode = kUnsetByte;
        r.CharSpaceMode = kUnsetByte;
        r.CharSpace = kUnsetLong;
        r.LineLength = kUnsetSigned;
    }
    // 5: base shift, stored negated.
    if (const std::optional<int32_t> absolute = in.Scaled(kAbsBaseShift, 100.0)) {
        r.BaseShiftMode = 1;
        // Negating in 64 bits avoids overflow at the lowest 32-bit value, and the clamp keeps the
        // result off the unset marker: a shift of 400 gives -40000, stored as -32767.
        // GetDefaultValue negates again when it reads.
        r.BaseShift = SignedWord(-int64_t{*absolute});
    } else if (const std::optional<int32_t> relative = in.Long(kRelBaseShift)) {
        r.BaseShiftMode = 0;
        r.BaseShift = SignedWord(-int64_t{*relative});
    } else {
        r.BaseShiftMode = kUnsetByte;
        r.BaseShift = kUnsetSigned;
    }
    // 6-9: fonts, in the document's font table until the record goes to its sheet. A kana or
    // numeric font given by name is that font; only the following codes follow.
    const std::array<int16_t, 4> fonts = DocumentFontIds();
    std::copy(fonts.begin(), fonts.end(), r.FontIds);
    CEditPublic* edit = collection_.EditRoot();
    const auto parse = [&](uint32_t index, int32_t slot) -> std::optional<int16_t> {
        // Without an editor there is no layout state to look fonts up in, so each parse yields
        // nothing.
        if (edit == nullptr) return std::nullopt;
        CStyleParaCursor cursor(edit->GetLayoutState());
        kelto::CMacroArgScope scope(index);
        const CCharFontArg font = cursor.ParseFontArg(in.Value(index), slot);
        // Status 5 is accepted as well as 0; with any other status the returned id is ignored.
        if (font.status != 0 && font.status != 5) return std::nullopt;
        return font.id;
    };
    const std::optional<int16_t> japanese = in.Given(kJapaneseFont) ? parse(kJapaneseFont, 0) : std::nullopt;
    r.FontIds[0] = japanese.value_or(kNoFontId);
    r.FontIds[1] = in.Given(kKanaFont) ? parse(kKanaFont, 1).value_or(kNoFontId) : kNoFontId;
    if (in.Given(kRomanFont)) {
        // A roman font that cannot be parsed leaves the style's present one, whereas a failed
        // parse in the other slots stores no font.
        if (const std::optional<int16_t> roman = parse(kRomanFont, 2)) {
            // The same font as the Japanese slot is stored as the following code: with id 4 in
            // both, slot 2 gets -2. Slot 0 must already be settled here. The test for >= 0 keeps
            // the negative codes, which name no table font, from matching each other.
            r.FontIds[2] = *roman == r.FontIds[0] && *roman >= 0 ? kFollowJapanese : *roman;
        }
    } else {
        r.FontIds[2] = kNoFontId;
    }
    r.FontIds[3] = in.Given(kNumericFont) ? parse(kNumericFont, 3).value_or(kNoFontId) : kNoFontId;
    // 10: decorations, colours and the line codes.
    r.UnderLine = ByteOr(in.Long(kUnderLine));
    r.UpperLine = ByteOr(in.Long(kUpperLine));
    r.StrikeThrough = ByteOr(in.Long(kStrikeThrough));
    r.CharBorder = ByteOr(in.Long(kCharBorder));
    r.Pattern = WordOr(in.Long(kPattern));
    r.CharColor = CodeOr(in.Long(kCharColor));
    r.DecoColor = CodeOr(in.Long(kDecoColor));
    const std::optional<int32_t> rotate = in.Long(kRotate);
    r.RotateAngle = rotate ? static_cast<int16_t>(*rotate) : kUnsetSigned;
    r.AsideDot = ByteOr(in.Long(kAsideDot));
    r.Reverse = ByteOr(in.Long(kReverse));
    r.OpenFaceEdge = LongOr(in.Long(kOpenFaceEdge));
    r.OpenFacePattern = CodeOr(in.Long(kOpenFacePattern));
    r.Shadow = WordOr(in.Long(kShadow));
    r.ShadowColor = CodeOr(in.Long(kShadowColor));
    r.Alignment = ByteOr(in.Long(kAlignment));
    r.LineEndType = ByteOr(in.Long(kLineEndType));
    // 11: indents; without an end-shift argument the style has none.
    uint8_t selector = r.IndentMode;
    if (const std::optional<int32_t> head = in.Scaled(kAbsIndentHead, 100.0)) {
        selector = 1;
        r.IndentHead = *head;
    }
    if (const std::optional<int32_t> end = in.Scaled(kAbsIndentEnd, 100.0); end && selector == 1) r.IndentEnd = *end;
    if (const std::optional<int32_t> shift = in.Scaled(kAbsIndentHeadShift, 100.0); shift && selector == 1) {
        // The record holds the shifted position, not the shift: head 10 and shift 2 are stored as
        // 1000 and 1200, end 5 and end shift 1 as 500 and 400. Head and end must therefore be
        // written before their shifts are worked out.
        r.IndentHeadShiftBase = Sum(r.IndentHead, *shift);
    }
    // The absolute end shift decides which set is read: when it is given, the relative arguments
    // are not looked at. When it is missing they are, and without a relative end shift too the
    // mode becomes unset, whatever was stored above.
    if (const std::optional<int32_t> endShift = in.Scaled(kAbsIndentEndShift, 100.0)) {
        if (selector == 1) r.IndentEndShiftBase = Sum(r.IndentEnd, -int64_t{*endShift});
    } else {
        if (const std::optional<int32_t> head = in.Long(kRelIndentHead)) {
            selector = 0;
            r.IndentHead = *head;
        }
        if (const std::optional<int32_t> end = in.Long(kRelIndentEnd); end && selector == 0) r.IndentEnd = *end;
        if (const std::optional<int32_t> shift = in.Long(kRelIndentHeadShift); shift && selector == 0) {
            r.IndentHeadShiftBase = Sum(*shift, r.IndentHead);
        }
        if (const std::optional<int32_t> endShift = in.Long(kRelIndentEndShift)) {
            if (selector == 0) r.IndentEndShiftBase = Sum(r.IndentEnd, -int64_t{*endShift});
        } else {
            selector = kUnsetByte;
        }
    }
    r.IndentMode = selector;
    // 12: line spacing, both pairs.
    const auto setSpacing = [&r](uint8_t code, int32_t value) {
        r.LineSpacingType = code;
        r.StyleFlag232 = code;
        r.LineSpacing = value;
        r.StyleValue236 = value;
    };
    std::optional<uint8_t> typeCode;
    if (const std::optional<int32_t> type = in.Long(kLineSpacingType)) {
        // Types 1 and 3 map to codes 4 and 2, the others to the type plus one. Types 7 and 8 give
        // 8 and 9, which need a value; they fail the test below and leave the choice to the
        // spacing arguments. GetDefaultValue holds the reverse mapping, and the two must change
        // together.
        const auto code = static_cast<uint8_t>(*type == 1 ? 4 : *type == 3 ? 2 : *type + 1);
        if (code < 8) typeCode = code;
    }
    if (typeCode) {
        // An accepted type takes precedence over both spacing arguments and stores the value 0.
        setSpacing(*typeCode, 0);
    } else if (const std::optional<int32_t> absolute = in.Scaled(kAbsLineSpacing, 100.0)) {
        setSpacing(8, *absolute);
    } else if (const std::optional<int32_t> relative = in.Scaled(kRelLineSpacing, 10.0)) {
        // Relative spacing is kept in tenths, absolute in hundredths: 150 is stored as 1500 with
        // code 9, but as 15000 with code 8.
        setSpacing(9, *relative);
    } else {
        r.LineSpacingType = kUnsetByte;
        r.StyleFlag232 = kUnsetByte;
    }
    // 13: spaces above and below.
    const auto setSpace = [&in](uint32_t absoluteArg, uint32_t relativeArg, uint8_t& mode, int32_t& space) {
        if (const std::optional<int32_t> absolute = in.Scaled(absoluteArg, 100.0)) {
            mode = 1;
            space = *absolute;
        } else if (const std::optional<int32_t> relative = in.Scaled(relativeArg, 10.0)) {
            mode = 0;
            space = *relative;
        } else {
            mode = kUnsetByte;
        }
    };
    setSpace(kAbsParaTopSpace, kRelParaTopSpace, r.ParaTopSpaceMode, r.ParaTopSpace);
    setSpace(kAbsParaBottomSpace, kRelParaBottomSpace, r.ParaBottomSpaceMode, r.ParaBottomSpace);
    // 14: base position and the line kinds.
    r.BasePosition = ByteOr(in.Long(kBasePosition));
    r.ContentLine = ByteOr(in.Long(kContentLine));
    r.ChainedLine = ByteOr(in.Long(kChainedLine));
    r.CommentLine = ByteOr(in.Long(kCommentLine));
    // 15: free tabs.
    if (in.Given(kAbsFreeTab)) {
        SetTabs(in, kAbsFreeTab, 1, 100.0, r);
    } else if (in.Given(kRelFreeTab)) {
        SetTabs(in, kRelFreeTab, 0, 1.0, r);
    } else {
        r.TabPosMode = kUnsetByte;
    }
    // 16: the rank level, which a rank style keeps.
    if (collection_.Kind() != CStyleFormats::kRankKind) r.RankLevel = ByteOr(in.Long(kRankLevel));
    // The font ids in r belong to the document's table by now, which the true tells Commit.
    result.SetLong(Commit(r, true));
}

// ---- SetIndent ----

void CStyleFormat::SetIndent(CMacroArgs& args, CMacroValue& result) {
    const SetterArgs in(args);
    // A missing unit means relative.
    const auto unit = static_cast<uint8_t>(in.Long(kUnit).value_or(0));
    if (unit != 0 && unit != 1) {
        result.SetLong(style_format_result::kFailed);
        return;
    }
    CTextLayoutStyle r = record_;
    const double factor = unit == 1 ? 100.0 : 1.0;
    const auto value = [&](uint32_t index) -> int64_t {
        // Relative values are whole numbers and absolute ones become hundredths. A missing value
        // counts as 0 here, where SetStyleItem would leave the attribute as it was or unset it.
        if (unit == 0) return in.Long(index).value_or(0);
        return in.Scaled(index, factor).value_or(0);
    };
    r.IndentHead = plat::SaturateInt32(value(kHead));
    r.IndentEnd = plat::SaturateInt32(value(kEnd));
    // Shifts are stored as positions, as in SetStyleItem: relative head 2, end 1 and both shifts 1
    // give 2, 1, 3 and 0. The head and end lines must come first.
    r.IndentHeadShiftBase = Sum(r.IndentHead, value(kHeadShift));
    r.IndentEndShiftBase = Sum(r.IndentEnd, -value(kEndShift));
    r.IndentMode = unit;
    // The record keeps the sheet's font ids: SetIndent changes none.
    result.SetLong(Commit(r, false));
}

// ---- committing ----

int32_t CStyleFormat::Commit(const CTextLayoutStyle& built, bool documentFonts) {
    // Mapping the fonts to a style file changes ids in the record, so it works on a copy and the
    // caller's record stays as built.
    CTextLayoutStyle record = built;
    CLayoutStyleSheet* sheet = collection_.Sheet();
    if (sheet == nullptr) return style_format_result::kFailed;
    // This must precede the store: ids of the document's table would name other fonts in the
    // file's table. Records whose ids already belong to the sheet, as from SetIndent, skip it
    // because mapping them a second time would misread them.
    if (CStyleFileSheet* file = collection_.FileSheet(); file != nullptr && documentFonts) {
        CFontTable* document = collection_.DocumentFonts();
        if (document == nullptr) return style_format_result::kFailed;
        file->MapFontsToFile(record, *document);
    }
    const bool document = collection_.FileSheet() == nullptr;
    // The check concerns the document's own layout, so a style file's sheet is stored without it,
    // as is the first write of an added style.
    const bool checked = !added_ && document;
    // The exemption is used up before the outcome is known: if this first write fails in the
    // sheet, the next attempt on a document style is checked.
    added_ = false;
    if (checked) {
        CEditPublic* edit = collection_.EditRoot();
        // The check has to run before the sheet is touched, since a refusal must change nothing.
        // Without an editor the check cannot be made, and that counts as a refusal.
        if (edit == nullptr || edit->GetLayoutManager().CheckStyleItemChange(id_, record) == 0) {
            return style_format_result::kLayoutRefused;
        }
    }
    if (sheet->ModifyTextStyle(id_, &record, std::nullopt, 0) != 1) return style_format_result::kFailed;
    // The copy is read back from the sheet, so it shows what was really stored, with the font ids
    // in the sheet's own table. Until this point record_ still holds the previous record, which is
    // what a refusal leaves.
    if (const CTextLayoutStyle* stored = sheet->FindTextStyleRecord(id_)) CopyTextLayoutStyle(record_, *stored);
    // A paragraph may use a style just added (through its name) before its first setting.
    if (document) {
        // Layout reads the sheet, so it runs after the store. A style file's sheet is not laid
        // out.
        if (CEditPublic* edit = collection_.EditRoot()) RelayoutForStyles(*edit);
    }
    return 0;
}

// ---- the named-member records ----

void CStyleFormat::GetUnit(CMacroArgs&, CMacroValue& result) {
    // The character-size unit speaks for all seven: when it is unset, no array is made. Otherwise
    // the other six go out as stored, without a test for the unset marker.
    if (record_.CharSizeUnit == kUnsetByte) return;
    result.MakeArray();
    CTextLayoutStyle copy = record_;
    const std::array<uint8_t*, 7> codes = UnitCodes(copy);
    for (size_t i = 0; i < codes.size(); ++i) SetNamedLong(*result.GetArray(), kUnitNames[i], *codes[i]);
}

void CStyleFormat::PutUnit(CMacroArgs& args, CMacroValue&) {
    const CMacroValue& value = *args.GetPutValue();
    // A value that is no array is ignored without an error.
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return;
    CTextLayoutStyle r = record_;
    const std::array<uint8_t*, 7> codes = UnitCodes(r);
    for (size_t i = 0; i < codes.size(); ++i) {
        // A name missing from the array keeps the code the copy has, so a macro may pass just the
        // units it wants to change.
        if (const CMacroValue* code = value.GetArray()->Find(std::u16string(kUnitNames[i]))) {
            *codes[i] = static_cast<uint8_t>(code->ToLong());
        }
    }
    CLayoutStyleSheet* sheet = collection_.Sheet();
    // The copy changes when the sheet accepts the record and stays as it was otherwise. Unlike
    // Commit, nothing is laid out again; the font ids are the sheet's own and need no mapping.
    if (sheet != nullptr && sheet->ModifyTextStyle(id_, &r, std::nullopt, 0) == 1) record_ = r;
}

void CStyleFormat::GetDefaultValue(CMacroArgs& args, CMacroValue&) {
    // Defaults come from the document's sheet even when the style belongs to a style file, so the
    // font ids below can be looked up through the document's layout state.
    CLayoutStyleSheet* sheet = collection_.DocumentSheet();
    CTextLayoutStyle r{};
    // A zeroed record would read as one with every attribute set to 0, so it is reset before the
    // lookup, which may not take place at all when there is no sheet.
    ResetTextLayoutStyle(r);
    if (sheet != nullptr) sheet->GetBuiltinTextStyleDefault(id_, r);
    CMacroValue out;
    out.MakeArray();
    kelto::MacroArray& a = *out.GetArray();
    if (r.CharSize != kUnsetLong) {
        SetNamedHundredths(a, u"CharSize", r.CharSize);
    } else {
        // Taking the slot is enough to give the array the member without a value.
        a.Slot(std::u16string(u"CharSize"));
    }
    SetNamedLong(a, u"Adjustment", FlagValue(r.CharAdjustment));
    SetNamedLong(a, u"CharVRatio", WordValue(r.CharVRatio));
    SetNamedLong(a, u"CharHRatio", WordValue(r.CharHRatio));
    CMacroValue& charSpace = a.Slot(std::u16string(u"CharSpace"));
    // Spacing is shown just while it is in force; with a line length in force the member stays
    // without a value and LineLength below carries it. A relative spacing comes out in tenths of
    // per cent: a stored 128 shows as 125.
    if (r.LineLengthMode == 1 && r.CharSpaceMode != kUnsetByte) {
        charSpace.MakeArray();
        kelto::MacroArray& record = *charSpace.GetArray();
        SetNamedLong(record, u"unit", r.CharSpaceMode);
        if (r.CharSpaceMode == 1) {
            SetNamedHundredths(record, u"value", r.CharSpace);
        } else {
            SetNamedLong(record, u"value", RelativeCharSpaceOf(r.CharSpace));
        }
    }
    CMacroValue& baseShift = a.Slot(std::u16string(u"BaseShift"));
    if (r.BaseShiftMode != kUnsetByte) {
        baseShift.MakeArray();
        kelto::MacroArray& record = *baseShift.GetArray();
        SetNamedLong(record, u"unit", r.BaseShiftMode);
        if (r.BaseShiftMode == 1) {
            // Undoes the negation made when the shift was stored: -500 shows as 5.
            SetNamedHundredths(record, u"value", -int64_t{r.BaseShift});
        } else {
            SetNamedLong(record, u"value", -int32_t{r.BaseShift});
        }
    }
    CEditPublic* edit = collection_.EditRoot();
    const auto fontName = [&](const char16_t* name, int16_t id) {
        CMacroValue& slot = a.Slot(std::u16string(name));
        // The following codes are not table ids, so they are sorted out before the name lookup and
        // shown as the numbers 1 and 2. A slot with no font, or a name that cannot be found,
        // leaves the member without a value.
        if (id == kFollowJapanese) {
            slot.SetLong(1);
        } else if (id == kFollowRoman) {
            slot.SetLong(2);
        } else if (id != kNoFontId && edit != nullptr) {
            CStyleParaCursor cursor(edit->GetLayoutState());
            std::u16string font;
            if (cursor.FontNameOf(id, 0, font)) SetStringResult(slot, font);
        }
    };
    fontName(u"JapaneseFont", r.FontIds[0]);
    fontName(u"RomanFont", r.FontIds[2]);
    SetNamedLong(a, u"UnderLine", ByteValue(r.UnderLine));
    SetNamedLong(a, u"UpperLine", ByteValue(r.UpperLine));
    SetNamedLong(a, u"StrikeThrough", ByteValue(r.StrikeThrough));
    SetNamedLong(a, u"CharBorder", ByteValue(r.CharBorder));
    SetNamedLong(a, u"Pattern", WordValue(r.Pattern));
    SetNamedLong(a, u"CharColor", CodeValue(r.CharColor));
    SetNamedLong(a, u"DecoColor", CodeValue(r.DecoColor));
    SetNamedLong(a, u"RotateAngle", SignedValue(r.RotateAngle));
    SetNamedLong(a, u"AsideDot", ByteValue(r.AsideDot));
    SetNamedLong(a, u"Reverse", FlagValue(r.Reverse));
    SetNamedLong(a, u"OpenEdge", LongValue(r.OpenFaceEdge));
    SetNamedLong(a, u"OpenPattern", CodeValue(r.OpenFacePattern));
    SetNamedLong(a, u"Shadow", WordValue(r.Shadow));
    SetNamedLong(a, u"ShadowColor", CodeValue(r.ShadowColor));
    SetNamedLong(a, u"Alignment", ByteValue(r.Alignment));
    SetNamedLong(a, u"LineEndType", ByteValue(r.LineEndType));
    CMacroValue& indent = a.Slot(std::u16string(u"Indent"));
    if (r.IndentMode != kUnsetByte) {
        indent.MakeArray();
        kelto::MacroArray& record = *indent.GetArray();
        // Turns the stored positions back into shifts: a head of 1000 with base 1200 gives 200,
        // shown as 2 in the absolute form. The 64-bit differences cannot overflow.
        const int64_t values[4] = {r.IndentHead, r.IndentEnd, int64_t{r.IndentHeadShiftBase} - r.IndentHead,
                                   int64_t{r.IndentEnd} - r.IndentEndShiftBase};
        SetNamedLong(record, u"unit", r.IndentMode);
        // The absolute form spells its third member so.
        const char16_t* absoluteNames[4] = {u"head", u"end", u"hedshift", u"endshift"};
        const char16_t* relativeNames[4] = {u"head", u"end", u"headshift", u"endshift"};
        for (size_t i = 0; i < 4; ++i) {
            if (r.IndentMode != 0) {
                SetNamedHundredths(record, absoluteNames[i], values[i]);
            } else {
                SetNamedLong(record, relativeNames[i], plat::SaturateInt32(values[i]));
            }
        }
    }
    CMacroValue& spacing = a.Slot(std::u16string(u"LineSpacing"));
    if (r.LineSpacingType != kUnsetByte) {
        spacing.MakeArray();
        kelto::MacroArray& record = *spacing.GetArray();
        const uint8_t code = r.LineSpacingType;
        // Reverses the codes of SetStyleItem: 4 to 1, 2 to 3, 8 to 7, and the rest less one, so 9
        // gives 8. Code 0 is shown as type 7 too.
        const int32_t type = code == 8 || code == 0 ? 7 : code == 2 ? 3 : code == 4 ? 1 : code - 1;
        SetNamedLong(record, u"type", type);
        if (type == 7) {
            SetNamedHundredths(record, u"value", r.LineSpacing);
        } else {
            // A relative spacing goes from tenths to whole units and drops the rest, so 1505 shows
            // as 150; types without a spacing of their own show 0.
            SetNamedLong(record, u"value", type == 8 ? r.LineSpacing / 10 : 0);
        }
    }
    const auto space = [&](const char16_t* name, uint8_t selector, int32_t value) {
        CMacroValue& slot = a.Slot(std::u16string(name));
        // The slot has been taken by now, so an unset space still appears under its name.
        if (selector == kUnsetByte) return;
        slot.MakeArray();
        kelto::MacroArray& record = *slot.GetArray();
        SetNamedLong(record, u"unit", selector);
        if (selector == 1) {
            SetNamedHundredths(record, u"value", value);
        } else {
            SetNamedLong(record, u"value", value / 10);
        }
    };
    space(u"ParaTop", r.ParaTopSpaceMode, r.ParaTopSpace);
    space(u"ParaBottom", r.ParaBottomSpaceMode, r.ParaBottomSpace);
    SetNamedLong(a, u"BasePosition", ByteValue(r.BasePosition));
    SetNamedLong(a, u"ContentLine", ByteValue(r.ContentLine));
    SetNamedLong(a, u"ChainedLine", ByteValue(r.ChainedLine));
    SetNamedLong(a, u"CommentLine", FlagValue(r.CommentLine));
    SetNamedLong(a, u"LineLength",
                 r.LineLengthMode == 0 ? SignedValue(r.LineLength) : std::nullopt);
    CMacroValue& tabs = a.Slot(std::u16string(u"Tab"));
    if (r.TabPosMode != kUnsetByte) {
        tabs.MakeArray();
        kelto::MacroArray& record = *tabs.GetArray();
        SetNamedLong(record, u"unit", r.TabPosMode);
        SetNamedLong(record, u"count", ByteValue(r.TabCount));
        kelto::MacroArray& positions = SubRecord(record, u"value");
        // An unset count means no tabs, and the cap keeps the loop inside the position array. The
        // loop also ends at the first unset position, so fewer elements than the "count" member
        // says may follow.
        const int32_t count = r.TabCount == kUnsetByte ? 0 : std::min<int32_t>(r.TabCount, kMostTabs);
        for (int32_t i = 0; i < count && r.TabPositions[i] != kUnsetLong; ++i) {
            // Elements are numbered from 1, while the record counts from 0.
            CMacroValue& element = positions.Slot(i + 1);
            if (r.TabPosMode != 0) {
                element.SetDouble(r.TabPositions[i] * 0.01);
            } else {
                element.SetLong(r.TabPositions[i]);
            }
        }
    }
    // The array is built apart and handed over last, so the caller's argument receives the
    // complete record; the call's own result is not set.
    WriteBackArgument(args, 0, out);
}

}  // namespace vlk
