// The SGML callback object's slots on the style sheet (see sgml_open.h): the page-layout styles
// the library defines, changes and removes, and the font ids it asks for by name.
//
// A page-layout record from the library is taken field by field, except the text stores of its
// header and footer areas: those belong to the document, so a record the library defines names
// none, and a record it changes keeps the stores of the style it replaces.

#include <span>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

namespace {

// The library's record with the header and footer stores of `stores` (none for null).
bool SgmlReadPageStyle(const plat::SgmlPageStyleRecord& record, const CPageLayoutStyle* stores,
                       CPageLayoutStyle& out) {
    if (!out.ReadFrom(std::span<const uint8_t>(record.bytes, sizeof(record.bytes)))) return false;
    for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        out.HeaderFooter[area].StoreId =
            stores != nullptr ? stores->HeaderFooter[area].StoreId : CLayoutStyleSheet::kNoStore;
    }
    return true;
}

// The style's record changed to the library's, its stores kept; 0 when there is no such style.
int32_t SgmlModifyPageStyle(CLayoutStyleSheet& sheet, uint16_t id, const plat::SgmlPageStyleRecord& record) {
    const CPageLayoutStyle* current = sheet.FindPageStyleRecord(id);
    CPageLayoutStyle style{};
    if (current == nullptr || !SgmlReadPageStyle(record, current, style)) return 0;
    return sheet.ModifyPageStyle(id, &style, std::nullopt, 0);
}

// The id of the named page-layout style; false when there is none.
bool SgmlPageStyleId(const CLayoutStyleSheet& sheet, std::u16string_view name, uint16_t& id) {
    return !name.empty() && sheet.GetPageStyleByName(name, &id, nullptr) != 0;
}

}  // namespace

int32_t CSGMLOpen::GetFontId(int32_t selector, const char16_t* name, int32_t bold, int32_t italic,
                             uint16_t* fontId) {
    // The character slots a font can be asked for: Japanese, kana, roman, numeric, other.
    constexpr int32_t kLastSelector = 4;
    CSgmlBody body(*this);
    CDocumentModel* model = body.Control() != nullptr ? GetDocumentModel(*body.Control()) : nullptr;
    CFontTable* fonts = model != nullptr ? model->GetFontTable() : nullptr;
    const std::u16string_view face = SgmlName(name);
    if (fonts == nullptr || fontId == nullptr || face.empty() || selector < 0 || selector > kLastSelector) {
        return kNotDone;
    }
    // A bare face name stands for its regular style.
    CWString key;
    if (face.find(u',') != std::u16string_view::npos) {
        key = CWString(face);
    } else {
        CFontTable::ComposeKey(face, {}, key);
    }
    int16_t id = -1;
    int16_t styled = -1;
    if (fonts->FindOrAddByName(id, key.View()) == 0 || !fonts->ResolveStyledFont(id, bold, italic, styled)) {
        return kNotDone;
    }
    *fontId = static_cast<uint16_t>(styled);
    return kDone;
}

int32_t CSGMLOpen::GetDefaultPageStyle(plat::SgmlPageStyleRecord* out) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    if (out == nullptr || sheet == nullptr) return kNotDone;
    CPageLayoutStyle style{};
    if (sheet->DocLayoutToPageStyle(style, false) == 0) return kNotDone;
    return style.WriteTo(std::span<uint8_t>(out->bytes, sizeof(out->bytes))) ? kDone : kNotDone;
}

int32_t CSGMLOpen::DefinePageStyle(const plat::SgmlPageStyleRecord* record, const char16_t* name, int32_t,
                                   int32_t wantedId) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    const std::u16string_view styleName = SgmlName(name);
    CPageLayoutStyle style{};
    if (sheet == nullptr || record == nullptr || styleName.empty() || !SgmlReadPageStyle(*record, nullptr, style)) {
        return kNotDone;
    }
    uint16_t id = 0;
    if (SgmlPageStyleId(*sheet, styleName, id)) static_cast<void>(sheet->RemovePageStyle(id));
    const uint16_t requested = wantedId >= 0 && wantedId <= 0xFFFF ? static_cast<uint16_t>(wantedId)
                                                                    : CLayoutStyleSheet::kAnyStyleId;
    return sheet->AddPageStyle(style, styleName, nullptr, requested) == 0 ? kDone : kNotDone;
}

int32_t CSGMLOpen::DeletePageStyleById(int32_t id) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    if (sheet == nullptr || id < 0 || id > 0xFFFF) return kNotDone;
    static_cast<void>(sheet->RemovePageStyle(static_cast<uint16_t>(id)));
    return kDone;
}

int32_t CSGMLOpen::DeletePageStyleByName(const char16_t* name) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    const std::u16string_view styleName = SgmlName(name);
    if (sheet == nullptr || styleName.empty()) return kNotDone;
    static_cast<void>(sheet->RemovePageStyleByName(styleName));
    return kDone;
}

int32_t CSGMLOpen::RenamePageStyle(const char16_t* name, const char16_t* newName) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    const std::u16string_view styleName = SgmlName(name);
    const std::u16string_view renamed = SgmlName(newName);
    if (sheet == nullptr || styleName.empty() || renamed.empty()) return kNotDone;
    static_cast<void>(sheet->ModifyPageStyleByName(styleName, nullptr, renamed));
    return kDone;
}

int32_t CSGMLOpen::ModifyPageStyleById(int32_t id, const plat::SgmlPageStyleRecord* record) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    if (sheet == nullptr || record == nullptr || id < 0 || id > 0xFFFF) return kNotDone;
    static_cast<void>(SgmlModifyPageStyle(*sheet, static_cast<uint16_t>(id), *record));
    return kDone;
}

int32_t CSGMLOpen::ModifyPageStyleByName(const char16_t* name, const plat::SgmlPageStyleRecord* record) {
    CSgmlBody body(*this);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    uint16_t id = 0;
    if (sheet == nullptr || record == nullptr) return kNotDone;
    if (SgmlPageStyleId(*sheet, SgmlName(name), id)) static_cast<void>(SgmlModifyPageStyle(*sheet, id, *record));
    return kDone;
}

}  // namespace vlk
