/*
 * Builds a document window out of scripted objects and named procedures, registers both in the
 * global tables where the commands look them up, and removes them again on destruction. The
 * constructor empties the shared log, creates the objects, links them through answers and installs
 * the procedures. The dialog, recording and pointing answers are read from the public fields at
 * call time, so a test sets them after construction and before running a command. The other
 * methods find objects by label to add values, links or globals. Tables and log are shared, so two
 * hosts must not be alive together.
 */
#include "tests/library/insert/insert_host_fixture.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <variant>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// These get an empty handler that leaves the result untouched. Their calls still reach the log,
// where tests look for names such as SETREPEATCOMMAND.
constexpr const char16_t* kQuietInsertProcedures[] = {
    u"DISPLAYCOMHISTORY",
    u"HIDECOMHISTORY",
    u"SETGRAYOUTMODE",
    u"RESETGRAYOUTMODE",
    u"SETREPEATCOMMAND",
    u"SETKEYTABLEASSIGN",
    u"ERRORMSGBOXEXCEPTION",
    u"SETCOMMANDSTATUS",
    u"STOPCLEARHELPID",
    u"HIDEGUIDANCE",
    u"FORBIDCHANGEDOCUMENT",
    u"SETINITFOOTNOTENUMBERINGFLAG",
    u"SETINITFOOTNOTENUMBERINGVALUE",
    u"MESSAGEBEEP",
    u"GETWAITCURSOROBJECT",
    u"DISPLAYWAITGUIDANCE",
    u"HIDEWAITGUIDANCE",
};

// Ten significant digits hide the binary remainder of a double, so a recorded 2.3 reads "2.3".
// Other types take the log's own text form.
std::string ElementText(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    if (value.GetType() != kelto::macro_type::kDouble) return LogText(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value.ToDouble());
    return text;
}

// Turns code 945 with the array {1: 2} into "945:[1=2]". A second argument that is not an array
// gives the same "945:[]" as an empty one.
std::string RecordText(CMacroArgs& args) {
    std::string text = std::to_string(kelto::Dereferenced(*args.GetItem(0)).ToLong()) + ":[";
    const CMacroValue& elements = kelto::Dereferenced(*args.GetItem(1));
    if (elements.GetType() == kelto::macro_type::kArray && elements.GetArray()) {
        bool first = true;
        elements.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
            if (!first) text += ",";
            first = false;
            // Only integer keys are written out; a key of another type appears as "?".
            const int32_t* number = std::get_if<int32_t>(&key);
            text += (number ? std::to_string(*number) : std::string("?")) + "=" + ElementText(element);
        });
    }
    return text + "]";
}

}  // namespace

