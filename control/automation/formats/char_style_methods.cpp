// The character style object's methods (see char_style.h): many attributes set or removed in one
// undo step, and all attributes read into two keyed arrays.

#include "common/runtime/macro_array.h"
#include "control/core/shell/argument_write_back.h"
#include "control/automation/formats/char_style.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

// Sets, removes and reads character attributes in bulk, each time through a CStyleParaCursor built
// on the edit's layout state. The binding picks the cursor call: kCaret works at the caret,
// anything else on *range_, which must then be set. The two changing methods store an undo step
// before the cursor touches the text; the reading one stores none. The result is true only when
// the cursor reports a nonzero outcome, so a missing edit gives false.
void CCharStyle::SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    StoreUndoStep();
    CEditPublic* edit = CharEdit();
    int done = 0;
    if (edit != nullptr) {
        CStyleParaCursor cursor(edit->GetLayoutState());
        done = binding_ == kCaret ? cursor.SetCharAttributesAtCaret(edit->GetCaret(), args)
                                  : cursor.SetCharAttributesInRange(*range_, args);
    }
    result.SetBool(done != 0);
}

void CCharStyle::CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    StoreUndoStep();
    CEditPublic* edit = CharEdit();
    int done = 0;
    if (edit != nullptr) {
        CStyleParaCursor cursor(edit->GetLayoutState());
        done = binding_ == kCaret ? cursor.CancelCharAttributesAtCaret(edit->GetCaret(), args)
                                  : cursor.CancelCharAttributesInRange(*range_, args);
    }
    result.SetBool(done != 0);
}

void CCharStyle::GetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue values;
    kelto::CMacroValue states;
    // Both arrays must exist before the cursor call, which is handed them by dereferencing
    // GetArray().
    values.MakeArray();
    states.MakeArray();
    CEditPublic* edit = CharEdit();
    int done = 0;
    if (edit != nullptr) {
        CStyleParaCursor cursor(edit->GetLayoutState());
        done = binding_ == kCaret ? cursor.GetCharAttributesAtCaret(edit->GetCaret(), *values.GetArray(), *states.GetArray())
                                  : cursor.GetCharAttributesInRange(*range_, *values.GetArray(), *states.GetArray());
    }
    // A failed read clears both values, so the write-back below hands over two cleared values and
    // not arrays that are empty or partly filled.
    if (done == 0) {
        values.Clear();
        states.Clear();
    }
    WriteBackArgument(args, 0, values);
    WriteBackArgument(args, 1, states);
    result.SetBool(done != 0);
}

}  // namespace vlk
