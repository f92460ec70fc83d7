// The members of a host window that the library sets up when a document has been loaded into it.

#include <vector>

#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"

namespace khost {
namespace {

bool PutBool(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToBool(); }

}  // namespace

// Rebuilds the caller's arguments as a list for a property put by name, in their original order.
// For a put such as KeyAssign(3) = x the list holds 3 and then x. Without a control nothing is
// built, and the status of the put is dropped.
void CWindowObject::PutControl(const char16_t* member, kelto::CMacroArgs& args) const {
    if (!control_) return;
    // Both vectors get their full size at once because the specs point into the values and the
    // list points into the specs. Growing either one during the loop could move its elements and
    // leave those pointers dangling.
    std::vector<kelto::CMacroValue> values(args.GetCount());
    std::vector<kelto::CMacroArgSpec> specs(args.GetCount());
    std::vector<const kelto::CMacroArgSpec*> list;
    for (uint32_t k = 0; k < args.GetCount(); ++k) {
        // Copying the dereferenced value gives the control the value itself, not a reference to
        // the script's variable.
        values[k].Copy(kelto::Dereferenced(*args.GetItem(k)));
        list.push_back(&specs[k].SetValueRef(&values[k]));
    }
    // The values, specs and list are locals that outlive this call, as the pointers in them
    // require.
    static_cast<void>(klib::PutPropertyByNameV(*control_, member, klib::ArgSpecList(list.data(), list.size())));
}

void CWindowObject::PutRunEmbedded(kelto::CMacroArgs& args, kelto::CMacroValue&) { runEmbedded_ = PutBool(args); }

void CWindowObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_ ? 1 : 0); }

// Visibility is only noted in the window; unlike the full-screen display it is not passed on to
// the control.
void CWindowObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = PutBool(args); }

void CWindowObject::GetCanAutoMacro(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(canAutoMacro_ ? 1 : 0);
}

void CWindowObject::PutCanAutoMacro(kelto::CMacroArgs& args, kelto::CMacroValue&) { canAutoMacro_ = PutBool(args); }

void CWindowObject::GetDispAutoLoadMsg(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(dispAutoLoadMsg_ ? 1 : 0);
}

void CWindowObject::PutDispAutoLoadMsg(kelto::CMacroArgs& args, kelto::CMacroValue&) { dispAutoLoadMsg_ = PutBool(args); }

void CWindowObject::GetBrowseContext(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(browseContext_); }

void CWindowObject::PutBrowseContext(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    browseContext_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CWindowObject::EstablishSession(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The 0 stands when there is no control; otherwise the call gets the result to store its
    // answer in.
    result.SetLong(0);
    if (!control_) return;
    // The record is copied into a local because the argument spec refers to it by address for the
    // length of the call.
    kelto::CMacroValue record;
    record.Copy(kelto::Dereferenced(*args.GetItem(0)));
    static_cast<void>(
        klib::CallMethodByName(*control_, u"EstablishSession", &result, kelto::CMacroArgSpec().SetValueRef(&record)));
}

void CWindowObject::GetDisplayFullScreen(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The read passes no index and gives 0 without a control, whereas the put below forwards
    // whatever arguments it was given.
    ReadControl(u"DisplayFullScreen", result);
}

void CWindowObject::PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutControl(u"DisplayFullScreen", args);
}

void CWindowObject::GetKeyAssign(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"KeyAssign", result); }

void CWindowObject::PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutControl(u"KeyAssign", args); }

void CWindowObject::GetMemo(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadControl(u"Memo", result); }

// The macros object is created along with the window, so a script gets an object even for a window
// without a control.
void CWindowObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
