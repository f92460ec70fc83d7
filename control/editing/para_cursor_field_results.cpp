// The computed results that a change of other fields leaves stale: a reference whose target
// went shows its lost target, the numbering fields after a deleted one are numbered again, and
// the footnotes after one that went in or out show their new numbers, before the lines are
// laid out anew. A change of a footnote's page waits for the page layout, which knows it.

#include "control/areas/text_area_context.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/object_area_context.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The kinds whose results follow from other fields of the text alone.
bool ResultFollowsOtherFields(uint16_t kind) {
    return kind == CNumberingSettings::kNumberingKind || kind == CNumberingSettings::kReferenceKind ||
           kind == CPageRefManager::kReferenceKind;
}

}  // namespace

AreaObjectPtr CParaCursor::MakeTextAreaContext() {
    if (accessor_ == nullptr) return nullptr;
    const AreaDescriptor area = accessor_->GetAreaDescriptor();
    void* made = nullptr;
    if (accessor_->GetModel().CreateAreaObject(area_object_type::kAreaContext, made, &area) == 0 || made == nullptr) {
        return nullptr;
    }
    AreaObjectPtr object(static_cast<CAreaObject*>(made));
    if (dynamic_cast<CTextAreaContext*>(object.get()) == nullptr) return nullptr;
    return object;
}

void CParaCursor::RefreshResultAt(CTextAreaContext& context, int32_t pos) {
    int32_t at = pos;
    int32_t changed = 0;
    int32_t delta = 0;
    // The field was found just now, so the update looks at it alone. Its page is not asked of
    // the lines, which the edit may have left to be laid out: the field keeps the page its
    // table holds, and the pagination tells a new one.
    constexpr int32_t kPageKept = -1;
    if (context.UpdateFieldAt(at, at + 2, kPageKept, 1, changed, delta) == 0 || changed == 0) return;
    const int32_t line = table_.FindPara(at, current_);
    if (delta > 0 || delta < 0) {
        NoteInserted(at, line, delta);
    } else {
        NoteOverwritten(at, line, 1);
    }
}

void CParaCursor::RefreshFieldResult(int32_t pos) {
    const AreaObjectPtr object = MakeTextAreaContext();
    if (object != nullptr) RefreshResultAt(*static_cast<CTextAreaContext*>(object.get()), pos);
}

void CParaCursor::RefreshDependentResults() {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    const AreaObjectPtr object = fields != nullptr ? MakeTextAreaContext() : nullptr;
    if (object == nullptr) return;
    auto& context = *static_cast<CTextAreaContext*>(object.get());
    for (int32_t pos = 0; pos < accessor_->GetLength(); ++pos) {
        if (fields->FindNextFieldOfClass(pos, accessor_->GetLength() - 1, CTextFieldAccess::kComputedResult) == 0) break;
        if (ResultFollowsOtherFields(fields->GetFieldKind(pos))) RefreshResultAt(context, pos);
    }
    RefreshFootnoteNumbers();
}

void CParaCursor::RefreshResultsOfKind(uint16_t textId, uint16_t kind) {
    if (SelectText(textId) == 0) return;
    CTextFieldAccess* fields = accessor_->GetFieldAccess();
    const AreaObjectPtr object = fields != nullptr ? MakeTextAreaContext() : nullptr;
    if (object == nullptr) return;
    auto& context = *static_cast<CTextAreaContext*>(object.get());
    for (int32_t pos = 0; fields->FindFieldOfKind(pos, -1, kind) != 0; ++pos) RefreshResultAt(context, pos);
}

void CParaCursor::RefreshFootnoteNumbers() {
    // The footnote table is asked for, not made: a document without one has no numbers.
    constexpr int32_t kIfMade = 1;
    CParaCursor walker(state_);
    CTextAccessor* body = walker.SelectText(CTextPos::kBodyText) != 0 ? walker.GetTextAccessor() : nullptr;
    const CFootnoteManager* footnotes = body != nullptr ? body->GetModel().GetFootnoteSettings(kIfMade) : nullptr;
    if (footnotes == nullptr || footnotes->GetCount() == 0) return;
    // The marks first: they chain and number the footnotes, whose numbers the notes then show.
    walker.RefreshResultsOfKind(CTextPos::kBodyText, CFootnoteManager::kMarkKind);
    walker.RefreshResultsOfKind(CDocTextStores::kFootnoteStoreId, CFootnoteManager::kAreaKind);
}

}  // namespace vlk
