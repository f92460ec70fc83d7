// The input style's pending values, its script fonts and the records of typed text.

#include "control/editing/input_style.h"

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/font_table.h"
#include "platform/text/char_script.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace ia = input_attr;
namespace ig = input_group;
using Rec = CTextAttrRecord;

// Marks for "nothing pending" in fields where zero is a real value. The size and the two ratios
// use zero for that instead, so each field has to be tested and cancelled with its own mark.
constexpr uint16_t kNoFontId = 0xFFFF;
constexpr uint8_t kNoByte = 255;
constexpr uint16_t kNoWord = 0xFFFF;
constexpr uint32_t kNoColor = 0xFFFFFFFF;
constexpr int16_t kNoScriptFont = -1;

// The shift of a line kind's nibble in the line word and its presence bit.
struct LineSlot {
    // The four line kinds share the 16-bit LineKinds word, four bits each. Kind 0 can itself be
    // pending, so a separate bit in Flags tells a pending 0 from none.
    uint32_t shift;
    uint32_t present;
};
// An empty result tells the callers that the code is no line kind; they then go on to their own
// switch over the codes.
std::optional<LineSlot> LineSlotOf(int32_t code) {
    switch (code) {
        case ia::kUnderLine: return LineSlot{0, Rec::kUnderLinePresent};
        case ia::kUpperLine: return LineSlot{4, Rec::kUpperLinePresent};
        case ia::kStrikeThrough: return LineSlot{8, Rec::kStrikeThroughPresent};
        case ia::kCharBorder: return LineSlot{12, Rec::kCharBorderPresent};
        default: return std::nullopt;
    }
}

// Replaces the two bits at shift. The state is not masked, so it must be 0 to 3, and 0 means
// nothing pending. With shift 4 and state 3, bits 0x30 are cleared and then both set.
void PutSwitch(Rec& record, uint32_t shift, uint32_t state) {
    record.Flags = (record.Flags & ~(3u << shift)) | (state << shift);
}

// Whether the font's coverage word says so.
constexpr uint32_t kCoversJapanese = 0x003E0000;
constexpr uint32_t kCoversSingleByte = 0x1;
constexpr uint32_t kSymbolOnly = 0x80000000;

}  // namespace

// The values are reset before the caret learns of this object, so it cannot read them unset. The
// caret keeps a pointer to it, which the destructor takes back.
CInputStyle::CInputStyle(CEditPublic& root) : root_(root) {
    Reset();
    root_.GetCaret().SetInputStyleSource(this);
}

// Withdraws from the caret only while still registered there: another input style set as the
// source in the meantime keeps its place.
CInputStyle::~CInputStyle() {
    if (root_.GetCaret().GetInputStyleSource() == this) root_.GetCaret().SetInputStyleSource(nullptr);
}

// The previous values become equal to the new ones and both remembered paragraph styles become -1,
// so the next look at a paragraph that has a style reports it. Reset itself fires nothing.
void CInputStyle::Reset() {
    FillDefaultAttrs(&pending_, 1);
    ClearScriptFonts();
    previous_ = pending_;
    previousFonts_ = fonts_;
    reloadParaStyle_ = -1;
    checkedParaStyle_ = -1;
}

// The starting links make one font serve all scripts: setting the Japanese slot to font 5 now
// gives 5 to kana and Roman, and through Roman to numeric.
void CInputStyle::ClearScriptFonts() {
    fonts_.fill(kNoScriptFont);
    links_ = {kOwnFont, kFollowsJapanese, kFollowsJapanese, kFollowsRoman};
}

// Zero is accepted and reports nothing, so callers can pass the result of GroupOf or of a
// comparison unchecked.
void CInputStyle::Fire(uint32_t groups) {
    if (groups != 0) root_.GetControl().FireInputStyleChanged(groups);
}

// A font code carries the bold and italic groups too. Codes without a group, such as the ratios,
// the adjustment and the shadow colour, give 0, so Fire stays silent when they change.
uint32_t CInputStyle::GroupOf(int32_t code) {
    switch (code) {
        case ia::kCharSize: return ig::kPoint;
        case ia::kItalic: return ig::kItalic;
        case ia::kBold: return ig::kBold;
        case ia::kFontName:
        case ia::kJapaneseFont:
        case ia::kKanaFont:
        case ia::kRomanFont:
        case ia::kNumericFont: return ig::kFont | ig::kBold | ig::kItalic;
        case ia::kUnderLine: return ig::kUnderLine;
        case ia::kPattern: return ig::kPattern;
        case ia::kUpperLine: return ig::kUpperLine;
        case ia::kStrikeThrough: return ig::kStrikeThrough;
        case ia::kCharBorder: return ig::kCharBorder;
        case ia::kOpenFaceEdge: return ig::kOpenFace;
        case ia::kReverse: return ig::kReverse;
        case ia::kRotateAngle: return ig::kRotateAngle;
        case ia::kCharColor: return ig::kCharColor;
        case ia::kShadow: return ig::kShadow;
        case ia::kAsideDot: return ig::kAsideDot;
        default: return 0;
    }
}

