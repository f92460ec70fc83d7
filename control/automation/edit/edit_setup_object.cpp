// IEditSetup's handlers over the edit root object's edit settings.

#include "control/automation/edit/edit_setup_object.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The automation values of InsertMode: the stored word plus one.
constexpr int32_t kFirstInsertMode = 1;
constexpr int32_t kLastInsertMode = 3;

}  // namespace

CEditSetupObject::CEditSetupObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CEditSetupObject::IsControlLive() const { return root_.IsControlLive(); }

void CEditSetupObject::GetInsertModeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(root_.GetEditSetup().GetInsertMode() + 1);
}

void CEditSetupObject::PutInsertModeProp(CMacroArgs& args, CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    if (value < kFirstInsertMode || value > kLastInsertMode) return;
    CEditSetup& setup = root_.GetEditSetup();
    if (setup.GetInsertMode() == value - 1) return;
    root_.FlushTypeAhead();
    setup.SetInsertMode(value - 1);
    // The caret's shape and its line's status follow the mode.
    static_cast<void>(root_.GetCaret().Reposition());
}

void CEditSetupObject::GetReplaceSelectedProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(root_.GetEditSetup().GetReplaceSelected() ? 1 : 0);
}

void CEditSetupObject::PutReplaceSelectedProp(CMacroArgs& args, CMacroValue&) {
    root_.GetEditSetup().SetReplaceSelected(args.GetPutValue()->ToLong() != 0);
}

plat::ComPtr<kelto::CDispatchPart> MakeEditSetupDispatch(CEditPublic& root) {
    return kelto::AdoptDispatch(new CEditSetupObject(root));
}

}  // namespace vlk
