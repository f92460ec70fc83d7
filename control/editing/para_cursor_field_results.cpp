// The computed results that a deleted field leaves stale: a reference whose target went shows
// its lost target, and the numbering fields after a deleted one are numbered again, before the
// lines are laid out anew. Footnote numbers wait for the page layout, which knows their pages.

#include "control/areas/text_area_context.h"
#include "control/editing/para_cursor.h"
#include "control/layout/pages/object_area_context.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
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
    // The field was found just now, so the update looks at it alone.
    if (context.UpdateFieldAt(at, at + 2, 0, 1, changed, delta) == 0 || changed == 0) return;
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
}

}  // namespace vlk