std::optional<int32_t> CInputStyle::GetPending(int32_t code) const { return PendingIn(pending_, code); }

// Works on any record, so that ReloadFromCaret can read the old and the new values by the same
// rules. An empty result means nothing pending, which differs from a pending 0.
std::optional<int32_t> CInputStyle::PendingIn(const CTextAttrRecord& r, int32_t code) {
    if (const std::optional<LineSlot> line = LineSlotOf(code)) {
        if ((r.Flags & line->present) == 0) return std::nullopt;
        return static_cast<int32_t>((r.LineKinds >> line->shift) & 0xFu);
    }
    const auto byte = [](uint8_t value) -> std::optional<int32_t> {
        if (value == kNoByte) return std::nullopt;
        return value;
    };
    const auto word = [](uint16_t value) -> std::optional<int32_t> {
        if (value == kNoWord) return std::nullopt;
        return value;
    };
    const auto color = [](uint32_t value) -> std::optional<int32_t> {
        if (value == kNoColor) return std::nullopt;
        return static_cast<int32_t>(value);
    };
    // A two-bit switch whose states 1 and 3 (or 2 for on) say off and on.
    const auto onOff = [&](uint32_t shift, uint32_t onState) -> std::optional<int32_t> {
        // State 0 is nothing pending; any other state that is not onState reads as off. Bold in
        // state 3 gives 0 and in state 1 gives 1.
        const uint32_t state = r.GetSwitch(shift);
        if (state == 0) return std::nullopt;
        return state == onState ? 1 : 0;
    };
    switch (code) {
        case ia::kCharSize: return r.CharSize == 0 ? std::nullopt : std::optional<int32_t>(r.CharSize);
        case ia::kCharAdjustment: return onOff(Rec::kAdjustmentShift, 2);
        case ia::kCharVRatio: return r.CharVRatio == 0 ? std::nullopt : std::optional<int32_t>(r.CharVRatio);
        case ia::kCharHRatio: return r.CharHRatio == 0 ? std::nullopt : std::optional<int32_t>(r.CharHRatio);
        case ia::kItalic: return onOff(Rec::kItalicShift, 1);
        case ia::kBold: return onOff(Rec::kBoldShift, 1);
        case ia::kReverse: return onOff(Rec::kReverseShift, 2);
        case ia::kAsideDot: {
            // The value is stored one higher to keep state 0 free for none: states 1, 2 and 3 read
            // as 0, 1 and 2.
            const uint32_t state = r.GetSwitch(Rec::kAsideDotShift);
            if (state == 0) return std::nullopt;
            return static_cast<int32_t>(state) - 1;
        }
        case ia::kPattern: return byte(r.Pattern);
        case ia::kOpenFaceEdge: return byte(r.OpenEdge);
        case ia::kOpenFacePattern: return byte(r.OpenPattern);
        case ia::kRotateAngle: return word(r.RotateAngle);
        case ia::kShadow: return word(r.Shadow);
        case ia::kCharColor: return color(r.CharColor);
        case ia::kShadowColor: return color(r.ShadowColor);
        case ia::kDecoColor: return color(r.DecoColor);
        default: return std::nullopt;
    }
}

