/*
 * Builds the scripted surroundings in which the ruled-line commands run, and takes them down
 * again. The constructor makes the labelled objects, links them through their behaviours and
 * registers them with the procedure library and the global names, where the commands find them.
 * The answers read the host's public fields at the time of the call, so a test can change them
 * between two runs. Dialog data sits in one map shared by the tests and the scripted GetDialogData
 * and SetDialogData. Since the registrations and the remembered operation are global, only one
 * host may live at a time.
 */
#include "tests/library/keisenmode/keisen_mode_host.h"

#include <stdexcept>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/macro_string.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;

// Procedures that give no result. They must still exist so that the calls to them succeed and can
// be checked in the script log.
constexpr const char16_t* kQuietProcedures[] = {
    u"CHANGETBXCTRLTABLE_BMPBTN", u"SETTOOLBOXDISPLAY", u"SETKEYTABLEASSIGN", u"SETKEYTABLEASSIGNEX",
    u"RECORDMACRO",               u"COMMANDSETRUN",     u"CANCELFUNCTIONMODE", u"DISPLAYMODE_RIGHT",
    u"HIDEMODE",                  u"MESSAGEBEEP",       u"DISPLAYCOMHISTORY", u"HIDECOMHISTORY",
    u"FORBIDCHANGEDOCUMENT",      u"PLURALRANGEEND",    u"ERRORMSGBOXEXCEPTION",
};

constexpr const char* kLabels[] = {"window", "document", "edit", "cursor", "make",   "modify", "ranges",
                                   "range1", "range2",   "cell1", "cell2", "present", "source", "status"};

// Capitalises the letters a to z and leaves other characters alone. Behaviours and properties here
// are stored under capitals, so a mixed-case property name has to pass through this before it is
// used as a key.
std::u16string UpperName(const char16_t* name) {
    std::u16string upper(name);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper;
}

// Reads the dialog's name from element 1 of its data, the place SetDialogItems writes it to. Data
// that is no array, or has no element 1, gives an empty name, so all such data would share one
// entry in the map.
std::string DataName(const CMacroValue& data) {
    const CMacroValue& value = kelto::Dereferenced(data);
    if (value.GetType() != kelto::macro_type::kArray) return "";
    const CMacroValue* name = value.GetArray()->Find(MacroArray::Key{1});
    return name ? LogText(*name) : "";
}

}  // namespace

KeisenModeHost::KeisenModeHost() {
    ScriptLog().clear();
    // These two settings outlive a host, so they are reset here. Otherwise a test would start with
    // what the one before it left.
    KeisenLastOperation() = 0;
    KeisenColumnOperationSetting() = 0;
    // This has to come before the first use of Object or Part, which search this list and throw
    // for a label they do not find.
    for (const char* label : kLabels) objects_.push_back(MakeScripted(label));
    Object("window").behaviours[u"DOCUMENT"] = AnswerObject(Part("document"));
    Object("document").behaviours[u"EDIT"] = AnswerObject(Part("edit"));
    CScriptedPart& edit = Object("edit");
    // The lambdas hold this host's address, so the host must stay where it was made until its
    // destructor has cleared the registrations.
    edit.behaviours[u"KEISENMAKEEXIST"] = [this](CMacroArgs&, CMacroValue& result) { result.SetBool(makeExists ? 1 : 0); };
    edit.behaviours[u"KEISENMODIFYEXIST"] = [this](CMacroArgs&, CMacroValue& result) {
        result.SetBool(modifyExists ? 1 : 0);
    };
    edit.behaviours[u"CREATEKEISENMAKE"] = AnswerObject(Part("make"));
    edit.behaviours[u"CREATEKEISENMODIFY"] = AnswerObject(Part("modify"));
    CScriptedPart& ranges = Object("ranges");
    // Indexes 1 and 2 answer a range; any other leaves the result as it came in. The count below
    // starts at 0 all the same, so a test that wants ranges to be seen has to set it.
    ranges.behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        if (index == 1 || index == 2) result.SetObject(Part("range" + std::to_string(index)).Get(), kelto::macro_ref::kAddRef);
    };
    SetLong("ranges", u"COUNT", 0);
    Object("range1").behaviours[u"KEISENCELL"] = AnswerObject(Part("cell1"));
    Object("range2").behaviours[u"KEISENCELL"] = AnswerObject(Part("cell2"));
    Object("present").behaviours[u"KEISENCELL"] = AnswerObject(Part("source"));
    Object("status").behaviours[u"GETGRAYOUTSTATUS"] = [this](CMacroArgs&, CMacroValue& result) {
        result.SetLong(grayoutAnswer);
    };

    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    for (const char16_t* name : kQuietProcedures) procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    procs.behaviours[u"GETMYPROCESS"] = Answer(1);
    procs.behaviours[u"GETTOOLBOXINDEX"] = Answer(7);
    procs.behaviours[u"GETTOOLBOXGROUPVISIBLE"] = Answer(1);
    procs.behaviours[u"OPENDIALOG"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(dialogAnswer); };
    procs.behaviours[u"PLURALRANGEQ"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(rangeAnswer); };
    procs.behaviours[u"XVLTLPOINTQQ"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(pointAnswer); };
    // Answers a copy of the data kept under the name. For a dialog without kept data the caller
    // gets back what it passed in, so its own defaults stay in force.
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const std::string name = DataName(*args.GetItem(0));
        if (const auto found = dialogs.find(name); found != dialogs.end()) {
            result.Copy(found->second);
        } else {
            result.Copy(kelto::Dereferenced(*args.GetItem(0)));
        }
    };
    procs.behaviours[u"SETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue&) {
        // A name seen for the first time gets an empty entry here, and an existing one is replaced
        // whole. Only SetDialogItems merges.
        CMacroValue& kept = dialogs[DataName(*args.GetItem(0))];
        kept.Clear();
        kept.Copy(kelto::Dereferenced(*args.GetItem(0)));
    };
    kelto::RegisterProcedureLibrary(procedures_);
    kelto::RegisterGlobalObject(u"Window", Part("window"));
    kelto::RegisterGlobalObject(u"Edit", Part("edit"));
    kelto::RegisterGlobalObject(u"Cursor", Part("cursor"));
    kelto::RegisterGlobalObject(u"Ranges", Part("ranges"));
    kelto::RegisterGlobalObject(u"Present", Part("present"));
    kelto::RegisterGlobalObject(u"KeltoStatus", Part("status"));
}

