#include "host/objects/keys_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CKeyAssignmentObject::GetScript(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, script_); }

void CKeyAssignmentObject::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kind_); }

void CKeysObject::GetMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(mode_); }

void CKeysObject::PutMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    mode_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CKeysObject::GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto found = assigned_.find({args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()});
    if (found == assigned_.end()) return;
    const auto assignment = kelto::AdoptDispatch(new CKeyAssignmentObject(found->second.second, found->second.first));
    result.SetObject(assignment.Get(), kelto::macro_ref::kAddRef);
}

void CKeysObject::AssignKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::pair<int32_t, int32_t> key{args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()};
    const int32_t kind = args.GetItem(2)->ToLong();
    if (kind == 0) {
        assigned_.erase(key);
        return;
    }
    if (assigned_.size() >= kMaxAssignedKeys && !assigned_.contains(key)) return;
    assigned_[key] = {kind, ArgumentText(args, 3)};
}

}  // namespace khost