// Stores one pending value and reports its group when the value read back differs from before. A
// refused value or code returns false with the record untouched. Font codes are refused here; they
// go through SetFontForSlot or SetWholeFont.
bool CInputStyle::SetPending(int32_t code, int32_t value) {
    Rec& r = pending_;
    // The value is normalised below, but the test for a repeated reverse needs it as the caller
    // gave it.
    const int32_t raw = value;
    const std::optional<int32_t> before = GetPending(code);
    if (const std::optional<LineSlot> line = LineSlotOf(code)) {
        // Only the low four bits fit the slot: 0x12 is stored as 2. Without the mask the higher
        // bits would spill into the neighbouring line kinds.
        value &= 0xF;
        r.LineKinds = static_cast<uint16_t>((r.LineKinds & ~(0xFu << line->shift)) |
                                            (static_cast<uint32_t>(value) << line->shift));
        r.Flags |= line->present;
    } else {
        switch (code) {
            case ia::kCharSize:
                // Zero means none pending: a size that rounds to it is not stored.
                if (value <= 0 || value > 0xFFFF) return false;
                r.CharSize = static_cast<uint16_t>(value);
                break;
            case ia::kCharAdjustment:
                // Any non-zero value turns the adjustment on, unlike bold and italic, where only 1
                // does. On is state 2 here and off is state 1.
                value = value != 0 ? 1 : 0;
                PutSwitch(r, Rec::kAdjustmentShift, value != 0 ? 2 : 1);
                break;
            case ia::kCharVRatio: r.CharVRatio = static_cast<uint8_t>(value); break;
            case ia::kCharHRatio: r.CharHRatio = static_cast<uint8_t>(value); break;
            case ia::kItalic:
            case ia::kBold:
                // Only 1 means on; 5, for instance, is stored as off. Off is state 3, a pending
                // value that differs from state 0, where nothing is pending.
                value = value == 1 ? 1 : 0;
                PutSwitch(r, code == ia::kBold ? Rec::kBoldShift : Rec::kItalicShift, value == 1 ? 1 : 3);
                break;
            case ia::kReverse:
                value = value != 0 ? 1 : 0;
                PutSwitch(r, Rec::kReverseShift, value != 0 ? 2 : 1);
                break;
            case ia::kAsideDot:
                // The stored state is value + 1 and has two bits, so 0 to 2 is all that fits
                // beside the state for none.
                if (value < 0 || value > 2) return false;
                PutSwitch(r, Rec::kAsideDotShift, static_cast<uint32_t>(value) + 1);
                break;
            case ia::kPattern: r.Pattern = static_cast<uint8_t>(value); break;
            case ia::kOpenFaceEdge: r.OpenEdge = static_cast<uint8_t>(value); break;
            case ia::kOpenFacePattern: r.OpenPattern = static_cast<uint8_t>(value); break;
            case ia::kRotateAngle: r.RotateAngle = static_cast<uint16_t>(value); break;
            case ia::kShadow: r.Shadow = static_cast<uint16_t>(value); break;
            case ia::kCharColor: r.CharColor = static_cast<uint32_t>(value); break;
            case ia::kShadowColor: r.ShadowColor = static_cast<uint32_t>(value); break;
            case ia::kDecoColor: r.DecoColor = static_cast<uint32_t>(value); break;
            default: return false;
        }
    }
    // Set for every accepted value, even one equal to the old. CancelPending does not clear it
    // again.
    r.Flags |= Rec::kNotBlank;
    // Reads the value back through GetPending so that both sides of the comparison are in
    // normalised form: bold 0 followed by bold 5 is off both times and is not reported.
    const std::optional<int32_t> after = GetPending(code);
    // Reverse on again counts as no change only for the value 1.
    const bool reverseAgain = code == ia::kReverse && raw != 0 && raw != 1;
    if (before != after || reverseAgain) Fire(GroupOf(code));
    return true;
}

// Puts the field's own mark for "nothing pending" back. Codes not listed, the font codes among
// them, return without a report; CancelFont handles fonts.
void CInputStyle::CancelPending(int32_t code) {
    Rec& r = pending_;
    const bool existed = GetPending(code).has_value();
    if (const std::optional<LineSlot> line = LineSlotOf(code)) {
        // The presence bit has to go along with the nibble, otherwise the line would read as a
        // pending kind 0. Cancelling the upper line turns LineKinds 0x0321 into 0x0301.
        r.LineKinds = static_cast<uint16_t>(r.LineKinds & ~(0xFu << line->shift));
        r.Flags &= ~line->present;
    } else {
        switch (code) {
            case ia::kCharSize: r.CharSize = 0; break;
            case ia::kCharAdjustment: PutSwitch(r, Rec::kAdjustmentShift, 0); break;
            case ia::kCharVRatio: r.CharVRatio = 0; break;
            case ia::kCharHRatio: r.CharHRatio = 0; break;
            case ia::kItalic: PutSwitch(r, Rec::kItalicShift, 0); break;
            case ia::kBold: PutSwitch(r, Rec::kBoldShift, 0); break;
            case ia::kReverse: PutSwitch(r, Rec::kReverseShift, 0); break;
            case ia::kAsideDot: PutSwitch(r, Rec::kAsideDotShift, 0); break;
            case ia::kPattern: r.Pattern = kNoByte; break;
            case ia::kOpenFaceEdge: r.OpenEdge = kNoByte; break;
            case ia::kOpenFacePattern: r.OpenPattern = kNoByte; break;
            case ia::kRotateAngle: r.RotateAngle = kNoWord; break;
            case ia::kShadow: r.Shadow = kNoWord; break;
            case ia::kCharColor: r.CharColor = kNoColor; break;
            case ia::kShadowColor: r.ShadowColor = kNoColor; break;
            case ia::kDecoColor: r.DecoColor = kNoColor; break;
            default: return;
        }
    }
    // The size's group is reported even when nothing was pending.
    if (existed || code == ia::kCharSize) Fire(GroupOf(code));
}

