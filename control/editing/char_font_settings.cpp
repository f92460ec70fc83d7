/*
 * Turns a macro argument into a font or an emphasis keyword, stores it in the font slots of a
 * change, and applies that change to character records. DecodeFontArg sends numbers to
 * DecodeFontCode and strings to DecodeFontName; SetFontInChange then fills one slot or those the
 * font fits, and ApplyFontsToRecord picks the slot for a character by its script. The font table
 * is the shared state: decoding a name, applying a service font and cancelling emphasis may all
 * enter faces in it. Whether a font counts as a table font or a service font decides if the
 * character's earlier bold and italic survive.
 */
#include "control/editing/char_font_settings.h"

#include <array>
#include <optional>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_attr_record.h"
#include "platform/text/char_script.h"
#include "platform/text/font_service.h"
#include "platform/util/word_packing.h"

namespace vlk::char_font_setting {

namespace {

namespace fs = font_setting;

// An exclusive limit on names sent to the font service: 69 units pass, 70 do not. Names already in
// the font table are found before it is tested.
constexpr size_t kMostNameUnits = 70;
constexpr std::u16string_view kKeepPrefix = u"不変,";
constexpr std::u16string_view kKeep = u"不変";
// The character dialog's word for a face or style it leaves as it is.
constexpr std::u16string_view kDialogKeep = u"変更しない";

// Booleans and floating values count as numbers too and are read as font codes. A string of digits
// does not; it is taken as a font name.
bool IsNumber(uint32_t type) {
    using namespace kelto::macro_type;
    return type == kBool || type == kByte || type == kShort || type == kLong || type == kSingle || type == kDouble;
}

// The whole text must match, so a different space or a further style word gives kInvalid.
int16_t KeywordOf(std::u16string_view text) {
    struct Keyword {
        std::u16string_view text;
        int16_t kind;
    };
    static constexpr std::array<Keyword, 6> kKeywords{{
        {u"不変,斜体", fs::kItalic},
        {u"不変,太字", fs::kBold},
        {u"不変,強調", fs::kBold},
        {u"不変,太字 斜体", fs::kBoldItalic},
        {u"不変,強調 斜体", fs::kBoldItalic},
        {u"不変,標準", fs::kRegular},
    }};
    for (const Keyword& keyword : kKeywords) {
        if (keyword.text == text) return keyword.kind;
    }
    return fs::kInvalid;
}

// Bold that the service merely simulates does not count, so such a face is treated as a plain one
// when emphasis is carried over or cancelled.
bool IsBoldFace(const plat::FontDescription& face) {
    return face.weight >= plat::kBoldThreshold && (face.flags & plat::font_flag::kSimulatedBold) == 0;
}
bool IsItalicFace(const plat::FontDescription& face) {
    return face.italic != 0 && (face.flags & plat::font_flag::kSimulatedItalic) == 0;
}
bool IsOn(uint32_t state) { return state == 1 || state == 2; }

// A switch is two bits wide, so both go: a shift of 4 would clear 0x30.
void ClearSwitch(CTextAttrRecord& record, uint32_t shift) { record.Flags &= ~(3u << shift); }

// The face of the table font id in the given emphasis, entered in the table; none when the
// service lacks it.
std::optional<int16_t> FaceVariant(CFontTable& table, int16_t id, uint32_t styleClass) {
    plat::FontDescription chosen;
    plat::FontDescription variant;
    int16_t variantId = -1;
    // The order matters: the description supplies the name for the query, and the table is asked
    // to add a face only after the service has found one.
    if (!table.GetDescription(id, chosen) ||
        !plat::CurrentFontService().QueryFont(chosen.FaceName(), styleClass, variant) ||
        !table.FindOrAddFont(variantId, variant)) {
        return std::nullopt;
    }
    return variantId;
}

// The slot of the character among the slots that `set` says are set, by the classifier.
int32_t PickSlot(const CCharAttrChange& change, char16_t code, bool byFont) {
    std::array<const plat::FontDescription*, kCharFontSlots> faces{};
    for (size_t s = 0; s < faces.size(); ++s) faces[s] = &change.fonts[s];
    // The high half of the answer holds the character's script bits, the low half one bit for each
    // slot whose face can draw it.
    const uint32_t answer = plat::ClassifyCharScript(code, faces);
    const uint32_t script = plat::HighHalf(answer);
    uint32_t drawable = plat::LowHalf(answer);
    for (int32_t s = 0; s < kCharFontSlots; ++s) {
        // A keyword, no font or a following font has no face: it serves its slot's script.
        if (!byFont || change.fontIds[static_cast<size_t>(s)] < 0) drawable |= 1u << s;
    }
    // A character may belong to several scripts, so the order decides. If both the numeric and
    // roman bits are set and slot 3 is unset or cannot draw the character, slot 2 is tried next.
    // With no match the result is -1 and the caller leaves the record alone.
    constexpr std::array<std::pair<uint32_t, int32_t>, 4> kOrder{{
        {plat::char_script::kNumeric, 3},
        {plat::char_script::kRoman, 2},
        {plat::char_script::kKana, 1},
        {plat::char_script::kJapanese, 0},
    }};
    for (const auto& [bit, slot] : kOrder) {
        const bool set = byFont ? change.SetsFontBySlot(slot) : change.SetsKeywordBySlot(slot);
        if ((script & bit) != 0 && set && (drawable & (1u << slot)) != 0) return slot;
    }
    return -1;
}

// A keyword replaces the emphasis instead of adding to it: italic on a bold character clears the
// bold switch. Kinds that are fonts fall to the default and change nothing.
void ApplyKeyword(int16_t kind, CTextAttrRecord& record) {
    switch (kind) {
        case fs::kItalic:
            record.SetItalic(true);
            ClearSwitch(record, CTextAttrRecord::kBoldShift);
            break;
        case fs::kBold:
            record.SetBold(true);
            ClearSwitch(record, CTextAttrRecord::kItalicShift);
            break;
        case fs::kBoldItalic:
            record.SetBold(true);
            record.SetItalic(true);
            break;
        case fs::kRegular:
            record.SetBold(false);
            record.SetItalic(false);
            break;
        default: break;
    }
}

}  // namespace

CFontTable* DocumentFontTable(CParaCursor& cursor) {
    ITextDocument* document = cursor.GetState().GetTextStores().GetTextDocument();
    return document != nullptr ? document->GetFontTable() : nullptr;
}

// Slots 0 and 1 need one of the class bits 17 to 21; slots 2 and 3 also accept bit 0 or bit 31. A
// font with bit 0 alone thus fits slots 2 and 3, while one with bit 17 fits all four.
bool FontFitsSlot(const plat::FontDescription& font, int32_t slot) {
    constexpr uint32_t kEastAsian = 0x003E0000;
    constexpr uint32_t kLatinOrSymbol = 0x80000001;
    switch (slot) {
        case 0:
        case 1: return (font.classBits & kEastAsian) != 0;
        case 2:
        case 3: return (font.classBits & (kLatinOrSymbol | kEastAsian)) != 0;
        case kAllSlots: return true;
        default: return false;
    }
}

// A slot can follow only a lower one: code 2 is refused for slot 0, and code 3 for slots 0 to 2.
// kAllSlots passes both tests, and SetFontInChange later leaves out the slots that cannot follow.
// id is untouched on failure.
bool DecodeFontCode(int32_t slot, int32_t code, int16_t& id) {
    if (slot < 0 || slot > kAllSlots) return false;
    if (code == 0) {
        id = fs::kNoFont;
        return true;
    }
    if (code == 2 && slot >= 1) {
        id = fs::kFollowJapanese;
        return true;
    }
    if (code == 3 && slot >= 3) {
        id = fs::kFollowRoman;
        return true;
    }
    return false;
}

// Gives a keyword kind, or kServiceFont with face filled, or kInvalid. For "ABC,不変" end is 3, the
// rest is a keep word, and "ABC" is queried as a regular face. "ABC,Bold" is refused here because
// it names a style of its own; DecodeFontName then queries it whole.
int16_t ParseFontKeyword(std::u16string_view text, plat::FontDescription& face) {
    if (text.substr(0, kKeepPrefix.size()) == kKeepPrefix) return KeywordOf(text);
    const size_t comma = text.find(u',');
    const size_t end = comma == std::u16string_view::npos ? text.size() : comma;
    if (end == 0 || end >= kMostNameUnits) return fs::kInvalid;
    if (comma != std::u16string_view::npos) {
        const std::u16string_view rest = text.substr(comma + 1);
        if (!rest.empty() && rest != kKeep && rest != kDialogKeep) return fs::kInvalid;
    }
    return plat::CurrentFontService().QueryFont(text.substr(0, end), plat::font_style_class::kRegular, face)
               ? fs::kServiceFont
               : fs::kInvalid;
}

Decoded DecodeFontName(CFontTable* table, int32_t slot, std::u16string_view name) {
    Decoded out;
    if (table == nullptr || name.empty() || slot < 0 || slot > kAllSlots) return out;
    CWString key;
    // Table keys join face and style, so a bare face name is given an empty style before the
    // lookup.
    if (name.find(u',') == std::u16string_view::npos) {
        CFontTable::ComposeKey(name, u"", key);
    } else {
        key = CWString(name);
    }
    int16_t id = -1;
    if (table->GetFontByName(key.View(), id, out.face)) {
        // A table font that does not fit the slot ends the search; the service is not asked for
        // another face of that name.
        if (FontFitsSlot(out.face, slot)) {
            out.kind = fs::kTableFont;
            out.id = id;
        } else {
            out.face = {};
        }
        return out;
    }
    int16_t kind = ParseFontKeyword(name, out.face);
    // Keywords have no face or id, so they skip the slot test and the table. The test relies on
    // the keyword constants lying together from kItalic to kRegular.
    if (kind >= fs::kItalic && kind <= fs::kRegular) {
        out.kind = kind;
        return out;
    }
    if (kind == fs::kInvalid && name.size() < kMostNameUnits &&
        plat::CurrentFontService().QueryFont(name, plat::font_style_class::kAsNamed, out.face)) {
        // A face found by its full name carries its own style, so it is marked as a table font and
        // ApplySlotToRecord will not add the earlier emphasis to it.
        kind = fs::kTableFont;
    }
    // Adding comes last, so a face that does not fit the slot is never entered in the table.
    if (kind == fs::kInvalid || !FontFitsSlot(out.face, slot) || !table->FindOrAddFont(id, out.face)) {
        out.face = {};
        return out;
    }
    out.kind = kind;
    out.id = id;
    return out;
}

Decoded DecodeFontArg(CFontTable* table, const kelto::CMacroValue& argument, int32_t slot) {
    if (IsNumber(argument.GetType())) {
        Decoded out;
        if (DecodeFontCode(slot, argument.ToLong(), out.id)) out.kind = fs::kTableFont;
        return out;
    }
    if (argument.GetType() != kelto::macro_type::kString) return {};
    kelto::CMacroString text;
    argument.ToString(text);
    return DecodeFontName(table, slot, text.View());
}

bool SetFontInChange(CFontTable* table, int32_t slot, const Decoded& font, CCharAttrChange& change) {
    if (font.kind < fs::kTableFont || font.kind > fs::kServiceFont || slot < 0 || slot > kAllSlots) return false;
    const bool byFont = font.kind == fs::kTableFont || font.kind == fs::kServiceFont;
    plat::FontDescription face;
    // Negative ids stand for no font or a following font and have no description, so they pass
    // without a table.
    if (byFont && font.id >= 0 && (table == nullptr || !table->GetDescription(font.id, face))) return false;
    if (slot < kAllSlots) {
        change.SetSlotFont(slot, font.kind, font.id, face);
        return true;
    }
    bool any = false;
    // For all slots, those that do not suit are skipped: following Japanese goes to slots 1 to 3,
    // following Roman to slot 3, and keywords and no font to all. The result is false when no slot
    // took the font.
    for (int32_t s = 0; s < kCharFontSlots; ++s) {
        bool fits = true;
        if (byFont && font.id >= 0) fits = FontFitsSlot(face, s);
        if (byFont && font.id == fs::kFollowJapanese) fits = s != 0;
        if (byFont && font.id == fs::kFollowRoman) fits = s == 3;
        if (!fits) continue;
        change.SetSlotFont(s, font.kind, font.id, face);
        any = true;
    }
    return any;
}

bool ApplySlotToRecord(CFontTable* table, const CCharAttrChange& change, int32_t slot, CTextAttrRecord& record,
                       const std::function<int16_t(int16_t followId)>& follow, const ContextFont& contextFont) {
    if (slot < 0 || slot >= kCharFontSlots) return false;
    const auto s = static_cast<size_t>(slot);
    bool changed = false;
    if (change.SetsFontBySlot(slot)) {
        int16_t id = change.fontIds[s];
        if (id == fs::kFollowJapanese || id == fs::kFollowRoman) id = follow(id);
        if (change.fontKinds[s] == fs::kServiceFont && table != nullptr && id >= 0) {
            // 0xFFFF means the record has no font of its own, so the emphasis to keep is read from
            // the surrounding font.
            const int16_t current = record.Font != 0xFFFF ? static_cast<int16_t>(record.Font) : contextFont();
            plat::FontDescription currentFace;
            uint32_t styles = 0;
            if (current >= 0 && table->GetDescription(current, currentFace)) {
                // Emphasis moves to the new face only if it came from the old face. With the
                // switch on, the switch stays in the record and keeps the emphasis by itself.
                if (IsBoldFace(currentFace) && !IsOn(record.GetSwitch(CTextAttrRecord::kBoldShift))) {
                    styles |= plat::font_style_class::kBold;
                }
                if (IsItalicFace(currentFace) && !IsOn(record.GetSwitch(CTextAttrRecord::kItalicShift))) {
                    styles |= plat::font_style_class::kItalic;
                }
            }
            // A bold old face with its switch off asks for the bold variant of the new font; if
            // the service lacks it, the regular face is used.
            if (styles != 0) id = FaceVariant(*table, id, styles).value_or(id);
        } else {
            // Other fonts bring their own style, so switches left from the earlier font are
            // dropped.
            ClearSwitch(record, CTextAttrRecord::kBoldShift);
            ClearSwitch(record, CTextAttrRecord::kItalicShift);
        }
        record.Font = id >= 0 ? static_cast<uint16_t>(id) : CTextAttrRecord::Blank().Font;
        record.Flags |= CTextAttrRecord::kNotBlank;
        changed = true;
    }
    if (change.SetsKeywordBySlot(slot)) {
        ApplyKeyword(change.fontKinds[s], record);
        changed = true;
    }
    return changed;
}

bool ApplyFontsToRecord(CFontTable* table, const CCharAttrChange& change, CTextAttrRecord& record, char16_t code,
                        const std::function<int16_t(int16_t followId)>& follow, const ContextFont& contextFont) {
    // A slot is set either by a font or by a keyword, so the font's slot applies its font alone.
    bool changed = false;
    if (change.SetsAnyFont()) {
        const int32_t slot = PickSlot(change, code, true);
        if (slot >= 0) changed = ApplySlotToRecord(table, change, slot, record, follow, contextFont);
    }
    // Keywords get their own pick because another slot may hold them, and they come after the font
    // because setting a font can clear the switches they set.
    if (change.SetsAnyKeyword()) {
        const int32_t slot = PickSlot(change, code, false);
        if (slot >= 0) {
            ApplyKeyword(change.fontKinds[static_cast<size_t>(slot)], record);
            changed = true;
        }
    }
    return changed;
}

void CancelEmphasisInRecord(CFontTable* table, bool bold, bool italic, CTextAttrRecord& record) {
    const auto clearStates = [&] {
        if (bold) ClearSwitch(record, CTextAttrRecord::kBoldShift);
        if (italic) ClearSwitch(record, CTextAttrRecord::kItalicShift);
    };
    plat::FontDescription face;
    const auto font = static_cast<int16_t>(record.Font);
    if (record.Font == 0xFFFF || table == nullptr || font < 0 || !table->GetDescription(font, face)) {
        clearStates();
        return;
    }
    const bool boldFace = IsBoldFace(face);
    const bool italicFace = IsItalicFace(face);
    // The face does not supply the emphasis being cancelled, so clearing the switches is enough
    // and the font stays.
    if (!(bold && boldFace) && !(italic && italicFace)) {
        clearStates();
        return;
    }
    // Builds the style that remains. Cancelling bold on a bold italic face leaves italic alone,
    // with the regular bit removed; cancelling both leaves regular.
    uint32_t styles = plat::font_style_class::kRegular;
    if (boldFace && !bold) styles |= plat::font_style_class::kBold;
    if (italicFace && !italic) styles |= plat::font_style_class::kItalic;
    if (styles != plat::font_style_class::kRegular) styles &= ~plat::font_style_class::kRegular;
    if (const std::optional<int16_t> plain = FaceVariant(*table, font, styles)) {
        record.Font = static_cast<uint16_t>(*plain);
        ClearSwitch(record, CTextAttrRecord::kBoldShift);
        ClearSwitch(record, CTextAttrRecord::kItalicShift);
    } else {
        // Without a plainer face the font itself stays emphasized, so the switch is set to off
        // rather than cleared.
        if (bold) record.SetBold(false);
        if (italic) record.SetItalic(false);
    }
    record.Flags |= CTextAttrRecord::kNotBlank;
}

// The numbers differ from the codes DecodeFontCode takes: following Japanese is set with 2 and
// read as 1. For no font or an unknown id, out keeps the value it came with.
void FontIdToValue(const CFontTable* table, int16_t id, kelto::CMacroValue& out) {
    if (id == fs::kFollowRoman) {
        out.SetLong(2);
        return;
    }
    if (id == fs::kFollowJapanese) {
        out.SetLong(1);
        return;
    }
    CWString name;
    if (id < 0 || table == nullptr || !table->GetFontKey(id, name)) return;
    out.SetString(kelto::CMacroString::ConstructFromWide(std::u16string(name.View()).c_str()));
}

}  // namespace vlk::char_font_setting
