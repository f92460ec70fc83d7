// IEditSetup's handlers over the edit root object's edit settings.

#include "control/automation/edit/edit_setup_object.h"

#include "control/automation/edit/input_style_object.h"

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
// Where the input reference sits in the caret's state word.
constexpr uint32_t kInputReferenceShift = 2;

}  // namespace

CEditSetupObject::CEditSetupObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CEditSetupObject::IsControlLive() const { return root_.IsControlLive(); }

void CEditSetupObject::GetInsertModeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(root_.GetEditSetup().GetInsertMode() + 1);
}

void CEditSetupObject::PutInsertModeProp(CMacroArgs& args, CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    // Both early returns stand before the flush, so a refused value such as 0 or 4, or a put of
    // the mode already set, leaves waiting input and the caret alone.
    if (value < kFirstInsertMode || value > kLastInsertMode) return;
    CEditSetup& setup = root_.GetEditSetup();
    if (setup.GetInsertMode() == value - 1) return;
    // Typing still waiting is flushed while the settings hold the old mode, so it is not handled
    // under the new one.
    root_.FlushTypeAhead();
    setup.SetInsertMode(value - 1);
    // The caret's shape and its line's status follow the mode.
    static_cast<void>(root_.GetCaret().Reposition());
}

void CEditSetupObject::GetReplaceSelectedProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(root_.GetEditSetup().GetReplaceSelected() ? 1 : 0);
}

void CEditSetupObject::PutReplaceSelectedProp(CMacroArgs& args, CMacroValue&) {
    // Any nonzero value counts as true here, so 2 and -1 both switch it on.
    root_.GetEditSetup().SetReplaceSelected(args.GetPutValue()->ToLong() != 0);
}

void CEditSetupObject::GetInputReferenceProp(CMacroArgs&, CMacroValue& result) {
    const uint32_t code = (root_.GetCaret().GetState() & caret_state::kInputReference) >> kInputReferenceShift;
    result.SetLong(static_cast<int32_t>(code) + 1);
}

void CEditSetupObject::PutInputReferenceProp(CMacroArgs& args, CMacroValue&) {
    // Values outside 1-3 wrap instead of being refused: 5 gives 4 & 3 = 0 and reads back as 1,
    // while 0 gives -1 & 3 = 3 and reads back as 4.
    const uint32_t code = static_cast<uint32_t>(args.GetPutValue()->ToLong() - 1) & 3u;
    root_.FlushTypeAhead();
    CEditCaret& caret = root_.GetCaret();
    // The old pair is cleared first because setting bits does not turn others off: going from
    // value 2 (pair 01) to 3 (pair 10) would otherwise leave 11.
    caret.ClearStateBits(caret_state::kInputReference);
    caret.SetStateBits(code << kInputReferenceShift);
    caret.ReloadParagraph();
}

void CEditSetupObject::GetHoldInputStyleProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(root_.GetCaret().HoldsInputStyle() ? 1 : 0);
}

void CEditSetupObject::PutHoldInputStyleProp(CMacroArgs& args, CMacroValue&) {
    CEditCaret& caret = root_.GetCaret();
    // Only the lowest bit decides, unlike ReplaceSelected: -1 and 1 set the hold, 2 clears it.
    if ((args.GetPutValue()->ToLong() & 1) != 0) {
        caret.SetStateBits(caret_state::kHoldInputStyle);
    } else {
        caret.ClearStateBits(caret_state::kHoldInputStyle);
    }
}

void CEditSetupObject::GetInputStyleProp(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> style = MakeInputStyleDispatch(root_);
    // The result takes a reference of its own, since the local pointer gives up its one on return.
    // When no object could be made, the result is left untouched.
    if (style.Get() != nullptr) result.SetObject(style.Get(), kelto::macro_ref::kAddRef);
}

plat::ComPtr<kelto::CDispatchPart> MakeEditSetupDispatch(CEditPublic& root) {
    return kelto::AdoptDispatch(new CEditSetupObject(root));
}

}  // namespace vlk
