/*
 * Builds a scripted host on which attribute commands can run in a test. The constructor makes the
 * objects, hangs lambdas on them as member answers and registers them by name; the destructor
 * clears those registrations. A command that goes through "Ranges" to a range's CHARSTYLE works on
 * the same properties map that Style, Attribute and SetAttribute reach, so a test can seed a
 * style, run the command and look at what changed. Several answers capture `this` and read the
 * host's fields when called, so the fields may change between calls. The log and the registrations
 * are shared state, so hosts must not overlap.
 */
#include "tests/library/format/toggle_host_fixture.h"

#include <algorithm>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/char_map.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Upper case, as the behaviours and properties maps are keyed; Attribute and SetAttribute map
// their argument to upper case to reach the same keys.
constexpr const char16_t* kAttributes[] = {
    u"BOLD",       u"ITALIC",     u"UNDERLINE",    u"UPPERLINE",       u"STRIKETHROUGH", u"CHARBORDER",
    u"PATTERN",    u"ASIDEDOT",   u"OPENFACEEDGE", u"OPENFACEPATTERN", u"REVERSE",       u"ROTATEANGLE",
    u"CHARCOLOR",  u"DECOCOLOR",  u"SHADOW",       u"SHADOWCOLOR",
};

// Puts pass 2 as `count` and gets pass 1, so a put with a single argument has mode 1 and that
// argument is not taken for a mode. An empty first argument also gives 1.
int32_t ModeOf(const CMacroArgs& args, uint32_t count) {
    return args.GetCount() >= count && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : 1;
}

// The attributes of a style kept as its properties: Mode 2 true removes one, Mode 100 reads its
// own value, Mode 2 its state.
void KeepAttributes(CScriptedPart& style) {
    for (const char16_t* name : kAttributes) {
        const std::u16string member(name);
        // `member` is copied because the loop's string ends with each pass. `style` can be a
        // reference because the closure is stored in that same style.
        style.putBehaviours[member] = [&style, member](CMacroArgs& args, CMacroValue&) {
            const CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
            if (ModeOf(args, 2) == 2) {
                // A false value leaves the attribute as it was. Either way the put ends here, so
                // the flag is not stored as the attribute's value.
                if (value.ToBool()) style.properties.erase(member);
                return;
            }
            auto stored = std::make_unique<CMacroValue>();
            stored->SetLong(value.ToLong());
            style.properties[member] = std::move(stored);
        };
        // For an attribute stored as 5, modes 1 and 100 answer 5 and mode 2 answers 0. For one not
        // set, mode 1 answers 0, mode 2 answers 1 and mode 100 leaves the result untouched.
        style.behaviours[member] = [&style, member](CMacroArgs& args, CMacroValue& result) {
            const auto found = style.properties.find(member);
            const bool set = found != style.properties.end();
            if (ModeOf(args, 1) == 2) {
                result.SetLong(set ? 0 : 1);
            } else if (set) {
                result.SetLong(found->second->ToLong());
            } else if (ModeOf(args, 1) == 1) {
                result.SetLong(0);
            }
        };
    }
}

}  // namespace