// ---- fonts ----

CFontTable* CInputStyle::FontTable() const { return char_font_setting::DocumentFontTable(root_.GetEditCursor()); }

// A slot outside the four asks about the input as a whole, which the record's font answers.
bool CInputStyle::HasFont(int32_t slot) const {
    if (slot < kJapaneseSlot || slot > kNumericSlot) return pending_.Font != kNoFontId;
    return fonts_[static_cast<size_t>(slot)] >= 0;
}

// Applies the derivation to the style's own slots and links. MakeReplaceRecords runs the same
// derivation on copies.
bool CInputStyle::SetScriptFonts(int16_t id, bool forced) { return DeriveScriptFonts(id, forced, fonts_, links_); }

// Spreads one font over the script slots by what it covers. The arrays are both input and output:
// a branch writes just the entries it decides, so they must hold valid values on entry. False
// means the font cannot be used, and then all slots are empty and the links are back at their
// starting state.
bool CInputStyle::DeriveScriptFonts(int16_t id, bool forced, ScriptFonts& fonts, std::array<uint8_t, 4>& links) const {
    plat::FontDescription face;
    CFontTable* table = FontTable();
    // The order matters: classBits is read only after GetDescription has filled face. The id test
    // also catches kNoFontId, which becomes -1 as a signed 16-bit value. A symbol-only font passes
    // just when forced.
    if (id < 0 || table == nullptr || !table->GetDescription(id, face) ||
        ((face.classBits & kSymbolOnly) != 0 && !forced)) {
        fonts.fill(kNoScriptFont);
        links = {kOwnFont, kFollowsJapanese, kFollowsJapanese, kFollowsRoman};
        return false;
    }
    const uint32_t coverage = face.classBits;
    if ((coverage & kCoversJapanese) != 0) {
        fonts[kJapaneseSlot] = id;
        fonts[kKanaSlot] = id;
        links[kKanaSlot] = kFollowsJapanese;
        // A Japanese font without single-byte characters leaves Roman empty and on its own, and
        // numeric empty with it. Font 7 with coverage 0x00020001 fills all four slots; with
        // 0x00020000 it gives 7, 7, -1, -1.
        const bool roman = (coverage & (kCoversSingleByte | kSymbolOnly)) != 0;
        fonts[kRomanSlot] = roman ? id : kNoScriptFont;
        links[kRomanSlot] = roman ? kFollowsJapanese : kOwnFont;
        fonts[kNumericSlot] = fonts[kRomanSlot];
        links[kNumericSlot] = kFollowsRoman;
    } else if ((coverage & kCoversSingleByte) != 0) {
        // A single-byte font serves no Japanese text: font 9 gives -1, -1, 9, 9. The kana and
        // Roman links stay as they came in.
        fonts[kJapaneseSlot] = kNoScriptFont;
        fonts[kKanaSlot] = kNoScriptFont;
        fonts[kRomanSlot] = id;
        fonts[kNumericSlot] = id;
        links[kNumericSlot] = kFollowsRoman;
    }
    return true;
}

// Takes one font for all scripts, symbol-only fonts included. Cancelling the emphasis reports its
// groups through CancelPending, while the font change itself is not reported here, unlike in
// SetFontForSlot.
void CInputStyle::SetWholeFont(int16_t id, bool cancelEmphasis) {
    if (cancelEmphasis) {
        CancelPending(ia::kItalic);
        CancelPending(ia::kBold);
    }
    // An unusable id empties the slots, and the record's font is blanked with them so that the two
    // agree.
    pending_.Font = SetScriptFonts(id, true) ? static_cast<uint16_t>(id) : kNoFontId;
    pending_.Flags |= Rec::kNotBlank;
}

