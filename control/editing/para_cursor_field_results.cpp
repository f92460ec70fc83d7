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

void CParaCursor::RefreshDependentResults() {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr) return;
    const AreaDescriptor area = accessor_->GetAreaDescriptor();
    void* made = nullptr;
    if (accessor_->GetModel().CreateAreaObject(area_object_type::kAreaContext, made, &area) == 0 || made == nullptr) return;
    AreaObjectPtr object(static_cast<CAreaObject*>(made));
    auto* context = dynamic_cast<CTextAreaContext*>(object.get());
    if (context == nullptr) return;

    for (int32_t pos = 0; pos < accessor_->GetLength(); ++pos) {
        if (fields->FindNextFieldOfClass(pos, accessor_->GetLength() - 1, CTextFieldAccess::kComputedResult) == 0) break;
        if (!ResultFollowsOtherFields(fields->GetFieldKind(pos))) continue;
        int32_t at = pos;
        int32_t changed = 0;
        int32_t delta = 0;
        // The field was found just now, so the update looks at it alone.
        if (context->UpdateFieldAt(at, at + 2, 0, 1, changed, delta) == 0 || changed == 0) continue;
        const int32_t line = table_.FindPara(at, current_);
        if (delta > 0 || delta < 0) {
            NoteInserted(at, line, delta);
        } else {
            NoteOverwritten(at, line, 1);
        }
    }
}

}  // namespace vlk
