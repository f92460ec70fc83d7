// The values a dialog's code keeps for the dialogs it opens and that open it.
#include "host/objects/dialog_control_object.h"
#include "host/objects/host_value.h"

namespace khost {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Returns what PutSelectedText stored; it is not worked out from the control's own text or caret.
void CDialogControlObject::GetSelectedText(CMacroArgs&, CMacroValue& result) {
    SetResultText(result, form_.selectedText);
}
void CDialogControlObject::PutSelectedText(CMacroArgs& args, CMacroValue&) { form_.selectedText = ArgumentText(args, 0); }
// A separate stored number: putting the selected text does not update it, so a script that needs
// both must set both.
void CDialogControlObject::GetSelectedLength(CMacroArgs&, CMacroValue& result) { result.SetLong(form_.selectedLength); }
void CDialogControlObject::PutSelectedLength(CMacroArgs& args, CMacroValue&) {
    form_.selectedLength = args.GetItem(0)->ToLong();
}
void CDialogControlObject::GetTextBack(CMacroArgs&, CMacroValue& result) { SetResultText(result, form_.textBack); }
void CDialogControlObject::PutTextBack(CMacroArgs& args, CMacroValue&) { form_.textBack = ArgumentText(args, 0); }
void CDialogControlObject::GetParentDialogName(CMacroArgs&, CMacroValue& result) {
    SetResultText(result, form_.parentDialogName);
}
// Keeps the name as plain text and looks up no dialog, so a name that matches none is stored too.
void CDialogControlObject::PutParentDialogName(CMacroArgs& args, CMacroValue&) {
    form_.parentDialogName = ArgumentText(args, 0);
}

}  // namespace khost
