/*
 * Lets chart commands find their host by name: the constructors register scripted behaviours as
 * procedure libraries and global objects, and the lambdas read and write the fixture's own maps
 * and fields through `this`. A test can therefore plant data before a call and inspect it
 * afterwards. The script log and the registrations are shared by the process, so ChartHost empties
 * the log on construction and clears the registrations on destruction, including that of a
 * ChartDialogRuntime, which has no teardown itself.
 */
#include "tests/library/chart/chart_host_fixture.h"

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;

ChartHost::ChartHost() {
    ScriptLog().clear();
    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    procs.behaviours[u"GETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const CMacroValue& request = kelto::Dereferenced(*args.GetItem(0));
        result.Copy(request);
        const std::u16string name = TextOf(*request.GetArray()->Find(MacroArray::Key{1}));
        // Looked up with find rather than Kept, so a read creates no entry; for an unknown dialog
        // the answer is the request as it came.
        if (const auto found = dialogData_.find(name); found != dialogData_.end()) {
            result.GetArray()->Slot(MacroArray::Key{2}).Copy(found->second);
        }
    };
    procs.behaviours[u"SETDIALOGDATA"] = [this](CMacroArgs& args, CMacroValue&) {
        const CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
        const std::u16string name = TextOf(*data.GetArray()->Find(MacroArray::Key{1}));
        // Emptied first, so a request without element 2 erases what the dialog had kept.
        Kept(name).Clear();
        if (const CMacroValue* kept = data.GetArray()->Find(MacroArray::Key{2})) Kept(name).Copy(*kept);
    };
    procs.behaviours[u"THISDATE"] = [this](CMacroArgs&, CMacroValue& result) { result.SetDouble(today); };
    procs.behaviours[u"READREGDATABYSPRDATA"] = [this](CMacroArgs& args, CMacroValue& result) {
        const std::u16string path = TextOf(*args.GetItem(0));
        // Copied at the first read of a path, so a test may still fill `initialRecord` after
        // constructing the host.
        if (registry_.find(path) == registry_.end()) Record(path).Copy(initialRecord);
        result.Copy(Record(path));
    };
    procs.behaviours[u"WRITEREGDATABYSPRDATA"] = [this](CMacroArgs& args, CMacroValue&) {
        CMacroValue& record = Record(TextOf(*args.GetItem(0)));
        record.Clear();
        record.Copy(kelto::Dereferenced(*args.GetItem(1)));
    };
    kelto::RegisterProcedureLibrary(procedures_);
    projects_ = MakeScripted("projects");
    system_ = MakeScripted("system");
    Scripted(*projects_).behaviours[u"SYSTEMCURRENT"] = AnswerObject(system_);
    kelto::RegisterGlobalObject(u"Projects", projects_);
}

ChartHost::~ChartHost() {
    // The registered lambdas hold `this`; they must go before the maps they use are destroyed.
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

CMacroValue& ChartHost::Kept(const std::u16string& dialog) { return dialogData_[dialog]; }
CMacroValue& ChartHost::Record(const std::u16string& path) { return registry_[path]; }

void RunCommand(Procedure procedure) {
    CMacroArgs args(0);
    CMacroValue result;
    procedure(args, result);
}

ChartDialogRuntime::ChartDialogRuntime() {
    procedures_ = MakeScripted("runtime", true);
    Scripted(*procedures_).behaviours[u"OPENDIALOG"] = [this](CMacroArgs& args, CMacroValue&) {
        // The count is written as one digit, which holds for 0 to 9: seven arguments give
        // "name/7".
        opened.push_back(TextOf(*args.GetItem(0)) + u"/" + std::u16string(1, static_cast<char16_t>(u'0' + args.GetCount())));
        // Reached through the reference, so the "Result" stored below lands in the caller's own
        // array. The array must hold "PROJECT", as Find's answer is used unchecked.
        CMacroValue& projectArray = kelto::Dereferenced(*args.GetItemAt(1));
        project = TextOf(*projectArray.GetArray()->Find(MacroArray::Key{std::u16string(u"PROJECT")}));
        if (args.GetCount() == 7) {
            shown.Clear();
            shown.Copy(kelto::Dereferenced(*args.GetItem(6)));
        }
        if (answer.GetType() == kelto::macro_type::kArray) {
            projectArray.GetArray()->Slot(MacroArray::Key{std::u16string(u"Result")}).Copy(answer);
        }
    };
    kelto::RegisterProcedureLibrary(procedures_);
}

}  // namespace klib::test
