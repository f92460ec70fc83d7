// IEdit's ruled-line automation objects: CreateKeisenMake and CreateKeisenModify enter function
// mode 2, where the caret's ruled-line cursor starts the operation of the given kind, and bind a
// make or modify object to that operation; the edit root object keeps the one object until its
// Delete or until the cursor goes.

#include <optional>
#include <utility>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

constexpr int32_t kRuledLineMode = 2;
// The illegal-call values: the mode could not be entered; the object could not be made.
constexpr int32_t kModeRefused = 0x01010001;
constexpr int32_t kObjectNotMade = 0x0101000A;
// The cursor kinds of a line and a column modification, and the modify exec modes.
constexpr int32_t kLineModifyKind = 10;
constexpr int32_t kColumnModifyKind = 11;
constexpr int32_t kExecModeTwo = 2;
constexpr int32_t kExecModeThree = 3;

std::optional<int32_t> GivenLong(const kelto::CMacroValue& value) {
    if (value.GetType() == kelto::macro_type::kEmpty) return std::nullopt;
    return value.ToLong();
}

void HandOut(const plat::ComPtr<kelto::CDispatchPart>& object, kelto::CMacroValue& result) {
    result.Clear();
    if (object) result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> CEditPublic::StartKeisenObject(std::optional<int32_t> cursorKind,
                                                                  std::optional<int32_t> modifyExecMode) {
    CEditCaret& caret = GetCaret();
    CVireonControl& control = GetControl();
    const int32_t mode = control.GetFunctionMode();
    const int32_t kind = caret.GetKeisenCursorKind();
    if (cursorKind) caret.SetKeisenCursorKind(*cursorKind);
    // A cursor of the mode already running started with its own kind: the mode is entered anew.
    if (mode == kRuledLineMode) static_cast<void>(control.SetFunctionMode(1));
    if (control.SetFunctionMode(kRuledLineMode) == 0) {
        caret.SetKeisenCursorKind(kind);
        control.ThrowIllegalCall(kModeRefused);
    }
    IEditControllerSite& site = ControllerSite();
    plat::ComPtr<kelto::CDispatchPart> object =
        modifyExecMode ? site.MakeKeisenModifyObject(*modifyExecMode) : site.MakeKeisenMakeObject();
    if (object) return object;
    // The cursor carries no operation of the object's side: the mode is left again.
    static_cast<void>(control.SetFunctionMode(mode == kRuledLineMode ? 1 : mode));
    caret.SetKeisenCursorKind(kind);
    control.ThrowIllegalCall(kObjectNotMade);
}

void CEditPublic::CreateKeisenMake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (!keisenMake_ && !keisenModify_) {
        static_cast<void>(GetCaret().CancelRange(CEditCaret::kCancelListed, 0));
        keisenMake_ = StartKeisenObject(GivenLong(*args.GetItem(0)), std::nullopt);
    }
    HandOut(keisenMake_, result);
}

void CEditPublic::CreateKeisenModify(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (!keisenMake_ && !keisenModify_) {
        const int32_t kind = args.GetItem(0)->ToLong() == 2 ? kColumnModifyKind : kLineModifyKind;
        const int32_t execMode = args.GetItem(1)->ToLong() == 2 ? kExecModeTwo : kExecModeThree;
        keisenModify_ = StartKeisenObject(kind, execMode);
    }
    HandOut(keisenModify_, result);
}

void CEditPublic::GetKeisenMake(kelto::CMacroArgs&, kelto::CMacroValue& result) { HandOut(keisenMake_, result); }

void CEditPublic::GetKeisenModify(kelto::CMacroArgs&, kelto::CMacroValue& result) { HandOut(keisenModify_, result); }

void CEditPublic::GetKeisenMakeExist(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(keisenMake_ ? 1 : 0);
}

void CEditPublic::GetKeisenModifyExist(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(keisenModify_ ? 1 : 0);
}

void CEditPublic::ForgetKeisenObjects() {
    // Moved out first and released on return: an object's destructor may reach back here.
    const plat::ComPtr<kelto::CDispatchPart> make = std::move(keisenMake_);
    const plat::ComPtr<kelto::CDispatchPart> modify = std::move(keisenModify_);
}

}  // namespace vlk
