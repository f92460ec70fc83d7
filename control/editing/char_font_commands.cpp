// The font and character-style commands of the style cursor (see style_para_cursor.h): font
// arguments, the font of the characters of one class or of all, and the names of fonts and
// character styles.

#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/editing/char_attr_apply.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "platform/text/font_service.h"

namespace vlk {

// May be null, so the font and style lookups below test the result before they reach for a table
// or sheet.
ITextDocument* CStyleParaCursor::Document() const { return GetState().GetTextStores().GetTextDocument(); }

// Decoding a name may enter a new font in the document's table, so this is more than a read. The
// decoded face is dropped: kind and id are enough, because SetFontInChange reads the face again by
// id. An argument that does not decode gives a default CCharFontArg.
CCharFontArg CStyleParaCursor::ParseFontArg(const kelto::CMacroValue& argument, int32_t slot) {
    const char_font_setting::Decoded decoded =
        char_font_setting::DecodeFontArg(char_font_setting::DocumentFontTable(*this), argument, slot);
    if (decoded.kind == font_setting::kInvalid) return {};
    return {decoded.kind, decoded.id};
}

// Rebuilds the decoded form from status and id and leaves its face blank, since SetFontInChange
// looks the face up. Returns 0 before the text is touched when the font cannot be entered in the
// slot, for example when its id is not in the table.
int char_attr_record::SetFontOnSpan(CStyleParaCursor& cursor, const char_attr_span::Span& span, int32_t slot,
                                    const CCharFontArg& font) {
    char_font_setting::Decoded decoded;
    decoded.kind = static_cast<int16_t>(font.status);
    decoded.id = font.id;
    CCharAttrChange change;
    if (!char_font_setting::SetFontInChange(char_font_setting::DocumentFontTable(cursor), slot, decoded, change)) {
        return 0;
    }
    return char_attr_apply::ApplyChangeToSpan(cursor, span, change);
}

// Returns 0 when the caret yields no span, before the font is looked at.
int CStyleParaCursor::SetCharFontAtCaret(const CEditCaret& caret, int32_t slot, const CCharFontArg& font) {
    char_attr_span::Span span;
    if (!char_attr_span::CaretSpan(*this, caret, span)) return 0;
    return char_attr_record::SetFontOnSpan(*this, span, slot, font);
}

int CStyleParaCursor::SetCharFontInRange(const CRangeUnit& range, int32_t slot, const CCharFontArg& font) {
    char_attr_span::Span span;
    if (!char_attr_span::SelectRangeSpan(*this, range, span)) return 0;
    return char_attr_record::SetFontOnSpan(*this, span, slot, font);
}

// form picks the name: 0 the whole key, 1 the face, 2 the style; other values fail. out is written
// only on success.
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

// Tells which face stands in for font id. False means there is no substitute to report: no table,
// an unknown id, or a normalized face named like the described one.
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
        // An empty default name counts as no substitute, though out has been overwritten by then.
        return !out.empty();
    }
    if (entry->Normalized.FaceName() == entry->Description.FaceName()) return false;
    out.assign(entry->Normalized.FaceName());
    return true;
}

// The sheet is searched by name alone and the kind compared afterwards, so a name that finds a
// style of another kind gives -1. Ids are unsigned 16-bit values and widen to 0..65535, so -1
// cannot be mistaken for one.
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
