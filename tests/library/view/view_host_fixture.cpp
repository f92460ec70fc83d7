/*
 * Builds the scripted objects and procedures that the view commands look up by name, so that a
 * test can run a command and read its effects from the shared script log. The constructor clears
 * the log, links the panes to their setup objects and fills the global registries; the destructor
 * empties those registries again. Two hosts must therefore not be alive at once. Tests adjust
 * properties and behaviours after construction and before running a command.
 */
#include "tests/library/view/view_host_fixture.h"

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/startup/function_key_row.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// These procedures do nothing and return no value. The constructor then replaces the entries for
// ROUND, CU_GETDIGIT and CONVERTCOLORREFTORGB, whose results the commands use.
constexpr const char16_t* kQuietProcedures[] = {
    u"DISPLAYCOMHISTORY",  u"HIDECOMHISTORY",       u"DISPLAYWAITGUIDANCE",  u"HIDEWAITGUIDANCE",
    u"RECORDMACRO",        u"ERRORMSGBOXEXCEPTION", u"CHANGETBX_SCREENMODE", u"CHANGETBX_SCREENTYPE",
    u"SETKEYTABLEASSIGN",  u"DISPLAYGUIDANCE",      u"SETPARBFUNCTIONMODE",  u"SETDISPLAYFULLSCREEN",
    u"SETDISPLAYCHARINFORMATION", u"OPENDIALOG",    u"CU_GETDIGIT",          u"ROUND",
    u"CONVERTCOLORREFTORGB",
};

}  // namespace

ViewHost::ViewHost(int32_t paneCount) {
    ScriptLog().clear();
    // The order is fixed, because the code below picks these objects by index: 0 to 3 become
    // globals, 4 to 6 are the setup objects and 7 is the grid.
    for (const char* label : {"window", "panes", "cursor", "ranges", "draft", "image", "print", "grid"}) {
        objects_.push_back(MakeScripted(label));
    }
    // All panes share the same three setup objects, so a "draft." or "image." line in the log does
    // not tell which pane it was reached through.
    for (int32_t i = 1; i <= paneCount; ++i) {
        const auto pane = MakeScripted("pane" + std::to_string(i));
        Scripted(*pane).behaviours[u"DRAFTSETUP"] = AnswerObject(objects_[4]);
        Scripted(*pane).behaviours[u"IMAGESETUP"] = AnswerObject(objects_[5]);
        Scripted(*pane).behaviours[u"PRINTSETUP"] = AnswerObject(objects_[6]);
        panes_.push_back(pane);
    }
    Scripted(*objects_[5]).behaviours[u"GRID"] = AnswerObject(objects_[7]);
    CScriptedPart& panes = Object("panes");
    panes.behaviours[u"COUNT"] = Answer(paneCount);
    panes.behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const int32_t place = kelto::Dereferenced(*args.GetItem(0)).ToLong();
        // Places count from 1. A place outside the panes leaves the result as it was.
        if (place < 1 || place > static_cast<int32_t>(panes_.size())) return;
        result.SetObject(panes_[static_cast<size_t>(place - 1)].Get(), kelto::macro_ref::kAddRef);
    };
    SetLong("ranges", u"COUNT", 0);
    Object("cursor").behaviours[u"ASSELECTRANGE"] = Answer(0);

    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    // This loop has to run before the single assignments below, or it would overwrite their
    // answers with empty ones.
    for (const char16_t* name : kQuietProcedures) procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    procs.behaviours[u"ROUND"] = [](CMacroArgs& args, CMacroValue& result) {
        result.SetDouble(kelto::Dereferenced(*args.GetItem(0)).ToDouble());
    };
    procs.behaviours[u"CU_GETDIGIT"] = Answer(1);
    procs.behaviours[u"CONVERTCOLORREFTORGB"] = AnswerText(u"rgb");
    procs.behaviours[u"GETFUNCTIONMODE"] = Answer(1);
    procs.behaviours[u"GETPARBFUNCTIONMODE"] = Answer(0);
    procs.behaviours[u"GETMYPROCESS"] = Answer(1);
    // The flag is read at each call, so a test can set it after constructing the host.
    procs.behaviours[u"ISRECORDING"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(recording ? 1 : 0); };
    procs.behaviours[u"XVLTLPOINTQQ"] = [this](CMacroArgs&, CMacroValue& result) {
        // Every call uses up one place in both lists. With pointAnswers {1} and pointedPanes {2},
        // the first call makes pane 2 current and answers 1; the second answers 0 and pane 2 stays
        // current.
        const size_t k = nextPoint_++;
        const int32_t answer = k < pointAnswers.size() ? pointAnswers[k] : 0;
        if (k < pointedPanes.size()) MakeCurrent(pointedPanes[k]);
        result.SetLong(answer);
    };
    kelto::RegisterProcedureLibrary(procedures_);
    // The status bar that the function-key display setting reaches through the application.
    const auto statusBar = MakeScripted("statusbar");
    objects_.push_back(statusBar);
    objects_.push_back(MakeScripted("status"));
    // The application has to be pushed last: back() finds it just below, and size() - 2 finds
    // "status" right before it.
    objects_.push_back(MakeScripted("application"));
    Scripted(*objects_.back()).behaviours[u"STATUSBAR"] = AnswerObject(statusBar);
    kelto::SetApplicationObject(objects_.back());
    kelto::RegisterGlobalObject(u"StatusBar", statusBar);
    kelto::RegisterGlobalObject(u"KeltoStatus", objects_[objects_.size() - 2]);
    kelto::RegisterGlobalObject(u"Window", objects_[0]);
    kelto::RegisterGlobalObject(u"Panes", objects_[1]);
    kelto::RegisterGlobalObject(u"Cursor", objects_[2]);
    kelto::RegisterGlobalObject(u"Ranges", objects_[3]);
    // This needs at least one pane, since MakeCurrent throws when the place does not exist.
    MakeCurrent(1);
}

ViewHost::~ViewHost() {
    // The function-key display is reset while the application object is still registered.
    ResetFunctionKeyDisplay();
    kelto::SetApplicationObject(nullptr);
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

// Labels are searched among the objects, then the panes, then "procs". An unknown label throws, so
// a misspelt one fails the test at once.
CScriptedPart& ViewHost::Object(const std::string& label) {
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) return Scripted(*object);
    }
    for (const auto& pane : panes_) {
        if (Scripted(*pane).label == label) return Scripted(*pane);
    }
    if (label == "procs") return Scripted(*procedures_);
    throw std::out_of_range(label);
}

void ViewHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    // Each call stores a new value, replacing an earlier one for the same member.
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    Object(label).properties[member] = std::move(stored);
}

void ViewHost::MakeCurrent(int32_t pane) {
    kelto::RegisterGlobalObject(u"Pane", panes_.at(static_cast<size_t>(pane - 1)));
}

std::vector<std::string> ViewHost::ProcedureCalls() const {
    std::vector<std::string> calls;
    for (const std::string& line : ScriptLog()) {
        // Calls on objects are logged as label.member, so a line without a dot is a procedure
        // call.
        if (line.find('.') == std::string::npos) calls.push_back(line);
    }
    return calls;
}

void MakeDialogData(CMacroValue& data, const std::vector<std::pair<int32_t, int32_t>>& items) {
    data.MakeArray();
    // The commands expect the item values in element 3, keyed by item number. Items not listed get
    // no entry, and a repeated item keeps its last value.
    CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{3});
    values.MakeArray();
    for (const auto& [item, value] : items) values.GetArray()->Slot(kelto::MacroArray::Key{item}).SetLong(value);
}

}  // namespace klib::test