// Drops pending italic and bold without a report, where CancelPending would fire their groups.
void CInputStyle::ClearEmphasis() {
    PutSwitch(pending_, Rec::kItalicShift, 0);
    PutSwitch(pending_, Rec::kBoldShift, 0);
}

// Gives one script slot a font, no font or a link to another slot, then passes the result on to
// the slots that follow it. An unknown slot is ignored.
void CInputStyle::SetFontForSlot(int16_t id, int32_t slot) {
    if (slot < kJapaneseSlot || slot > kNumericSlot) return;
    // Removing a font when no slot has one changes nothing that could be shown, so it returns
    // without a report.
    const bool noneLeft = id == kNoScriptFont && fonts_ == ScriptFonts{-1, -1, -1, -1};
    if (noneLeft) {
        pending_.Font = kNoFontId;
        return;
    }
    const size_t s = static_cast<size_t>(slot);
    const int16_t japanese = fonts_[kJapaneseSlot];
    switch (slot) {
        case kJapaneseSlot: fonts_[s] = id; break;
        case kKanaSlot:
        case kRomanSlot:
        case kNumericSlot:
            if (id == font_setting::kFollowJapanese) {
                // The font is copied now, and the link lets later changes of the Japanese slot
                // reach this one through SpreadToFollowers.
                fonts_[s] = japanese;
                links_[s] = kFollowsJapanese;
            } else if (id == font_setting::kFollowRoman && slot == kNumericSlot) {
                fonts_[s] = fonts_[kRomanSlot];
                links_[s] = kFollowsRoman;
            } else {
                fonts_[s] = id;
                // A font of its own cuts the link, so later changes of the leading slot pass this
                // one by.
                links_[s] = kOwnFont;
            }
            break;
        default: break;
    }
    // Runs after the slot is stored and hands on the resolved font, not the id that asked for a
    // link. If Roman is told to follow Japanese font 5 and numeric follows Roman, numeric becomes
    // 5 as well.
    SpreadToFollowers(slot, fonts_[s]);
    // The record's font says the input has fonts of its own: a script font left when this one
    // went or follows another.
    int16_t font = id;
    // Taking the font away from kana with the slots at 5, -1, 5, 5 finds 5 in the first slot, so
    // the record still says that fonts are pending.
    for (size_t other = 0; font < 0 && other < fonts_.size(); ++other) font = fonts_[other];
    pending_.Font = font >= 0 ? static_cast<uint16_t>(font) : kNoFontId;
    pending_.Flags |= Rec::kNotBlank;
    Fire(ig::kFont | ig::kBold | ig::kItalic);
}

// A slot outside the four cancels every font. Otherwise the slot and its followers are emptied,
// and the fonts are reported in either case.
void CInputStyle::CancelFont(int32_t slot) {
    if (slot < kJapaneseSlot || slot > kNumericSlot) {
        pending_.Font = kNoFontId;
        ClearScriptFonts();
    } else {
        const size_t s = static_cast<size_t>(slot);
        fonts_[s] = kNoScriptFont;
        // The emptied slot stops following, otherwise the next Japanese or Roman font would fill
        // it again. The Japanese slot leads and has no link to cut.
        if (slot != kJapaneseSlot) links_[s] = kOwnFont;
        SpreadToFollowers(slot, kNoScriptFont);
        if (fonts_ == ScriptFonts{-1, -1, -1, -1}) pending_.Font = kNoFontId;
    }
    Fire(ig::kFont | ig::kBold | ig::kItalic);
}

// Numeric may follow Japanese directly, which the loop covers, or by way of Roman, which needs the
// second step since its own link then names Roman.
void CInputStyle::SpreadToFollowers(int32_t slot, int16_t font) {
    if (slot == kJapaneseSlot) {
        for (size_t other = kKanaSlot; other < fonts_.size(); ++other) {
            if (links_[other] == kFollowsJapanese) fonts_[other] = font;
        }
    }
    const bool romanSpreads = slot == kRomanSlot || (slot == kJapaneseSlot && links_[kRomanSlot] == kFollowsJapanese);
    if (romanSpreads && links_[kNumericSlot] == kFollowsRoman) fonts_[kNumericSlot] = font;
}

// ---- at the caret ----