InsertWindowHost::InsertWindowHost() {
    ScriptLog().clear();
    // The order matters: the constructor reaches these objects by index, such as 4 for "page" and
    // 8 for "current". New labels belong at the end.
    for (const char* label :
         {"document", "edit", "ranges", "panes", "page", "window", "footnoteformat", "numberingformats", "current"}) {
        objects_.push_back(MakeScripted(label));
    }
    CScriptedPart& document = Object("document");
    document.behaviours[u"FOOTNOTEFORMAT"] = AnswerObject(objects_[6]);
    document.behaviours[u"NUMBERINGFORMATS"] = AnswerObject(objects_[7]);
    document.behaviours[u"CURRENTCHARACTER"] = AnswerObject(objects_[8]);
    Object("panes").behaviours[u"CURRENTPAGE"] = AnswerObject(objects_[4]);
    SetLong("footnoteformat", u"XVLINITIALIZED", 1);
    SetText("footnoteformat", u"FORMAT", u"f");
    SetLong("edit", u"ISEXECUTABLE", 0);

    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    for (const char16_t* name : kQuietInsertProcedures) procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    procs.behaviours[u"GETINITFOOTNOTENUMBERINGFLAG"] = Answer(0);
    // Gives its argument back unrounded, so 3.5 stays 3.5.
    procs.behaviours[u"ROUND"] = [](CMacroArgs& args, CMacroValue& result) {
        result.SetDouble(kelto::Dereferenced(*args.GetItem(0)).ToDouble());
    };
    // The handlers capture this host, which is why it cannot be copied and why the destructor has
    // to clear the procedure library.
    procs.behaviours[u"OPENDIALOG"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(dialogAnswer); };
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    procs.behaviours[u"XVLTLPOINTQQ"] = [this](CMacroArgs&, CMacroValue& result) {
        // The counter advances on each call, also past the end: {2, 1} answers 2, 1, 0, 0. It is
        // not reset, so answers replaced midway go on from the current place.
        const size_t k = nextPoint_++;
        result.SetLong(k < pointAnswers.size() ? pointAnswers[k] : 0);
    };
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs&, CMacroValue& result) {
        result.MakeArray();
        // The values sit in element 2 of the outer array, keyed from 1: {5, 255, 3} is read back
        // as [2][1]=5, [2][2]=255 and [2][3]=3.
        CMacroValue& values = result.GetArray()->Slot(kelto::MacroArray::Key{2});
        values.MakeArray();
        int32_t k = 1;
        for (const double value : dialogValues) values.GetArray()->Slot(kelto::MacroArray::Key{k++}).SetDouble(value);
    };
    // Keeps the record whatever `recording` says; checking ISRECORDING first is up to the command
    // under test.
    procs.behaviours[u"RECORDMACRO"] = [this](CMacroArgs& args, CMacroValue&) { records.push_back(RecordText(args)); };
    kelto::RegisterProcedureLibrary(procedures_);
    kelto::RegisterGlobalObject(u"Document", objects_[0]);
    kelto::RegisterGlobalObject(u"Edit", objects_[1]);
    kelto::RegisterGlobalObject(u"Ranges", objects_[2]);
    kelto::RegisterGlobalObject(u"Panes", objects_[3]);
    kelto::RegisterGlobalObject(u"Window", objects_[5]);
}

// Without this the next test would still find these objects, handlers pointing to a dead host, and
// a leftover macro error.
InsertWindowHost::~InsertWindowHost() {
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

// Returns the first object with the label and throws for an unknown one, so a mistyped label fails
// the test at once.
CScriptedPart& InsertWindowHost::Object(const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) return Scripted(*object);
    }
    throw std::out_of_range(label);
}

void InsertWindowHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    Object(label).properties[member] = std::move(stored);
}

void InsertWindowHost::SetText(const std::string& label, const char16_t* member, const std::u16string& text) {
    Object(label).behaviours[member] = AnswerText(text);
}

// Adds a new object on each call, even for a label already in use.
void InsertWindowHost::HoldAtCursor(const char16_t* member, const std::string& label) {
    AddObject(label);
    AnswerWith("current", member, label);
}

CScriptedPart& InsertWindowHost::AddObject(const std::string& label) {
    objects_.push_back(MakeScripted(label));
    // The reference stays valid when the list grows, since the list holds pointers and not the
    // objects.
    return Scripted(*objects_.back());
}

// The search does not stop at a match, so among objects of the same label the latest one answers.
// An unknown label sets nothing and raises nothing.
void InsertWindowHost::AnswerWith(const std::string& owner, const char16_t* member, const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) Object(owner).behaviours[member] = AnswerObject(object);
    }
}

void InsertWindowHost::AnswerItems(const std::string& owner, const std::vector<std::string>& labels) {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
    for (const std::string& label : labels) {
        for (const auto& object : objects_) {
            if (Scripted(*object).label == label) items.push_back(object);
        }
    }
    // The handler holds its own counted pointers to the items. Places count from 1; one outside
    // the range leaves the result untouched.
    Object(owner).behaviours[u"ITEM"] = [items](CMacroArgs& args, CMacroValue& result) {
        const int32_t place = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        if (place < 1 || place > static_cast<int32_t>(items.size())) return;
        result.SetObject(items[static_cast<size_t>(place - 1)].Get(), kelto::macro_ref::kAddRef);
    };
}

void InsertWindowHost::AddGlobal(const char16_t* name, const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) kelto::RegisterGlobalObject(name, object);
    }
}

}  // namespace klib::test
