/*
 * Keeps the script's key assignments in a map from key code and shift state to kind and script.
 * AssignKey adds, replaces or removes entries; GetKey and Item look one up, by numbers or by a key
 * name, and both answer through AnswerAssignment. A found entry is wrapped in a new assignment
 * object on each lookup.
 */
#include "host/objects/keys_object.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {

void CKeyAssignmentObject::GetScript(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, script_); }

void CKeyAssignmentObject::GetKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kind_); }

void CKeysObject::GetMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(mode_); }

void CKeysObject::PutMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    mode_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CKeyAssignmentObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u""); }

void CKeysObject::GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    AnswerAssignment({args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()}, result);
}

// Reads names such as "^~{F12}": the prefixes give shift state 2 | 1 = 3, the digits give 12, and
// the code is 0x70 + 12 - 1 = 0x7B.
void CKeysObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kShiftState = 1;
    constexpr int32_t kCtrlState = 2;
    constexpr int32_t kFirstFunctionKeyCode = 0x70;
    constexpr int32_t kFunctionKeys = 24;
    const std::u16string text = ArgumentText(args, 0);
    std::u16string_view name = text;
    int32_t shift = 0;
    // Prefixes may come in either order, and repeating one changes nothing because the bits are
    // combined with OR.
    while (!name.empty() && (name.front() == u'~' || name.front() == u'^')) {
        shift |= name.front() == u'~' ? kShiftState : kCtrlState;
        name.remove_prefix(1);
    }
    int32_t number = 0;
    // Four or five characters leave room for one or two digits between "{F" and "}".
    const bool framed = name.size() >= 4 && name.size() <= 5 && name.substr(0, 2) == u"{F" && name.back() == u'}';
    for (size_t i = 2; framed && i + 1 < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') {
            // Zero fails the range check below, so a stray character is refused in the same way as
            // "{F0}" or "{F25}".
            number = 0;
            break;
        }
        number = number * 10 + (name[i] - u'0');
    }
    if (!framed || number < 1 || number > kFunctionKeys) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    AnswerAssignment({kFirstFunctionKeyCode + number - 1, shift}, result);
}

void CKeysObject::AnswerAssignment(const std::pair<int32_t, int32_t>& key, kelto::CMacroValue& result) const {
    const auto found = assigned_.find(key);
    // An unassigned key is no error: the result is left untouched.
    if (found == assigned_.end()) return;
    const auto assignment = kelto::AdoptDispatch(new CKeyAssignmentObject(found->second.second, found->second.first));
    // The local reference is dropped on return, so the result needs one of its own.
    result.SetObject(assignment.Get(), kelto::macro_ref::kAddRef);
}

void CKeysObject::AssignKey(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::pair<int32_t, int32_t> key{args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong()};
    const int32_t kind = args.GetItem(2)->ToLong();
    // Kind 0 removes the assignment, and the script argument is not read. Removing a key that has
    // none does nothing.
    if (kind == 0) {
        assigned_.erase(key);
        return;
    }
    // A full table silently ignores a new key, but keys already in it can still be reassigned.
    if (assigned_.size() >= kMaxAssignedKeys && !assigned_.contains(key)) return;
    assigned_[key] = {kind, ArgumentText(args, 3)};
}

}  // namespace khost
