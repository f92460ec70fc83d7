// IDocument::Load: the checks before the file object's load, the bookkeeping of the document,
// its layout and its undo journal after it, and the result it reports.

#include "control/automation/document/document_name_resolver.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fileio/engine_code_map.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The load kind (the caller's file type code) that marks the loaded document modified, and the
// one (a template) after which the host is not told a new name.
constexpr int32_t kLoadKindFromKeptFile = 8;
constexpr int32_t kLoadKindTemplate = 1;
constexpr int32_t kStatusFieldMode = 3;
constexpr int32_t kStatusOwnPrinter = 67;

}  // namespace

int32_t CVireonDocument::Load(const kelto::CMacroArgs& args) {
    frameHtmlFile_ = false;
    // The undo journal is cleared only once the document changes: a refused or cancelled load,
    // or one that fails before the document was touched, keeps the user's undo steps.
    uint16_t result = CheckBeforeLoad();
    if (result == fr::kOk) {
        // The panes paint nothing of the half-loaded document; they show the loaded one, with
        // the view state it carries, or the old one again when the load failed.
        CPaneStateKeeper keeper(control_);
        result = LoadThroughFileObject(args);
        if (result == fr::kOk) keeper.ResetPanes();
    }
    const auto code = static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(result)));
    control_.FireGuidance(0);
    if (file_.LoadKind() != kLoadKindTemplate && FileBound()) {
        NotifyContainer(ContainerNotice::kRenamed);
    } else if (!FileBound()) {
        control_.SetModified();
    }
    return code;
}

uint16_t CVireonDocument::CheckBeforeLoad() {
    if (FileObject() == nullptr) return fr::kNothingToDo;
    if ((file_.OptionBits() & doc_file_option::kSkipLoadChecks) != 0) return fr::kOk;
    if (qam_ && !specialQam_) return fr::kLoadCheckFailed;
    if (!FileBound()) return fr::kSaveCheckFailed;
    return fr::kOk;
}

uint16_t CVireonDocument::LoadThroughFileObject(const kelto::CMacroArgs& args) {
    const CUndoSuspension suspension(control_.GetUndoJournal());
    uint16_t result = fr::kOk;
    try {
        {
            const PassedTimePause pause(*this);
            busyWord_ = document_busy::kLoading;
            loadTouchedDocument_ = false;
            CDocumentNameResolver resolver;
            result = file_.LoadFromArguments(resolver, args);
            busyWord_ = 0;
        }
        if (result == fr::kOk) {
            if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
            result = AfterSuccessfulLoad();
        } else if (result != fr::kCancelled && loadTouchedDocument_) {
            // A failure before the content moved (a bad argument, a missing or unreadable file)
            // leaves the document, its file and its undo steps alone.
            control_.ClearDocument(true);
            // The emptied document is no longer the kept file's: a save must not write the empty
            // document over the file it came from.
            ResetFileState(false);
        }
    } catch (const plat::CMemoryException&) {
        // The empty document could not be made whole: the model holds what it could build.
        busyWord_ = 0;
        result = fr::kClassLibraryException;
    }
    return result;
}

uint16_t CVireonDocument::AfterSuccessfulLoad() {
    const uint32_t stateFlags = control_.GetDocumentStateFlags();
    if ((stateFlags & document_state::kFieldMode) != 0) control_.SetStatusFlag(kStatusFieldMode);
    if (CALayoutManager* manager = vlk::GetLayoutManager(control_)) {
        // A first paper that still shows a flagged line is paginated again; else it is re-checked.
        if (manager->IsPaperUpToDate(0) == 0) {
            static_cast<void>(manager->ResetLayout(0));
        } else {
            static_cast<void>(manager->RecheckPaper(0));
        }
    }
    if (CEditPublic* root = FindEditRoot(control_)) {
        // The edit root object, kept across the load, takes the laid-out document as a new one
        // does (one that cannot is dropped); the caret then goes back to the place saved with
        // the document. A saved place in a text the document lacks leaves the caret at the start
        // (its error tells why).
        if (!root->TakeLoadedDocument()) {
            control_.SetEditRoot(nullptr);
        } else {
            static_cast<void>(root->GetCaret().RestoreSavedPosition());
            // The numberings, references and footnotes read show the numbers and pages of their
            // order in the laid-out text, whatever results the file kept.
            RefreshLinkedFieldsAfterLoad(*root);
        }
    }
    ReapplySelectListAfterLoad();
    SetStateFlags(stateFlags & ~document_state::kBackupPending);
    if (file_.LoadKind() == kLoadKindFromKeptFile) {
        control_.SetModified();
    } else {
        control_.ClearModified();
    }
    // Fonts the font service did not know are shown by others: the load's message tells so.
    const CDocumentModel* model = GetDocumentModel(control_);
    if (model != nullptr && model->GetFontTable() != nullptr && model->GetFontTable()->CountUnnormalizedFonts() > 0) {
        file_.LoadNotices().addTen = true;
    }
    RefreshStyleFormats();
    uint16_t result = fr::kOk;
    if (file_.RenewAfterLoad()) {
        // A template opened read-only: its content stays under a new untitled file.
        result = file_.Renew();
        file_.SetRenewAfterLoad(false);
    }
    RefreshPrinterStatusFlag(control_);
    // The loaded fields show the document's information and the current date and time.
    RefreshFields(field_refresh::kDocumentInfo | field_refresh::kCurrentDateTime, field_refresh::kAllTexts, false,
                  field_renewal::kLoadFields);
    return result;
}

void RefreshPrinterStatusFlag(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    if (model == nullptr || model->GetStyleSheet() == nullptr) return;
    if (model->GetStyleSheet()->UpdatePrinterStatusFlag(0) != 0) {
        control.SetStatusFlag(kStatusOwnPrinter);
    } else {
        control.ClearStatusFlag(kStatusOwnPrinter);
    }
}

}  // namespace vlk
