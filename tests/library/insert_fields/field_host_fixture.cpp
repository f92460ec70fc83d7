/*
 * Wires scripted objects into the library's global registries, so that the field procedures run
 * against a host whose answers a test sets and whose calls end up in the script log. The
 * constructor creates the objects, gives them their behaviours, registers them and then clears the
 * library state; the destructor undoes the registrations, so two hosts must not overlap. The
 * behaviours read the public members when called, which lets a test fill in its answers after
 * construction. Scripted answers are used up by counters that only move forward, while dialog data
 * goes in and out of one store keyed by dialog name and value number.
 */
#include "tests/library/insert_fields/field_host_fixture.h"

#include <stdexcept>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/field_kinds.h"
#include "library/insert/field_state_clear.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;

// The two tables run in parallel and are indexed by kind less 1: kind 3 is the object "date",
// reached through the member DATE of the field.
constexpr const char* kKindLabels[] = {"character", "numeral", "date", "time", "pagenumber", "docinfo"};
constexpr const char16_t* kKindMembers[] = {u"CHARACTER", u"NUMERAL", u"DATE", u"TIME", u"PAGENUMBER", u"DOCUMENTINFO"};

// These do nothing and leave the result untouched, but their calls still appear in the log, where
// the tests look for many of them. A test that needs an answer from one has to replace its
// behaviour.
constexpr const char16_t* kQuietProcedures[] = {
    u"DISPLAYCOMHISTORY", u"HIDECOMHISTORY",   u"STOPCLEARHELPID",      u"SETKEYTABLEASSIGN",
    u"FORBIDCHANGEDOCUMENT", u"ERRORMSGBOXEXCEPTION", u"ERRORMSGBOX",   u"SETREPEATCOMMAND",
    u"PLURALRANGEEND",    u"RECORDMACRO",      u"CHANGETBX_SCREENMODE", u"CHANGETBX_SCREENTYPE",
    u"SETREGNUMBERING",   u"SETREGNUMBERINGREFER", u"SETREGPAGEREFER",  u"SETREGFOOTNOTE",
    u"EXECUTEDOCUMENTPRINTMERGE", u"SETGRAYOUTMODE", u"RESETGRAYOUTMODE", u"SETXVLQFUNCRESULT", u"SETRECTINFO",
};

}  // namespace

