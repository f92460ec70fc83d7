// The field refresh: each text's fields of the asked kinds handed to the value side (or, for
// the linked kinds, computed again by their link tables), the texts laid out and the view
// redrawn afterwards when asked.

#include "control/fieldhandlers/field_refresh.h"

#include <new>
#include <optional>
#include <vector>

#include "control/core/shell/modified_bits_scope.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_scanner.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_link_tables.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

using namespace field_refresh;

// The stores of header and footer areas 1-8 of the document's page layout and of every page
// style, each once.
std::vector<uint16_t> HeaderFooterTexts(CDocTextStores& stores) {
    std::vector<uint16_t> ids;
    ITextDocument* document = stores.GetTextDocument();
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet == nullptr) return ids;
    auto add = [&](int32_t id) {
        if (id < 0 || id > 0xFFFF) return;
        for (const uint16_t known : ids) {
            if (known == id) return;
        }
        ids.push_back(static_cast<uint16_t>(id));
    };
    for (int32_t area = 1; area < CLayoutStyleSheet::kDecorationAreas; ++area) add(sheet->GetDecorationStoreId(0, area));
    for (size_t i = 0; i < sheet->GetPageStyleCount(); ++i) {
        uint16_t styleId = 0;
        int16_t areas[CLayoutStyleSheet::kDecorationAreas] = {};
        if (sheet->GetPageStyleAt(i, &styleId, nullptr, nullptr) == 0) continue;
        if (sheet->GetPageStyleStoreIds(styleId, areas) == 0) continue;
        for (int32_t area = 1; area < CLayoutStyleSheet::kDecorationAreas; ++area) add(areas[area]);
    }
    return ids;
}

// Whether the store exists, without making the footnote text that asking for it would make.
bool HasStore(const CDocTextStores& stores, uint16_t id) {
    CDocTextStores::Iterator iterator;
    for (CTextStore* store = stores.FirstStore(iterator); store != nullptr; store = stores.NextStore(iterator)) {
        if (store->GetId() == id) return true;
    }
    return false;
}

// The linked kinds asked for, as the fields of the text hold them: the numberings and the
// footnote marks stand in the body, the notes' numbers in the note text.
void AddLinkedKinds(uint32_t kinds, uint16_t textId, std::vector<uint16_t>& wanted) {
    const bool noteText = textId == CDocTextStores::kFootnoteStoreId;
    if ((kinds & kNumbering) != 0 && !noteText) wanted.push_back(kNumberingKind);
    if ((kinds & kNumberingReferences) != 0) wanted.push_back(kNumberingReferenceKind);
    if ((kinds & kPageReferences) != 0) wanted.push_back(kPageReferenceKind);
    if ((kinds & kFootnotes) != 0) wanted.push_back(noteText ? kFootnoteNoteKind : kFootnoteMarkKind);
}

bool IsLinkedKind(uint16_t kind) {
    return kind == kNumberingKind || kind == kNumberingReferenceKind || kind == kPageReferenceKind ||
           kind == kFootnoteMarkKind || kind == kFootnoteNoteKind;
}

// The field's result computed again by the table that owns its link, on the page the table
// keeps; a refreshed result is no change of the document.
bool RecomputeLinkedResult(CTextFieldAccess& fields, int32_t start) {
    const CModifiedBitsScope kept(fields.GetStore()->GetDocument());
    FieldResultReport report;
    constexpr int32_t kPageKept = -1;
    report.page = kPageKept;
    static_cast<void>(fields.UpdateFieldResult(start, report));
    return report.updated == 1;
}

}  // namespace

CFieldRefresh::CFieldRefresh(CDocTextStores& stores, CEditPublic* edit, IFieldValueRefresher* refresher)
    : stores_(stores), edit_(edit), refresher_(refresher) {}

bool CFieldRefresh::UpdateAll(uint32_t kinds, uint32_t texts, bool redraw) {
    bool whole = true;
    if ((texts & kBodyText) != 0) whole &= UpdateText(CDocTextStores::kBodyStoreId, kinds, redraw);
    if ((texts & kFootnoteText) != 0 && HasStore(stores_, CDocTextStores::kFootnoteStoreId)) {
        whole &= UpdateText(CDocTextStores::kFootnoteStoreId, kinds, redraw);
    }
    if ((texts & kHeaderFooterTexts) != 0) {
        std::vector<uint16_t> ids;
        try {
            ids = HeaderFooterTexts(stores_);
        } catch (const std::bad_alloc&) {
            whole = false;
        } catch (const plat::CMemoryException&) {
            whole = false;
        }
        for (const uint16_t id : ids) whole &= UpdateText(id, kinds, redraw);
    }
    if (redraw && edit_ != nullptr) edit_->RedrawView(0);
    return whole;
}

bool CFieldRefresh::UpdateLinkedAfterLoad(uint32_t kinds) {
    kinds &= kLinkedResults;
    if (kinds == 0) return true;
    ForgetLinkedValues(kinds);
    bool whole = UpdateText(CDocTextStores::kBodyStoreId, kinds, false);
    if (HasStore(stores_, CDocTextStores::kFootnoteStoreId)) {
        whole &= UpdateText(CDocTextStores::kFootnoteStoreId, kinds, false);
    }
    return whole;
}

