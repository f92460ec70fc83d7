#pragma once
// What the objects that describe the caret share: their Application and Parent answers, their
// undo step, the document's field values, and the way they hand out a child object for the item
// at the caret.

#include <cstdint>
#include <new>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_document_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_value_source.h"
#include "platform/com/unknown.h"
#include "platform/util/utf16_string.h"

namespace vlk {

// The automation runtime's application object; empty when it has none.
inline void CurrentApplication(kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

// The control's IVLKelto object; empty when it has none.
inline void CurrentParent(CVireonControl& control, kelto::CMacroValue& result) {
    if (kelto::CDispatchPart* parent = control.GetKeltoObject()) parent->MakeSelfValue(result);
}

// A text answered as a string.
inline void SetCurrentText(const std::u16string& text, kelto::CMacroValue& result) {
    result.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}

// A put's text, cut to at most `most` units (never inside a surrogate pair).
inline std::u16string PutCurrentText(const kelto::CMacroArgs& args, size_t most = std::u16string::npos) {
    kelto::CMacroString holder;
    args.GetPutValue()->ToString(holder);
    return std::u16string(plat::Utf16Prefix(holder.View(), most));
}

// Opens the undo step of a change made through an object at the caret.
inline void StoreCurrentUndoStep(CVireonControl& control) {
    if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

// The document object's clock and information, which the fields show; null without a document
// object.
inline IFieldValueSource* DocumentValueSource(CVireonControl& control) {
    return dynamic_cast<IFieldValueSource*>(control.GetDocumentSite());
}

// Runs `operation` with the edit root object and a copy of its caret, for a handler made there
// for the call: 0 without an edit root object or when memory runs out.
template <class Operation>
int32_t AtCaret(CVireonControl& control, Operation operation) {
    try {
        CEditPublic* edit = GetEditRoot(control);
        if (edit == nullptr) return 0;
        static_cast<void>(edit->FlushTypeAhead());
        CTextPos caret;
        edit->GetCaret().CopyPos(caret);
        return operation(*edit, caret);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// A child made anew for the control at each read that finds its item: the slot lets go of the
// one it held and keeps the new one, which the result gets with a reference of its own. Out of
// memory the slot stays empty and so does the result. A child a client still holds lives on.
// `prepare` sets the new child up before anyone sees it.
template <class Child, class Prepare>
void HandOutChild(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart>& slot, kelto::CMacroValue& result,
                  Prepare prepare) {
    slot.Reset();
    auto* made = new (std::nothrow) Child(control);
    if (made == nullptr) return;
    prepare(*made);
    slot = kelto::AdoptDispatch(made);
    result.SetObject(slot.Get(), kelto::macro_ref::kAddRef);
}
template <class Child>
void HandOutChild(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart>& slot, kelto::CMacroValue& result) {
    HandOutChild<Child>(control, slot, result, [](Child&) {});
}

}  // namespace vlk
