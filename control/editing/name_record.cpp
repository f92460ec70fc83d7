// The application of changed field settings to the fields of the caret's text (see
// name_record.h).

#include "control/editing/name_record.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The settings are made on first use.
constexpr int32_t kMakeSettings = 0;

// Marks the fields of the kind in the text of `key` for update and renews their results.
bool RenewResults(CParaCursor& cursor, uint16_t textId, uint16_t kind, NumberingAreaKey key, bool mark) {
    // The settings are looked up in the document of the text the cursor has selected, so the
    // caller must have a text selected before this runs.
    ITextDocument& document = cursor.GetTextAccessor()->GetModel();
    switch (kind) {
        case field_settings::kNumbering: {
            CNumberingSettings* numbering = document.GetNumberingSettings(kMakeSettings);
            // The format of the key's area has to become current before anything is marked or
            // renewed. If it cannot, nothing has been touched yet, and the answer is false even
            // without marking.
            if (numbering == nullptr || numbering->SelectFormat(key.kind, key.id) != 1) return false;
            if (mark) {
                numbering->InvalidateFrom(0, key);
                numbering->InvalidateReferencesFrom(0, key);
            }
            cursor.RefreshResultsOfKind(textId, CNumberingSettings::kNumberingKind);
            // References come second because each shows the number of a numbering that the line
            // before has just renewed.
            cursor.RefreshResultsOfKind(textId, CNumberingSettings::kReferenceKind);
            return true;
        }
        case field_settings::kPageReference: {
            CPageRefManager* references = document.GetPageReferSettings(kMakeSettings);
            if (references == nullptr) return false;
            if (mark) references->InvalidateFrom(0, key.kind, key.id);
            cursor.RefreshResultsOfKind(textId, CPageRefManager::kReferenceKind);
            return true;
        }
        case field_settings::kFootnote: {
            CFootnoteManager* footnotes = document.GetFootnoteSettings(kMakeSettings);
            if (footnotes == nullptr) return false;
            // Footnotes are marked and renewed without the area key or the text id, unlike the
            // other two kinds.
            if (mark) footnotes->InvalidateFrom(0);
            cursor.RefreshFootnoteNumbers();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

int32_t CNameRecord::ApplyFieldSettings(int32_t mode) {
    // The cast gives null both for a missing root and for a root of another type, and either ends
    // in 0.
    auto* edit = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    if (edit == nullptr) return 0;
    CTextPos caret;
    edit->GetCaret().CopyPos(caret);
    NumberingAreaKey key;
    if (caret.TextId != CTextPos::kBodyText) {
        // Outside the body text only a layout box's text passes. The body text keeps the default
        // key, while a box gets a key made from its text id.
        if (caret.GetLayoutKey(edit->GetLayoutState()).Kind != layout_kind::kLayoutBoxFrame) return 0;
        key = NumberingAreaKey::OfText(caret.TextId);
    }
    CParaCursor cursor(edit->GetLayoutState());
    if (cursor.SelectText(caret.TextId) == 0 || cursor.GetTextAccessor() == nullptr) return 0;
    // A cleared record has Kind 0, which matches no case, so it ends here with 0 before any
    // layout.
    if (!RenewResults(cursor, caret.TextId, Kind, key, (Flags & kApplyFlag) != 0)) return 0;
    if (mode == field_settings::kUpdateOnly) return 1;
    constexpr int32_t kAsFarAsChanged = -2;
    constexpr int32_t kUntilSettled = -1;
    // The cursor is placed anew at the first paragraph, since the refresh may have left it
    // elsewhere. If that fails, the layout is skipped, but the view is still redrawn and 1
    // returned.
    if (cursor.SelectText(caret.TextId) != 0 && cursor.SeekPara(0) == 0) {
        // Mode 0 passes -2. Mode 2, like any other value that gets here, passes -1.
        static_cast<void>(cursor.RelayoutParas(0, mode == field_settings::kRelayoutChanged ? kAsFarAsChanged : kUntilSettled));
    }
    edit->RedrawView(0);
    return 1;
}

}  // namespace vlk
