#pragma once
// Host objects and engine procedures for the tests that take any member name. Every
// call is noted in one log, in order: "label.MEMBER(a,b)" for a call or read, "label.MEMBER=v"
// for a put, "MEMBER(a,b)" for a procedure. A member answers what its behaviour gives, else the
// value last put under its name, else empty; a put runs its put behaviour instead of storing
// when it has one. A procedure library knows only the names that have
// a behaviour, so calls of the library's own procedures that it lacks fail as unknown names.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using Behaviour = std::function<void(kelto::CMacroArgs& args, kelto::CMacroValue& result)>;

std::vector<std::string>& ScriptLog();
// The log lines that start with `prefix`, in order.
std::vector<std::string> LoggedWith(const std::string& prefix);

class CScriptedPart : public kelto::CDispatchPart {
public:
    int32_t GetDispidOfName(const char16_t* name) override;
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override;

    std::string label;
    bool procedures = false;
    // By upper-case name; "ITEM" is the default member.
    std::map<std::u16string, Behaviour> behaviours;
    std::map<std::u16string, Behaviour> putBehaviours;
    std::map<std::u16string, std::unique_ptr<kelto::CMacroValue>> properties;
};

class CScriptedObject : public kelto::CAutomationObject<CScriptedObject, CScriptedPart> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// A new object (or procedure library) with that label; `part` is its dispatch part.
plat::ComPtr<kelto::CDispatchPart> MakeScripted(const std::string& label, bool procedures = false);
CScriptedPart& Scripted(kelto::CDispatchPart& part);

// Behaviours: answer a long, a text, an object; raise an engine error of that name and code.
Behaviour Answer(int32_t value);
Behaviour AnswerText(std::u16string text);
Behaviour AnswerObject(plat::ComPtr<kelto::CDispatchPart> object);
Behaviour RaiseNamed(std::u16string name, int32_t code);
// A value as the log writes it.
std::string LogText(const kelto::CMacroValue& value);

}  // namespace klib::test