void CFieldRefresh::ForgetLinkedValues(uint32_t kinds) {
    ITextDocument* document = stores_.GetTextDocument();
    if (document == nullptr) return;
    // Tables the document has not made hold nothing to forget.
    constexpr int32_t kIfMade = 1;
    if ((kinds & (kNumbering | kNumberingReferences)) != 0) {
        if (CNumberingSettings* numbering = document->GetNumberingSettings(kIfMade)) {
            const NumberingAreaKey body = NumberingAreaKey::OfText(CDocTextStores::kBodyStoreId);
            if ((kinds & kNumbering) != 0) numbering->InvalidateFrom(0, body);
            if ((kinds & kNumberingReferences) != 0) numbering->InvalidateReferencesFrom(0, body);
        }
    }
    if ((kinds & kFootnotes) != 0) {
        if (CFootnoteManager* footnotes = document->GetFootnoteSettings(kIfMade)) footnotes->InvalidateFrom(0);
    }
    if ((kinds & kPageReferences) != 0) {
        if (CPageRefManager* references = document->GetPageReferSettings(kIfMade)) {
            constexpr int32_t kBodyArea = 0;
            constexpr int32_t kFootnoteArea = 1;
            references->InvalidateFrom(0, kBodyArea, 0);
            references->InvalidateFrom(0, kFootnoteArea, 0);
        }
    }
}

bool CFieldRefresh::Matches(CTextFieldAccess& fields, int32_t start, uint16_t kind, uint32_t kinds) const {
    // The linked kinds were asked for by the walk's kind list.
    if (IsLinkedKind(kind)) return true;
    if (kind == kDocumentInfoKind) return (kinds & kDocumentInfo) != 0;
    // A date or time field without data has no input way; it keeps its result.
    const int32_t n = fields.GetFieldDataLength(start);
    if (n < 1) return false;
    std::vector<char16_t> data(static_cast<size_t>(n));
    if (fields.GetFieldData(start, data.data(), n) != n) return false;
    const uint32_t way = InputWayOf(data[0]);
    return (way == 2 && (kinds & kCurrentDateTime) != 0) || (way == 3 && (kinds & kPrintDateTime) != 0);
}

bool CFieldRefresh::UpdateText(uint16_t textId, uint32_t kinds, bool redraw) {
    // Memory running out ends the update of this text; its fields keep what they show.
    try {
        return UpdateTextFields(textId, kinds, redraw);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

bool CFieldRefresh::UpdateTextFields(uint16_t textId, uint32_t kinds, bool redraw) {
    CTextStore* store = nullptr;
    if (!HasStore(stores_, textId) || !stores_.GetStore(textId, store) || store == nullptr) return false;
    CTextFieldAccess fields(store, stores_.GetTextDocument());
    const bool dates = (kinds & (kCurrentDateTime | kPrintDateTime)) != 0;
    std::vector<uint16_t> wanted;
    if ((kinds & kDocumentInfo) != 0) wanted.push_back(kDocumentInfoKind);
    if (dates) {
        wanted.push_back(kDateKind);
        wanted.push_back(kTimeKind);
    }
    AddLinkedKinds(kinds, textId, wanted);
    if (wanted.empty()) return true;
    // The lines of the text, told of each refreshed field's change and laid out again, so that
    // they stay in step with the text whether or not the view is redrawn. They are sought at the
    // first field handed on: finding a text's lines may lay the document out, which a text
    // without such fields does not need.
    std::optional<CParaCursor> lines;
    bool linesSought = false;
    const auto linesOfText = [&]() -> CParaCursor* {
        if (!linesSought && edit_ != nullptr) {
            lines.emplace(edit_->GetLayoutState());
            if (lines->SelectText(textId) == 0) lines.reset();
        }
        linesSought = true;
        return lines ? &*lines : nullptr;
    };
    CFieldScanner scanner(fields, wanted);
    bool visited = false;
    bool whole = true;
    while (scanner.Next()) {
        const int32_t start = scanner.Position();
        if (Matches(fields, start, scanner.Kind(), kinds)) {
            ++matched_;
            visited = true;
            if (refresher_ != nullptr || IsLinkedKind(scanner.Kind())) {
                RefreshOne(fields, start, scanner.Kind(), linesOfText());
            }
        }
        const int32_t behind = fields.SkipFieldAndParams(start);
        if (behind < 0 || !scanner.ContinueAt(behind)) {
            whole = false;
            break;
        }
    }
    if (redraw && visited) Relayout(textId);
    return whole;
}

void CFieldRefresh::RefreshOne(CTextFieldAccess& fields, int32_t start, uint16_t kind, CParaCursor* lines) {
    const int32_t para = lines != nullptr ? lines->SeekCharIndex(start) : -1;
    const int32_t before = fields.GetStore()->GetCount();
    const bool changed =
        IsLinkedKind(kind) ? RecomputeLinkedResult(fields, start) : refresher_->RefreshField(fields, start, kind);
    const int32_t delta = fields.GetStore()->GetCount() - before;
    if (para < 0 || (!changed && delta == 0)) return;
    if (delta != 0) lines->NoteInserted(start, para, delta);
    static_cast<void>(lines->RelayoutParas(para, para));
}

void CFieldRefresh::Relayout(uint16_t textId) {
    if (edit_ == nullptr) return;
    CParaCursor cursor(edit_->GetLayoutState());
    if (cursor.SelectText(textId) == 0 || cursor.SeekPara(0) != 0) return;
    static_cast<void>(cursor.RelayoutParas(0, -1));
}

}  // namespace vlk