void CInputStyle::ReloadFromCaret() {
    // Taken before the record is overwritten: the copies supply the held attributes below and are
    // what the new values are compared with.
    previous_ = pending_;
    previousFonts_ = fonts_;
    // Read at the caret's character index: a deferred placement of the caret stays pending.
    CEditCaret& caret = root_.GetCaretAsPlaced();
    pending_ = caret.ReadInputSource();
    if (caret.HoldsInputStyle()) {
        // The held attributes stay what the input had.
        pending_.CharSize = previous_.CharSize;
        PutSwitch(pending_, Rec::kAdjustmentShift, previous_.GetSwitch(Rec::kAdjustmentShift));
        pending_.CharHRatio = previous_.CharHRatio;
        pending_.CharVRatio = previous_.CharVRatio;
        pending_.Font = previous_.Font;
        // While the style is held, the script fonts are not derived anew; they stay as they were
        // unless the held record has no font.
        if (pending_.Font == kNoFontId) ClearScriptFonts();
    } else if (pending_.Font == kNoFontId) {
        ClearScriptFonts();
    } else if (!SetScriptFonts(static_cast<int16_t>(pending_.Font), false)) {
        // A symbol-only font is not forced here, so it is refused. DeriveScriptFonts has emptied
        // the slots by then, and the record's font must follow.
        pending_.Font = kNoFontId;
    }

    // While the input style is held, its size, fonts and emphasis are not reported.
    uint32_t groups = 0;
    if (!caret.HoldsInputStyle()) {
        if (pending_.CharSize != previous_.CharSize) groups |= ig::kPoint;
        // The slots are compared as well, because SetFontForSlot can leave the same record font
        // over different script fonts.
        if (pending_.Font != previous_.Font || fonts_ != previousFonts_) groups |= ig::kFont | ig::kBold | ig::kItalic;
        if (pending_.GetSwitch(Rec::kItalicShift) != previous_.GetSwitch(Rec::kItalicShift)) groups |= ig::kItalic;
        if (pending_.GetSwitch(Rec::kBoldShift) != previous_.GetSwitch(Rec::kBoldShift)) groups |= ig::kBold;
    }
    // Uses a remembered style of its own, so a change seen here is still reported by
    // CheckParagraphStyle, and the other way round.
    groups |= ParaStyleChange(reloadParaStyle_);
    // These are compared whether or not the style is held. Size, font and emphasis depend on the
    // hold and are dealt with above.
    static constexpr int32_t kCompared[] = {ia::kUnderLine, ia::kPattern,    ia::kUpperLine, ia::kStrikeThrough,
                                            ia::kCharBorder, ia::kOpenFaceEdge, ia::kReverse, ia::kRotateAngle,
                                            ia::kCharColor,  ia::kShadow,     ia::kAsideDot};
    for (const int32_t code : kCompared) {
        if (PendingIn(previous_, code) != PendingIn(pending_, code)) groups |= GroupOf(code);
    }
    Fire(groups);
}

// Picks the font for one character: its script must match a slot that has a font able to draw it.
// -1 when no slot fits.
int16_t CInputStyle::ScriptFontOf(char16_t unit, const ScriptFonts& fonts) const {
    std::array<plat::FontDescription, 4> faces{};
    std::array<const plat::FontDescription*, 4> pointers{};
    CFontTable* table = FontTable();
    for (size_t s = 0; s < fonts.size(); ++s) {
        // A slot without a readable font keeps a null pointer, so the classifier receives four
        // entries in slot order whatever is missing.
        if (fonts[s] < 0 || table == nullptr || !table->GetDescription(fonts[s], faces[s])) continue;
        pointers[s] = &faces[s];
    }
    const uint32_t answer = plat::ClassifyCharScript(unit, pointers);
    const uint32_t script = plat::HighHalf(answer);
    const uint32_t drawable = plat::LowHalf(answer);
    static constexpr std::array<std::pair<uint32_t, int32_t>, 4> kOrder{{
        {plat::char_script::kNumeric, kNumericSlot},
        {plat::char_script::kRoman, kRomanSlot},
        {plat::char_script::kKana, kKanaSlot},
        {plat::char_script::kJapanese, kJapaneseSlot},
    }};
    // The order decides when a character has several script bits: one that is both numeric and
    // Roman takes the numeric font, and the Roman one if the numeric slot is empty or cannot draw
    // it. Bit s of drawable belongs to slot s.
    for (const auto& [bit, slot] : kOrder) {
        const size_t s = static_cast<size_t>(slot);
        if ((script & bit) != 0 && fonts[s] >= 0 && (drawable & (1u << s)) != 0) return fonts[s];
    }
    return -1;
}

