// The font and character-style commands of the style cursor (see style_para_cursor.h): font
// arguments, the font of the characters of one class or of all, and the names of fonts and
// character styles.

#include <array>
#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "platform/text/font_service.h"

namespace vlk {

namespace {

using namespace char_attr_span;

constexpr int32_t kAllSlots = 4;
constexpr int32_t kSlotCount = 4;
constexpr int16_t kNoFontId = -1;
constexpr int16_t kFollowJapanese = -2;
constexpr int16_t kFollowRoman = -3;

// Statuses of a parsed font.
constexpr int32_t kRefused = -1;
constexpr int32_t kTableFont = 0;
constexpr int32_t kItalicKeyword = 1;
constexpr int32_t kBoldKeyword = 2;
constexpr int32_t kBoldItalicKeyword = 3;
constexpr int32_t kPlainKeyword = 4;
constexpr int32_t kServiceFont = 5;

// Whether a font may serve a slot: Japanese and kana need an East Asian code page, Roman and
// numeric Latin 1 or symbols.
bool FontFitsSlot(const CFontDescription& font, int32_t slot) {
    constexpr uint32_t kEastAsian = 0x003E0000;
    constexpr uint32_t kLatinOrSymbol = 0x80000001;
    switch (slot) {
        case 0:
        case 1: return (font.classBits & kEastAsian) != 0;
        case 2:
        case 3: return (font.classBits & kLatinOrSymbol) != 0;
        case kAllSlots: return true;
        default: return false;
    }
}

// The special codes of a number: 0 no font in every slot, 2 follow the Japanese font in
// slots 1-4, 3 follow the Roman font in slots 3 and 4.
CCharFontArg SpecialFont(int32_t code, int32_t slot) {
    if (code == 0) return {kTableFont, kNoFontId};
    if (code == 2 && slot >= 1 && slot <= kAllSlots) return {kTableFont, kFollowJapanese};
    if (code == 3 && slot >= 3 && slot <= kAllSlots) return {kTableFont, kFollowRoman};
    return {};
}

int32_t KeywordOf(std::u16string_view name) {
    struct Keyword {
        std::u16string_view name;
        int32_t status;
    };
    static constexpr std::array<Keyword, 6> kKeywords{{
        {u"不変,斜体", kItalicKeyword},
        {u"不変,太字", kBoldKeyword},
        {u"不変,強調", kBoldKeyword},
        {u"不変,太字 斜体", kBoldItalicKeyword},
        {u"不変,強調 斜体", kBoldItalicKeyword},
        {u"不変,標準", kPlainKeyword},
    }};
    for (const Keyword& keyword : kKeywords) {
        if (keyword.name == name) return keyword.status;
    }
    return kRefused;
}

bool IsNumber(uint32_t type) {
    using namespace kelto::macro_type;
    return type == kBool || type == kByte || type == kShort || type == kLong || type == kSingle || type == kDouble;
}

void ClearSwitch(CTextAttrRecord& record, uint32_t shift) { record.Flags &= ~(3u << shift); }

// The font change of one call: the parsed font of each slot, with the fonts the following codes
// stand for resolved at the span's first character.
struct FontChange {
    std::array<bool, kSlotCount> given{};
    std::array<CCharFontArg, kSlotCount> fonts{};
    std::array<int16_t, kSlotCount> followed{kNoFontId, kNoFontId, kNoFontId, kNoFontId};
};

// Applies the slot's font to one character's record.
void ApplyFont(const FontChange& change, CTextAttrRecord& record, char16_t code) {
    const int32_t slot = CharClassOf(code, false);
    if (slot < 0 || slot >= kSlotCount || !change.given[static_cast<size_t>(slot)]) return;
    const CCharFontArg& font = change.fonts[static_cast<size_t>(slot)];
    switch (font.status) {
        case kItalicKeyword:
            record.SetItalic(true);
            ClearSwitch(record, CTextAttrRecord::kBoldShift);
            break;
        case kBoldKeyword:
            record.SetBold(true);
            ClearSwitch(record, CTextAttrRecord::kItalicShift);
            break;
        case kBoldItalicKeyword:
            record.SetBold(true);
            record.SetItalic(true);
            break;
        case kPlainKeyword:
            record.SetBold(false);
            record.SetItalic(false);
            break;
        default: {
            int16_t id = font.id;
            if (id == kFollowJapanese || id == kFollowRoman) id = change.followed[static_cast<size_t>(slot)];
            record.Font = id >= 0 ? static_cast<uint16_t>(id) : CTextAttrRecord::Blank().Font;
            ClearSwitch(record, CTextAttrRecord::kBoldShift);
            ClearSwitch(record, CTextAttrRecord::kItalicShift);
            break;
        }
    }
    record.Flags |= CTextAttrRecord::kNotBlank;
    char_attr_record::BlankIfBare(record);
}

}  // namespace

ITextDocument* CStyleParaCursor::Document() const { return GetState().GetTextStores().GetTextDocument(); }

CCharFontArg CStyleParaCursor::ParseFontArg(const kelto::CMacroValue& argument, int32_t slot) {
    if (slot < 0 || slot > kAllSlots) return {};
    if (IsNumber(argument.GetType())) return SpecialFont(argument.ToLong(), slot);
    if (argument.GetType() != kelto::macro_type::kString) return {};
    kelto::CMacroString holder;
    argument.ToString(holder);
    const std::u16string name(holder.View());
    if (name.rfind(u"不変,", 0) == 0) {
        const int32_t keyword = KeywordOf(name);
        return keyword == kRefused ? CCharFontArg{} : CCharFontArg{keyword, 0};
    }
    ITextDocument* document = Document();
    CFontTable* table = document != nullptr ? document->GetFontTable() : nullptr;
    if (table == nullptr || name.empty()) return {};
    CWString key;
    if (name.find(u',') == std::u16string::npos) {
        CFontTable::ComposeKey(name, u"", key);
    } else {
        key = CWString(name);
    }
    int16_t id = kNoFontId;
    CFontDescription description;
    if (table->GetFontByName(key.View(), id, description)) {
        return FontFitsSlot(description, slot) ? CCharFontArg{kTableFont, id} : CCharFontArg{};
    }
    if (!plat::CurrentFontService().QueryFont(name, plat::font_style_class::kAsNamed, description) ||
        !FontFitsSlot(description, slot) || !table->FindOrAddFont(id, description)) {
        return {};
    }
    return {kServiceFont, id};
}

namespace {

// The change of a font given for one slot or for all.
bool MakeFontChange(CStyleParaCursor& cursor, const Span& span, int32_t slot, const CCharFontArg& font,
                    FontChange& change) {
    if (font.status == kRefused || slot < 0 || slot > kAllSlots) return false;
    CFontDescription description;
    const bool named = font.status == kTableFont || font.status == kServiceFont;
    ITextDocument* document = cursor.GetState().GetTextStores().GetTextDocument();
    CFontTable* table = document != nullptr ? document->GetFontTable() : nullptr;
    if (named && font.id >= 0 && (table == nullptr || !table->GetDescription(font.id, description))) return false;
    for (int32_t s = 0; s < kSlotCount; ++s) {
        bool given = slot == kAllSlots || slot == s;
        if (slot == kAllSlots && named) {
            if (font.id >= 0) given = FontFitsSlot(description, s);
            if (font.id == kFollowJapanese) given = s != 0;
            if (font.id == kFollowRoman) given = s == 3;
        }
        change.given[static_cast<size_t>(s)] = given;
        change.fonts[static_cast<size_t>(s)] = font;
    }
    if (named && (font.id == kFollowJapanese || font.id == kFollowRoman)) {
        const std::optional<int16_t> followed =
            char_attr_record::ParaSlotFont(cursor, span.first, font.id == kFollowJapanese ? 0 : 2);
        if (!followed) return false;
        change.followed.fill(*followed);
    }
    return true;
}

}  // namespace

int char_attr_record::SetFontOnSpan(CStyleParaCursor& cursor, const Span& span, int32_t slot,
                                    const CCharFontArg& font) {
    FontChange change;
    if (!MakeFontChange(cursor, span, slot, font, change)) return 0;
    return ChangeSpan(cursor, span, [&](CTextAttrRecord& record, char16_t code) { ApplyFont(change, record, code); });
}

int CStyleParaCursor::SetCharFontAtCaret(const CEditCaret& caret, int32_t slot, const CCharFontArg& font) {
    Span span;
    if (!CaretSpan(*this, caret, span)) return 0;
    return char_attr_record::SetFontOnSpan(*this, span, slot, font);
}

int CStyleParaCursor::SetCharFontInRange(const CRangeUnit& range, int32_t slot, const CCharFontArg& font) {
    Span span;
    if (!SelectRangeSpan(*this, range, span)) return 0;
    return char_attr_record::SetFontOnSpan(*this, span, slot, font);
}

bool CStyleParaCursor::FontNameOf(int16_t id, int32_t form, std::u16string& out) {
    ITextDocument* document = Document();
    CFontTable* table = document != nullptr ? document->GetFontTable() : nullptr;
    if (table == nullptr) return false;
    CWString name;
    const bool found = form == 0   ? table->GetFontKey(id, name)
                       : form == 1 ? table->GetFaceName(id, name)
                       : form == 2 ? table->GetStyleName(id, name)
                                   : false;
    if (!found) return false;
    out.assign(name.View());
    return true;
}

bool CStyleParaCursor::VirtualFontOf(int16_t id, std::u16string& out) {
    ITextDocument* document = Document();
    const CFontTable* table = document != nullptr ? document->GetFontTable() : nullptr;
    const CFontEntry* entry = table != nullptr ? table->GetEntry(id) : nullptr;
    if (entry == nullptr) return false;
    if (entry->Kind() == CFontEntry::kKindUnnormalized) {
        // A face the font service lacks is drawn with the default face of its script.
        const bool japanese = (entry->Description.classBits & plat::font_class::kJapanese) != 0;
        out = plat::CurrentFontService().DefaultFaceName(japanese ? plat::FontScript::kJapanese
                                                                  : plat::FontScript::kRoman);
        return !out.empty();
    }
    if (entry->Normalized.FaceName() == entry->Description.FaceName()) return false;
    out.assign(entry->Normalized.FaceName());
    return true;
}

int32_t CStyleParaCursor::TextStyleIdOfName(std::u16string_view name, uint8_t kind) {
    ITextDocument* document = Document();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    uint16_t id = 0;
    CTextLayoutStyle record{};
    if (sheet == nullptr || sheet->GetTextStyleByName(name, &id, &record) == 0) return -1;
    return record.Kind == kind ? id : -1;
}

int32_t CStyleParaCursor::CharStyleIdOfName(std::u16string_view name) {
    return TextStyleIdOfName(name, CTextLayoutStyle::kUnlistedStyle);
}

int32_t CStyleParaCursor::ParaStyleIdOfName(std::u16string_view name) {
    return TextStyleIdOfName(name, CTextLayoutStyle::kListedStyle);
}

bool CStyleParaCursor::TextStyleNameOf(uint16_t id, std::u16string& out) {
    ITextDocument* document = Document();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    return sheet != nullptr && sheet->GetTextStyleById(id, nullptr, &out) != 0;
}

}  // namespace vlk
