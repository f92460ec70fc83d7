/*
 * Stands in for host objects and engine procedures by answering calls from tables that a test
 * fills, and notes each call as text in one shared log. A caller first turns a name into a DISPID
 * through a name list common to all scripted objects; the invoke step turns the DISPID back into
 * the name, writes the log line and then looks for a behaviour or a stored value. The log and the
 * name list are static, so they outlive the single objects, and a test that compares whole logs
 * has to clear the log between its steps.
 */
#include "tests/library/macros/scripted_host.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/char_map.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

// Names get DISPIDs from 1 on, shared by every scripted object.
std::vector<std::u16string>& Names() {
    // Entries are appended and not removed, since a DISPID is the position plus 1 and has to keep
    // its meaning once handed out.
    static std::vector<std::u16string> names;
    return names;
}

std::u16string Upper(const char16_t* name) { return plat::MapChars(name, plat::char_map::kUpper); }

std::string ArgumentsText(kelto::CMacroArgs& args) {
    std::string text;
    // An empty argument leaves nothing between the commas, so an empty value followed by 172 reads
    // ",172".
    for (uint32_t k = 0; k < args.GetCount(); ++k) {
        if (k > 0) text += ",";
        text += LogText(*args.GetItem(k));
    }
    return text;
}

}  // namespace

std::vector<std::string>& ScriptLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> LoggedWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : ScriptLog())
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

std::string LogText(const kelto::CMacroValue& given) {
    const kelto::CMacroValue& value = kelto::Dereferenced(given);
    switch (value.GetType()) {
    case kelto::macro_type::kEmpty:
        return "";
    case kelto::macro_type::kObject: {
        if (!value.GetObject()) return "Nothing";
        // The way back from a dispatch pointer to the label goes over its dispatch part and that
        // part's outer object. The dynamic_cast gives null for an object of another class, which
        // is then logged as "object".
        const plat::ComPtr<kelto::CDispatchPart> part =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
        auto* scripted = part ? dynamic_cast<CScriptedObject*>(part->GetOuterObject()) : nullptr;
        return scripted ? scripted->DispatchPart().label : "object";
    }
    case kelto::macro_type::kArray: {
        std::string text = "[";
        bool first = true;
        value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
            if (!first) text += ",";
            first = false;
            // Nested arrays recurse, so an array of 1 and an array of 2 and 3 reads "[1,[2,3]]".
            text += LogText(element);
        });
        return text + "]";
    }
    case kelto::macro_type::kString:
        return plat::Utf16ToUtf8(TextOf(value));
    default:
        return std::to_string(value.ToLong());
    }
}

int32_t CScriptedPart::GetDispidOfName(const char16_t* name) {
    if (!name) return kelto::kDispidUnknown;
    const std::u16string upper = Upper(name);
    // Tested ahead of the procedures check, so the default member resolves even in a library that
    // has no behaviour for it.
    if (upper == u"ITEM") return kelto::kDispidValue;
    // Plain objects skip this test and take any name; a library looks at its behaviours at each
    // lookup, so one added later is found from then on.
    if (procedures && !behaviours.contains(upper)) return kelto::kDispidUnknown;
    std::vector<std::u16string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == upper) return static_cast<int32_t>(i + 1);
    names.push_back(upper);
    return static_cast<int32_t>(names.size());
}

void CScriptedPart::InvokeByDispid(int32_t dispid, const char16_t*, uint32_t flags, kelto::CMacroArgs& args,
                                   kelto::CMacroValue& result) {
    // A DISPID that GetDispidOfName did not hand out makes at() throw std::out_of_range.
    const std::u16string name = dispid == kelto::kDispidValue ? u"ITEM" : Names().at(static_cast<size_t>(dispid - 1));
    const std::string member = plat::Utf16ToUtf8(name);
    const std::string prefix = procedures ? member : label + "." + member;
    if (flags & (kelto::invoke_flag::kPropertyPut | kelto::invoke_flag::kPropertyPutRef)) {
        // The value of a put is the last argument, after any index arguments, so a put needs at
        // least one argument.
        const kelto::CMacroValue& value = *args.GetItem(args.GetCount() - 1);
        // Logged before the put behaviour runs, so a put that raises an error is still in the log.
        ScriptLog().push_back(prefix + "=" + LogText(value));
        if (const auto put = putBehaviours.find(name); put != putBehaviours.end()) {
            put->second(args, result);
            return;
        }
        auto stored = std::make_unique<kelto::CMacroValue>();
        // The reference is followed before the copy, so the property keeps the value and not a
        // link to the caller's variable.
        stored->Copy(kelto::Dereferenced(value));
        properties[name] = std::move(stored);
        return;
    }
    ScriptLog().push_back(prefix + "(" + ArgumentsText(args) + ")");
    result.Clear();
    // A behaviour wins over a stored value: after a put of 5, a member with Answer(3) still reads
    // 3. With neither, the result stays as cleared above.
    if (const auto found = behaviours.find(name); found != behaviours.end()) {
        found->second(args, result);
    } else if (const auto stored = properties.find(name); stored != properties.end()) {
        result.Copy(*stored->second);
    }
}

// Empty because InvokeByDispid answers ITEM from the part's own tables and does not come here.
void CScriptedObject::Item(kelto::CMacroArgs&, kelto::CMacroValue&) {}

plat::ComPtr<kelto::CDispatchPart> MakeScripted(const std::string& label, bool procedures) {
    auto* const made = new CScriptedObject;
    made->DispatchPart().label = label;
    made->DispatchPart().procedures = procedures;
    return kelto::AdoptDispatch(made);
}

// An unchecked cast: the part has to be a CScriptedPart, as those from MakeScripted are.
CScriptedPart& Scripted(kelto::CDispatchPart& part) { return static_cast<CScriptedPart&>(part); }

Behaviour Answer(int32_t value) {
    return [value](kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(value); };
}

Behaviour AnswerText(std::u16string text) {
    return [text](kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, text); };
}

Behaviour AnswerObject(plat::ComPtr<kelto::CDispatchPart> object) {
    // The lambda holds its own reference, so the object lives as long as the behaviour does, and
    // each answer adds one more for the result.
    return [object](kelto::CMacroArgs&, kelto::CMacroValue& result) {
        result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
    };
}

Behaviour RaiseNamed(std::u16string name, int32_t code) {
    return [name, code](kelto::CMacroArgs&, kelto::CMacroValue&) { kelto::RaiseEngineError(name, code, u"engine error"); };
}

}  // namespace klib::test
