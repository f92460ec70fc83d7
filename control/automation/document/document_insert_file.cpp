// IEdit InsertFile: a file's content put in at the caret through the document's file object, as
// an insertion load that leaves the document's own file as it is.

#include "control/automation/document/document_name_resolver.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/load_options.h"
#include "control/fileio/path_extension.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

namespace fr = file_result;

// An insertion load, the file read for reading only.
constexpr uint32_t kInsertFileFlags = load_flag::kModeInsertion | load_flag::kReadOnly;
// The document's busy word while the file goes in.
constexpr uint32_t kInsertingFile = document_busy::kNoCallbackContext | document_busy::kLoading;
// Files of this extension are not inserted.
constexpr std::u16string_view kRefusedExtension = u"QCW";

}  // namespace

std::optional<int32_t> CVireonDocument::InsertFile(CEditPublic& edit, const kelto::CMacroArgs& args) {
    if (FileObject() == nullptr) {
        return static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(fr::kNothingToDo)));
    }
    // The request owns the password and wipes it when this call ends. Its arguments are read as
    // the load's: FullName, PassWord, FileType, then the text code set.
    LoadRequest request;
    CDocumentNameResolver resolver;
    uint16_t result = DecodeLoadArguments(resolver, args, file_.OptionBits(), request);
    if (result == fr::kOk && HasExtension(request.fileName, kRefusedExtension)) result = fr::kNoFileName;
    if (result == fr::kOk) {
        if (CDocConverterBase* converter = file_.Converter()) converter->SetConverterName(request.converterName);
        const PassedTimePause pause(*this);
        busyWord_ = kInsertingFile;
        result = file_.Load(request.fileName, request.password, request.loadCode, kInsertFileFlags, &request.options);
        busyWord_ = 0;
    }
    if (result == fr::kOk) {
        // Converted formats put their content into the store straight: the pages are laid out
        // again before the caret looks for its place.
        if (CALayoutManager* manager = GetLayoutManager(control_)) static_cast<void>(manager->ResetLayout(0));
        RefreshStyleFormats();
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
        control_.SetModified();
    }
    // A text insertion left the caret's position stale behind what went in: it goes back onto
    // its index first.
    static_cast<void>(edit.GetEditCursor().PrepareCaret(edit.GetCaret()));
    static_cast<void>(edit.GetCaret().Reposition());
    return static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(result)));
}

}  // namespace vlk
