#include "control/document/v5_text_document_bridge.h"

#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/modules/link_code_library.h"

namespace vlk {

namespace {

CUndoJournal* JournalOf(const CDocumentModel& model) {
    return model.GetControl() != nullptr ? model.GetControl()->GetUndoJournal() : nullptr;
}

}  // namespace

CV5TextDocumentBridge::CV5TextDocumentBridge(CDocumentModel& model) : model_(model) {
    // Without it every coded hyperlink would become plain text.
    static_cast<void>(plat::EnsureLinkCodeLibraryRegistered(plat::TheModuleTable()));
}

int32_t CV5TextDocumentBridge::RankOfTextStyle(uint16_t styleNumber) {
    CLayoutStyleSheet* sheet = model_.GetStyleSheet();
    const std::u16string* name = nullptr;
    if (sheet == nullptr || sheet->FindTextStyleRecordAndName(styleNumber, &name) == nullptr || name == nullptr) {
        return -1;
    }
    // The sheet's own ranked styles keep a stored pseudo name under their ranked identifiers.
    const int32_t rank = CLayoutStyleSheet::RankOfId(styleNumber);
    if (!CLayoutStyleSheet::RankDisplayName(rank).empty() && *name == CLayoutStyleSheet::RankPseudoName(rank)) {
        return rank;
    }
    return CLayoutStyleSheet::RankOfStyleName(*name);
}

void CV5TextDocumentBridge::MarkTextStyleUsed(uint16_t styleNumber) {
    if (CLayoutStyleSheet* sheet = model_.GetStyleSheet()) sheet->MarkTextStyleUsed(styleNumber);
}

CTextPositionTable* CV5TextDocumentBridge::GetMarkTable() { return model_.GetPositionTable(0); }

bool CV5TextDocumentBridge::HasRuledLineManager() { return model_.GetKeisenManager() != nullptr; }

bool CV5TextDocumentBridge::CopyTextObjects(uint16_t source, uint16_t target) {
    CKeisenManager* manager = model_.GetKeisenManager();
    // Without objects the manager may have no list yet: nothing to copy.
    if (manager == nullptr || !manager->HasObjects()) return true;
    int32_t index = 0;
    const int found = manager->FindFirstOfText(source, index);
    if (found <= 0) return found == 0;
    const CUndoSuspension quiet(JournalOf(model_));
    // The copies go behind every object there is: the walk stops at the first copy at the latest.
    const int32_t firstCopy = manager->GetObjectCount();
    for (; index < firstCopy; ++index) {
        CKeisenObject object;
        if (manager->GetObject(index, object) != 1) return false;
        if (object.GetTextId() != source) break;
        object.SetTextId(target);
        if (manager->InsertObject(manager->GetObjectCount(), object) != 1) return false;
    }
    return true;
}

void CV5TextDocumentBridge::RemoveTextObjects(uint16_t textId) {
    CKeisenManager* manager = model_.GetKeisenManager();
    if (manager == nullptr || !manager->HasObjects()) return;
    const CUndoSuspension quiet(JournalOf(model_));
    static_cast<void>(manager->RemoveTextObjects(textId));  // the copy goes with its text either way
}

}  // namespace vlk