// The registries are emptied before the members go, because the registered behaviours point into
// this host. The macro error is reset so that a failure in one test does not show up in the next.
KeisenModeHost::~KeisenModeHost() {
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

plat::ComPtr<kelto::CDispatchPart> KeisenModeHost::Part(const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) return object;
    }
    // A mistyped label stops the test with that label in the message, where a null object would
    // fail later and less clearly.
    throw std::out_of_range(label);
}

CScriptedPart& KeisenModeHost::Object(const std::string& label) {
    // The procedure library is kept apart from the labelled objects, so Part does not find it and
    // the label is handled here.
    if (label == "procs") return Scripted(*procedures_);
    return Scripted(*Part(label));
}

// Stores the value directly, without a call that would be logged. The member name is used as
// given, unlike in Keep, so callers write it in capitals.
void KeisenModeHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    Object(label).properties[member] = std::move(stored);
}

void KeisenModeHost::Keep(const char16_t* property, const std::string& label) {
    auto stored = std::make_unique<CMacroValue>();
    // An empty label stores an empty value under the property and does not remove it, so the
    // property still exists when a command reads it.
    if (!label.empty()) stored->SetObject(Part(label).Get(), kelto::macro_ref::kAddRef);
    Object("window").properties[UpperName(property)] = std::move(stored);
}

// A property that was never set and one that was cleared both read as an empty string. An object
// reads as its label.
std::string KeisenModeHost::Kept(const char16_t* property) {
    const auto& properties = Object("window").properties;
    const auto found = properties.find(UpperName(property));
    return found == properties.end() ? "" : LogText(*found->second);
}

void KeisenModeHost::SetDialogItems(const std::string& name, int32_t element, const std::map<int32_t, int32_t>& items) {
    CMacroValue& data = dialogs[name];
    // Only new data gets an array and its name, which is what lets DataName match it when a
    // command passes it back. Later calls for the same dialog keep the items they do not mention.
    if (data.GetType() != kelto::macro_type::kArray) {
        data.MakeArray();
        const std::u16string wide = plat::Utf8ToUtf16(name);
        kelto::CMacroString text;
        text.AppendChars(wide.data(), static_cast<uint32_t>(wide.size()));
        data.GetArray()->Slot(MacroArray::Key{1}).SetString(text);
    }
    for (const auto& [item, value] : items) DialogDataSlot(data, element, item).SetLong(value);
}

int32_t KeisenModeHost::DialogItem(const std::string& name, int32_t element, int32_t item) {
    // Asking for a name without data adds an empty entry to the map, and the scripted
    // GetDialogData would then answer that entry.
    return DialogDataLong(dialogs[name], element, item);
}

}  // namespace klib::test