FieldHost::FieldHost(int32_t rangeCount) {
    // The log is shared by all hosts, so a test that builds one host per case starts each case
    // with an empty log.
    ScriptLog().clear();
    for (const char* label : {"window", "document", "ranges", "cursor", "edit", "current", "field", "pagesetup",
                              "application", "workplace", "dialog", "list", "procs"}) {
        objects_[label] = MakeScripted(label, std::string(label) == "procs");
    }
    for (const char* label : kKindLabels) objects_[label] = MakeScripted(label);
    // Labels count from 1, in step with the places that ITEM accepts.
    for (int32_t i = 1; i <= rangeCount; ++i) ranges_.push_back(MakeScripted("range" + std::to_string(i)));

    CScriptedPart& ranges = Object("ranges");
    ranges.behaviours[u"COUNT"] = Answer(rangeCount);
    ranges.behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const int32_t place = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        // Places run from 1 to the number of ranges, so place 2 is ranges_[1]. For 0 or a place
        // past the end the result stays as it was.
        if (place < 1 || place > static_cast<int32_t>(ranges_.size())) return;
        result.SetObject(ranges_[static_cast<size_t>(place - 1)].Get(), kelto::macro_ref::kAddRef);
    };
    CScriptedPart& document = Object("document");
    // This object is there even when no field is; whether the cursor stands on a field depends on
    // its FIELD behaviour, which PutFieldAtCursor adds and removes.
    document.behaviours[u"CURRENTCHARACTER"] = AnswerObject(objects_["current"]);
    document.behaviours[u"CURSOR"] = AnswerObject(objects_["cursor"]);
    document.behaviours[u"PAGESETUP"] = AnswerObject(objects_["pagesetup"]);
    Object("application").behaviours[u"WORKPLACE"] = AnswerObject(objects_["workplace"]);
    Object("dialog").behaviours[u"CONTROLS"] = [this](CMacroArgs& args, CMacroValue& result) {
        const std::string name = LogText(*args.GetItem(0));
        // A control is made when first asked for and then kept, so the same name gives the same
        // object each time. Controls share the map with the fixed labels, so a control named
        // "list" is the list object.
        if (!objects_.contains(name)) objects_[name] = MakeScripted(name);
        result.SetObject(objects_[name].Get(), kelto::macro_ref::kAddRef);
    };

    CScriptedPart& procs = Object("procs");
    for (const char16_t* name : kQuietProcedures) procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    procs.behaviours[u"GETADVANCEDRANGE"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(advanced); };
    procs.behaviours[u"CHECKRANGE"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(checkRange); };
    // Fixed texts keep results that use the date or time independent of the clock.
    procs.behaviours[u"THISDATE"] = AnswerText(u"2026/3/05");
    procs.behaviours[u"THISTIME"] = AnswerText(u"10:20:30");
    procs.behaviours[u"FILERGETSHORTENEDFULLNAME"] = [](CMacroArgs& args, CMacroValue& result) {
        SetTextValue(result, u"short " + TextOf(*args.GetItem(0)));
    };
    procs.behaviours[u"PLURALRANGE?"] = [this](CMacroArgs&, CMacroValue& result) {
        const size_t k = nextRange_++;
        result.SetLong(k < rangeAnswers.size() ? rangeAnswers[k] : 0);
    };
    procs.behaviours[u"XVLTLPOINTQQ"] = [this](CMacroArgs&, CMacroValue& result) {
        const size_t k = nextPoint_++;
        // The field is changed before the procedure returns, so the caller already sees what lies
        // under the point. When pointedKinds is shorter than the answers, the cursor keeps its
        // last field.
        if (k < pointedKinds.size()) PutFieldAtCursor(pointedKinds[k]);
        result.SetLong(k < pointAnswers.size() ? pointAnswers[k] : 0);
    };
    procs.behaviours[u"OPENDIALOG"] = [this](CMacroArgs&, CMacroValue& result) {
        const size_t k = nextDialog_++;
        // When the script has run out the dialog answers 1 and sets no mode, which counts as a
        // cancel and ends a chain that opens more dialogs than expected.
        const PlayedDialog played = k < dialogs.size() ? dialogs[k] : PlayedDialog{1, -1};
        // The mode and its written mark are set together. With -1 neither is touched, and the
        // caller has to go by the answer.
        if (played.modeSet >= 0) {
            FieldState().executionMode = played.modeSet;
            FieldState().modeWritten = true;
        }
        result.SetLong(played.answer);
    };
    // The request holds the dialog name under key 1; the reply repeats the name there and puts the
    // array of values under key 2. An unknown dialog gives an empty array of values.
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const CMacroValue& request = kelto::Dereferenced(*args.GetItem(0));
        const std::u16string name = TextOf(*request.GetArray()->Find(MacroArray::Key{1}));
        result.MakeArray();
        SetTextValue(result.GetArray()->Slot(MacroArray::Key{1}), name);
        CMacroValue& values = result.GetArray()->Slot(MacroArray::Key{2});
        values.MakeArray();
        for (const auto& [k, value] : saved_[name]) values.GetArray()->Slot(MacroArray::Key{k}).Copy(*value);
    };
    procs.behaviours[u"SETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue&) {
        const CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
        const std::u16string name = TextOf(*data.GetArray()->Find(MacroArray::Key{1}));
        const CMacroValue* values = data.GetArray()->Find(MacroArray::Key{2});
        // Data without a value array changes nothing that is saved.
        if (!values) return;
        kelto::Dereferenced(*values).GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& value) {
            auto copy = std::make_unique<CMacroValue>();
            copy->Copy(value);
            // Merges by key: saving keys 1 and 2 over a dialog that has 1 to 4 leaves 3 and 4 as
            // they were. Keys must be numbers, since std::get throws for another key type.
            saved_[name][std::get<int32_t>(key)] = std::move(copy);
        });
    };
    kelto::RegisterProcedureLibrary(objects_["procs"]);
    kelto::SetApplicationObject(objects_["application"]);
    kelto::RegisterGlobalObject(u"Window", objects_["window"]);
    kelto::RegisterGlobalObject(u"Document", objects_["document"]);
    kelto::RegisterGlobalObject(u"Ranges", objects_["ranges"]);
    kelto::RegisterGlobalObject(u"Cursor", objects_["cursor"]);
    kelto::RegisterGlobalObject(u"Edit", objects_["edit"]);
    ClearFieldLibraryState();
}