void CInputStyle::FillScriptRecords(const CTextAttrRecord& record, const ScriptFonts& fonts,
                                    std::span<const char16_t> units, std::span<CTextAttrRecord> records) const {
    const size_t n = std::min(units.size(), records.size());
    // Every record gets the base first, so records beyond the last unit keep the base's font.
    // Units beyond the last record are ignored.
    for (size_t i = 0; i < records.size(); ++i) records[i] = record;
    for (size_t i = 0; i < n; ++i) {
        const int16_t font = ScriptFontOf(units[i], fonts);
        records[i].Font = font >= 0 ? static_cast<uint16_t>(font) : kNoFontId;
        if (font >= 0) records[i].Flags |= Rec::kNotBlank;
    }
}

// Without a pending font all records are plain copies of the pending values; otherwise each
// character gets the font of its script.
void CInputStyle::MakeTypedRecords(std::span<const char16_t> units, std::span<CTextAttrRecord> records) {
    if (pending_.Font == kNoFontId) {
        std::fill(records.begin(), records.end(), pending_);
        return;
    }
    FillScriptRecords(pending_, fonts_, units, records);
    const uint16_t atCaret = root_.GetCaretAsPlaced().ReadInputSource().Font;
    // Compares the last typed character's font with the one at the caret. If the caret stands in
    // font 5 and a final digit took font 9, the font groups are reported. The empty test must come
    // before back().
    if (!records.empty() && atCaret != kNoFontId && records.back().Font != atCaret) {
        Fire(ig::kFont | ig::kBold | ig::kItalic);
    }
}

// Builds records for replacing text from the base record, with the script fonts taken from the
// held style or else from the base's own font. The style itself is not changed.
void CInputStyle::MakeReplaceRecords(const CTextAttrRecord& base, std::span<const char16_t> units,
                                     std::span<CTextAttrRecord> records) const {
    CTextAttrRecord record = base;
    ScriptFonts fonts = fonts_;
    bool scripted = true;
    if (root_.GetCaret().HoldsInputStyle()) {
        // The held attributes are the style's, pending or not.
        record.CharSize = pending_.CharSize;
        PutSwitch(record, Rec::kAdjustmentShift, pending_.GetSwitch(Rec::kAdjustmentShift));
        record.CharHRatio = pending_.CharHRatio;
        record.CharVRatio = pending_.CharVRatio;
        record.Font = pending_.Font;
    } else {
        // The base's own script fonts; the style's are left as they are.
        std::array<uint8_t, 4> links = links_;
        scripted = DeriveScriptFonts(static_cast<int16_t>(record.Font), false, fonts, links);
    }
    // A font that no script takes stays the record's own rather than being dropped.
    if (record.Font == kNoFontId || !scripted) {
        // After a refusal the derived slots are all empty, so going on to FillScriptRecords would
        // blank the font of every record.
        std::fill(records.begin(), records.end(), record);
        return;
    }
    FillScriptRecords(record, fonts, units, records);
}

// The records are input as well: on entry a record's Font tells whether its character already has
// a font. Different lengths return 0 with the records untouched.
int CInputStyle::MakeInsertRecords(const CTextAttrRecord& base, std::span<const char16_t> units,
                                   std::span<CTextAttrRecord> records) const {
    if (units.size() != records.size()) return 0;
    constexpr char16_t kTab = 9;
    constexpr char16_t kBreakControl = 4;
    constexpr char16_t kFirstPrintable = 32;
    // The base font in every script slot; ScriptFontOf keeps it where it is usable.
    ScriptFonts baseFonts{-1, -1, -1, -1};
    if (base.Font != kNoFontId) baseFonts.fill(static_cast<int16_t>(base.Font));
    for (size_t i = 0; i < units.size(); ++i) {
        CTextAttrRecord& record = records[i];
        const char16_t unit = units[i];
        // Tabs and control characters fail this test even when they carry a font, and so reach
        // their own cases below.
        if (record.Font != kNoFontId && unit >= kFirstPrintable) {
            // Saved first, because copying the base overwrites the record's own font.
            const uint16_t own = record.Font;
            record = base;
            record.Font = own;
            record.Flags |= Rec::kNotBlank;
        } else if (unit == kTab) {
            // A tab keeps the base's other attributes, such as line kinds and colours, but drops
            // its font, size, ratios, spacing, shift and emphasis.
            record = base;
            record.Font = kNoFontId;
            record.CharSize = 0;
            record.CharHRatio = 0;
            record.CharVRatio = 0;
            record.CharSpace = 0;
            record.BaseShift = 0;
            for (const uint32_t shift : {Rec::kAdjustmentShift, Rec::kCharSpaceUnitShift, Rec::kBasePositionShift,
                                         Rec::kBaseShiftUnitShift, Rec::kProhibitDivideShift, Rec::kBoldShift,
                                         Rec::kItalicShift}) {
                PutSwitch(record, shift, 0);
            }
        } else if (unit < kFirstPrintable) {
            // Other control characters take nothing from the base, except that unit 4 receives two
            // of its switches.
            FillDefaultAttrs(&record, 1);
            if (unit == kBreakControl) {
                PutSwitch(record, Rec::kProhibitDivideShift, base.GetSwitch(Rec::kProhibitDivideShift));
                PutSwitch(record, Rec::kClosenessShift, base.GetSwitch(Rec::kClosenessShift));
            }
        } else {
            record = base;
            // The base font is used just where it covers the character's script and can draw it;
            // otherwise the record is left without a font.
            const int16_t font = base.Font != kNoFontId ? ScriptFontOf(unit, baseFonts) : -1;
            record.Font = font >= 0 ? static_cast<uint16_t>(font) : kNoFontId;
            if (font >= 0) record.Flags |= Rec::kNotBlank;
        }
    }
    return 1;
}