ToggleHost::ToggleHost(int32_t count) {
    // The log outlives a host, so lines from an earlier one would otherwise turn up in
    // ProcedureCalls.
    ScriptLog().clear();
    const auto ranges = MakeScripted("ranges");
    const auto window = MakeScripted("window");
    const auto cursor = MakeScripted("cursor");
    const auto status = MakeScripted("status");
    const auto setup = MakeScripted("setup");
    const auto procedures = MakeScripted("procs", true);
    input_ = MakeScripted("input");
    KeepAttributes(Scripted(*input_));
    // Names count from 1 and the vector from 0: "style1" is styles_[0].
    for (int32_t i = 1; i <= count; ++i) {
        const auto style = MakeScripted("style" + std::to_string(i));
        KeepAttributes(Scripted(*style));
        styles_.push_back(style);
    }
    // Range i: an object whose CharStyle is style i.
    Scripted(*ranges).behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const int32_t index = args.GetItem(0)->ToLong();
        // The subscript below is unchecked, so the bounds are tested first: with two styles, 0 and
        // 3 raise the error.
        if (index < 1 || index > static_cast<int32_t>(styles_.size())) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        }
        // A new range object is made per call, but the style is shared, so an attribute written
        // through one range is seen through the next one fetched.
        const auto range = MakeScripted("range" + std::to_string(index));
        Scripted(*range).behaviours[u"CHARSTYLE"] = AnswerObject(styles_[index - 1]);
        // The local pointer gives up its reference on return, so the result needs one of its own.
        result.SetObject(range.Get(), kelto::macro_ref::kAddRef);
    };
    Scripted(*ranges).behaviours[u"COUNT"] = Answer(count);
    Scripted(*cursor).behaviours[u"ASSELECTRANGE"] = [this](CMacroArgs&, CMacroValue& result) {
        result.SetBool(selecting ? 1 : 0);
    };
    Scripted(*setup).behaviours[u"INPUTSTYLE"] = AnswerObject(input_);
    Scripted(*status).behaviours[u"GETGRAYOUTSTATUS"] = [this](CMacroArgs& args, CMacroValue& result) {
        const int32_t id = args.GetItem(0)->ToLong();
        // With `greyed` holding 5, id 5 answers 0 and id 6 answers 1.
        result.SetLong(std::find(greyed.begin(), greyed.end(), id) == greyed.end() ? 1 : 0);
    };
    Scripted(*status).behaviours[u"GETNAME"] = [](CMacroArgs& args, CMacroValue& result) {
        const std::string name = "name" + std::to_string(args.GetItem(0)->ToLong());
        // Widening char by char is enough because the name is plain ASCII.
        SetTextValue(result, std::u16string(name.begin(), name.end()));
    };
    CScriptedPart& procs = Scripted(*procedures);
    // Empty bodies let a call by name find its procedure and leave the result as it came.
    for (const char16_t* name : {u"DISPLAYCOMHISTORY", u"HIDECOMHISTORY", u"PLURALRANGEQ", u"PLURALRANGEEND",
                                 u"DISPLAYWAITGUIDANCE", u"HIDEWAITGUIDANCE", u"RECORDMACRO",
                                 u"DISPLAYINFORMATION_CMBBX", u"ERRORMSGBOXEXCEPTION", u"ERRORMSGBOXEX",
                                 u"SETKEYTABLEASSIGNEX", u"GETRANGEUNIT"}) {
        procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    }
    // These two replace the empty bodies from the loop, so they must stay after it.
    procs.behaviours[u"PLURALRANGEQ"] = Answer(1);
    procs.behaviours[u"GETRANGEUNIT"] = Answer(1);
    procs.behaviours[u"CREATECURSOR"] = AnswerObject(MakeScripted("waitcursor"));
    procs.behaviours[u"EXIST_ENPTYRANGEQ"] = [this](CMacroArgs&, CMacroValue& result) {
        result.SetBool(emptyRange ? 1 : 0);
    };
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    // The name is element 1 of the array passed in. Values {4, 0} saved for it come back as
    // element 2, an array with 4 at key 1 and 0 at key 2.
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const CMacroValue* name = kelto::Dereferenced(*args.GetItem(0)).GetArray()->Find(kelto::MacroArray::Key{1});
        result.MakeArray();
        CMacroValue& values = result.GetArray()->Slot(kelto::MacroArray::Key{2});
        values.MakeArray();
        const auto found = saved_.find(name ? TextOf(*name) : std::u16string());
        // Element 2 is already an empty array here, so a name without saved values still gives the
        // caller an array to look into.
        if (found == saved_.end()) return;
        for (size_t k = 0; k < found->second.size(); ++k) {
            values.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k + 1)}).SetLong(found->second[k]);
        }
    };
    kelto::RegisterProcedureLibrary(procedures);
    kelto::RegisterGlobalObject(u"Ranges", ranges);
    kelto::RegisterGlobalObject(u"Window", window);
    kelto::RegisterGlobalObject(u"Cursor", cursor);
    kelto::RegisterGlobalObject(u"KeltoStatus", status);
    kelto::RegisterGlobalObject(u"EditSetup", setup);
}

// The registered lambdas hold `this`, so they must be out of reach before the host goes. The error
// reset keeps an error raised by ITEM from reaching the next test.
ToggleHost::~ToggleHost() {
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

// An index of 0 becomes a huge size_t, so at() throws for it as it does for one past the end.
CScriptedPart& ToggleHost::Style(int32_t i) { return Scripted(*styles_.at(static_cast<size_t>(i - 1))); }
CScriptedPart& ToggleHost::Input() { return Scripted(*input_); }

// Reads the map directly, past the behaviours and their modes, so a stored 0 and an attribute that
// is not set stay distinct.
std::optional<int32_t> ToggleHost::Attribute(CScriptedPart& style, const char16_t* member) {
    const auto found = style.properties.find(plat::MapChars(member, plat::char_map::kUpper));
    if (found == style.properties.end()) return std::nullopt;
    return found->second->ToLong();
}

void ToggleHost::SetAttribute(CScriptedPart& style, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    style.properties[plat::MapChars(member, plat::char_map::kUpper)] = std::move(stored);
}

void ToggleHost::SaveDialogValues(const std::u16string& name, const std::vector<int32_t>& values) {
    saved_[name] = values;
}

std::vector<std::string> ToggleHost::ProcedureCalls() const {
    std::vector<std::string> calls;
    for (const std::string& line : ScriptLog()) {
        // The dot is looked for before the first "(" or "=" alone, so a dot in an argument does
        // not hide a procedure: "X(1.5)" is kept and "a.X(1)" is dropped. With neither sign the
        // whole line is searched.
        const size_t paren = line.find_first_of("(=");
        if (line.substr(0, paren).find('.') == std::string::npos) calls.push_back(line);
    }
    return calls;
}

}  // namespace klib::test
