#pragma once
// The host's key table ("Keys"): the key mode in force (1 plain editing, 531 while a range is
// chosen, 540 while a command waits for its range ...) and the keys assigned to commands. This
// host loads no key table file: a script assigns keys (AssignKey), and GetKey answers a key's
// assignment as an object with its `Script` and `Kind` (1 a macro script, 10 a command name,
// 20 a named procedure), or an empty value for a key without one.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/key_table_file.h"

namespace khost {

class CKeyAssignmentObject : public kelto::CAutomationObject<CKeyAssignmentObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CKeyAssignmentObject(std::u16string script, int32_t kind) : script_(std::move(script)), kind_(kind) {}

    void GetScript(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The key's caption on the function-key row: this host's table keeps none, so empty.
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string script_;
    int32_t kind_;
};

class CKeysObject : public kelto::CAutomationObject<CKeysObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (key code, shift state): the assignment, or an empty value.
    void GetKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (key code, shift state, kind, script): assigns the key; kind 0 takes the assignment away.
    void AssignKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(key name): a function key by name, "{F1}" to "{F24}" after "~" (Shift) and "^" (Ctrl):
    // its assignment, or an empty value; another name raises the invalid-call error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // A script assigns a few keys; the table stays bounded all the same.
    static constexpr size_t kMaxAssignedKeys = 1024;
    const KeyAssignments& Assignments() const { return assigned_; }
    void ReplaceAssignments(KeyAssignments keys) { assigned_ = std::move(keys); }

private:
    void AnswerAssignment(const std::pair<int32_t, int32_t>& key, kelto::CMacroValue& result) const;

    int32_t mode_ = 1;
    KeyAssignments assigned_;
};

}  // namespace khost