// The behaviours hold a pointer to this host, so nothing registered may stay reachable once it is
// gone. Resetting the macro error keeps an error raised in one test from reaching the next.
FieldHost::~FieldHost() {
    ClearFieldLibraryState();
    kelto::SetApplicationObject(nullptr);
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

// Looks among the fixed objects and controls first, then among the ranges. An unknown label
// throws, so a misspelt one fails the test instead of passing unnoticed.
CScriptedPart& FieldHost::Object(const std::string& label) {
    if (const auto found = objects_.find(label); found != objects_.end()) return Scripted(*found->second);
    for (const auto& range : ranges_) {
        if (Scripted(*range).label == label) return Scripted(*range);
    }
    throw std::out_of_range(label);
}

// Stores a plain property, replacing an earlier one of that name, whereas the entries in
// behaviours are functions run at each call.
void FieldHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    Object(label).properties[member] = std::move(stored);
}

void FieldHost::SetText(const std::string& label, const char16_t* member, std::u16string value) {
    auto stored = std::make_unique<CMacroValue>();
    SetTextValue(*stored, value);
    Object(label).properties[member] = std::move(stored);
}

void FieldHost::ObjectValue(const std::string& label, CMacroValue& out) {
    // Adds a reference for the value, so the host keeps its own hold on the object.
    out.SetObject(&Object(label), kelto::macro_ref::kAddRef);
}

// The old field is removed first, so -1 simply leaves none. For kind 4 the field then gets the
// member TIME, which answers with the object "time".
void FieldHost::PutFieldAtCursor(int32_t kind) {
    CScriptedPart& current = Object("current");
    current.behaviours.erase(u"FIELD");
    if (kind < 0) return;
    current.behaviours[u"FIELD"] = AnswerObject(objects_["field"]);
    CScriptedPart& field = Object("field");
    // The field object is reused for every kind, so members of an earlier kind must go, or the
    // field would appear to be of two kinds at once.
    for (const char16_t* member : kKindMembers) field.behaviours.erase(member);
    if (kind >= 1 && kind <= 6) field.behaviours[kKindMembers[kind - 1]] = AnswerObject(objects_[kKindLabels[kind - 1]]);
}

// Numbers the values from 1 and overwrites just those keys: {1} saved over four values changes the
// first and keeps the rest.
void FieldHost::SaveValues(const std::u16string& dialog, const std::vector<int32_t>& values) {
    int32_t k = 1;
    for (const int32_t value : values) {
        auto stored = std::make_unique<CMacroValue>();
        stored->SetLong(value);
        saved_[dialog][k++] = std::move(stored);
    }
}

void FieldHost::SaveText(const std::u16string& dialog, int32_t k, const std::u16string& text) {
    auto stored = std::make_unique<CMacroValue>();
    SetTextValue(*stored, text);
    saved_[dialog][k] = std::move(stored);
}

// Looks up with find and not with the index operator, so asking for a value does not create an
// entry. A long comes back as its digits, such as "4".
std::string FieldHost::SavedValue(const std::u16string& dialog, int32_t k) const {
    const auto found = saved_.find(dialog);
    if (found == saved_.end()) return "";
    const auto value = found->second.find(k);
    return value == found->second.end() ? "" : LogText(*value->second);
}

// Counts the keys that are set, not the highest one: values at 1 and 5 alone count as 2.
int32_t FieldHost::SavedCount(const std::u16string& dialog) const {
    const auto found = saved_.find(dialog);
    return found == saved_.end() ? 0 : static_cast<int32_t>(found->second.size());
}

}  // namespace klib::test