// ---- for the composition display ----

std::optional<int32_t> CInputStyle::TextValueAtCaret(int32_t readCode) const {
    CStyleParaCursor cursor(root_.GetLayoutState());
    std::optional<CCharAttrValue> value;
    // The return value is dropped because the optional already tells whether a value was read.
    static_cast<void>(cursor.GetCharAttrAtCaret(root_.GetCaret(), readCode, value));
    return value ? std::optional<int32_t>(value->value) : std::nullopt;
}

uint32_t CInputStyle::ParaStyleChange(int32_t& lastSeen) const {
    // The style entry of the caret's paragraph, read on the line the caret stands on so that
    // nothing is laid out for it; a caret whose placement is deferred is read once it is placed.
    CEditCaret& caret = root_.GetCaretAsPlaced();
    // Returns before lastSeen is touched, so a style change at a deferred caret is still found by
    // the next call.
    if (caret.IsPlacementDeferred()) return 0;
    CStyleParaCursorEx cursor(root_.GetLayoutState());
    char16_t unit = 0;
    int32_t count = 0;
    const int32_t line = caret.GetParaIndex();
    // Each step needs the one before it: the text is selected, the paragraph sought, then its
    // style read. A seek that lands on another line counts as not read.
    const bool read = line >= 0 && cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) != 0 &&
                      cursor.SeekPara(line) == line && cursor.GetParaAttr(para_key::kStyle, &unit, 1, count) != 0 &&
                      count >= 1;
    // A style id is a 16-bit unit, so -1 cannot clash with one. Since lastSeen starts at -1, a
    // first paragraph without a style reports nothing.
    const int32_t id = read ? unit : -1;
    if (id == lastSeen) return 0;
    lastSeen = id;
    return ig::kParagraphStyle;
}

// Returns the group instead of firing it and leaves the report to the caller.
uint32_t CInputStyle::CheckParagraphStyle() { return ParaStyleChange(checkedParaStyle_); }

int32_t CInputStyle::CompositionRatio(bool horizontal) const {
    // The caret's read codes of the two ratios, per cent.
    constexpr int32_t kReadVRatio = 11;
    constexpr int32_t kReadHRatio = 14;
    constexpr int32_t kFullRatio = 100;
    const uint8_t pending = horizontal ? pending_.CharHRatio : pending_.CharVRatio;
    // The pending ratio comes first, then the text's at the caret, then 100. With none pending, a
    // text ratio of 80 gives 80, and 0 or an unreadable one gives 100.
    if (pending != 0) return pending;
    const std::optional<int32_t> text = TextValueAtCaret(horizontal ? kReadHRatio : kReadVRatio);
    return text && *text > 0 ? *text : kFullRatio;
}

int16_t CInputStyle::CompositionFont(int32_t slot) const {
    constexpr int32_t kReadFont = 84;
    if (slot >= kJapaneseSlot && slot <= kNumericSlot && fonts_[static_cast<size_t>(slot)] >= 0) {
        return fonts_[static_cast<size_t>(slot)];
    }
    // Reached for a slot outside the four as well as for an empty one. The text's font then stands
    // in, and kNoFontId or no value gives -1.
    const std::optional<int32_t> text = TextValueAtCaret(kReadFont);
    return text && *text >= 0 && *text < static_cast<int32_t>(kNoFontId) ? static_cast<int16_t>(*text) : int16_t{-1};
}

}  // namespace vlk
