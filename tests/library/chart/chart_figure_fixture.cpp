/*
 * Builds the scripted surroundings in which a chart of the chart server can run figure mode, and
 * lets tests look at the outcome. The constructor puts procedures, global objects and an
 * application into shared registries, creates the chart and makes it active; the destructor takes
 * these back, so one host should be alive at a time. Calls to scripted objects land in a common
 * log. Results are read in three ways: through late-bound members of the drawing, through the
 * dialog-data store for kept values, and directly from the chart document's model.
 */
#include "tests/library/chart/chart_figure_fixture.h"

#include "chartserver/chart_object.h"
#include "chartserver/chart_server.h"
#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_module_state.h"
#include "library/drawing/drawing_record.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/dialog_data.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;

// target |= source, element by element, nested arrays merged.
void MergeFigureData(CMacroValue& target, const CMacroValue& source) {
    // Unless both sides are arrays there is nothing to merge, and the source replaces the target
    // whole, even when the source is empty.
    if (target.GetType() != kelto::macro_type::kArray || source.GetType() != kelto::macro_type::kArray) {
        target.Clear();
        target.Copy(source);
        return;
    }
    // Keys found only in the target stay as they are. For example {1: 5, 2: 6} merged with {2: 7,
    // 3: 8} gives {1: 5, 2: 7, 3: 8}.
    source.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        CMacroValue& slot = target.GetArray()->Slot(key);
        if (slot.GetType() == kelto::macro_type::kArray && element.GetType() == kelto::macro_type::kArray) {
            MergeFigureData(slot, element);
        } else {
            slot.Clear();
            slot.Copy(element);
        }
    });
}

}  // namespace

ChartFigureHost::ChartFigureHost() {
    ScriptLog().clear();
    ClearDialogDataStore();
    const auto procedures = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures);
    // Goes to the library's own function, so what figure mode keeps is held in the real
    // dialog-data store and can be read back by KeptColumn.
    procs.behaviours[u"GETDIALOGDATA"] = [](CMacroArgs& args, CMacroValue& result) { GetDialogData(args, result); };
    procs.behaviours[u"ARRAYSRCOR"] = [](CMacroArgs& args, CMacroValue&) {
        // Both arguments are dereferenced because the merge has to change the caller's array in
        // place; the procedure returns nothing.
        MergeFigureData(kelto::Dereferenced(*args.GetItemAt(0)), kelto::Dereferenced(*args.GetItem(1)));
    };
    procs.behaviours[u"GETMYPROCESS"] = Answer(1);
    procs.behaviours[u"KELTO_ISMACROEXECUTE"] = Answer(0);
    // Shows nothing, but the call is still logged, which is how a test sees that a message was
    // given.
    procs.behaviours[u"TVL_GUIDANCEMSGBOX"] = [](CMacroArgs&, CMacroValue&) {};
    const auto cursor = MakeScripted("cursor");
    procs.behaviours[u"CREATECURSOR"] = AnswerObject(cursor);
    objects_.push_back(cursor);
    kelto::RegisterProcedureLibrary(procedures);
    objects_.push_back(procedures);

    const auto status = MakeScripted("status");
    Scripted(*status).behaviours[u"CONVERTNAME"] = [](CMacroArgs& args, CMacroValue& result) {
        SetTextValue(result, TextOf(*args.GetItem(0)));
    };
    Scripted(*status).behaviours[u"GETGRAYOUTSTATUS"] = Answer(1);
    Scripted(*status).behaviours[u"GETTOOLHINT"] = [](CMacroArgs& args, CMacroValue& result) {
        SetTextValue(result, u"hint:" + TextOf(*args.GetItem(0)));
    };
    kelto::RegisterGlobalObject(u"KeltoStatus", status);
    const auto window = MakeScripted("window");
    Scripted(*window).behaviours[u"LASTERROR"] = Answer(0);
    kelto::RegisterGlobalObject(u"Window", window);
    const auto registry = MakeScripted("registry");
    // Has to be an array before either behaviour below runs, since both go straight to its
    // elements. They hold this pointer, so the host must stay where it was built while the
    // registry object is in use.
    registry_.MakeArray();
    Scripted(*registry).behaviours[u"VLREGSETAARRAYBIN"] = [this](CMacroArgs& args, CMacroValue&) {
        CMacroValue& slot = registry_.GetArray()->Slot(MacroArray::Key{TextOf(*args.GetItem(0))});
        slot.Clear();
        slot.Copy(kelto::Dereferenced(*args.GetItem(1)));
    };
    Scripted(*registry).behaviours[u"VLREGGETAARRAYBIN"] = [this](CMacroArgs& args, CMacroValue& result) {
        if (const CMacroValue* found = registry_.GetArray()->Find(MacroArray::Key{TextOf(*args.GetItem(0))})) {
            result.Copy(*found);
        } else {
            // An unknown key path answers an array without elements, not an empty value.
            result.MakeArray();
        }
    };
    kelto::RegisterGlobalObject(u"Registry", registry);
    const auto commands = MakeScripted("commands");
    Scripted(*commands).behaviours[u"RUN"] = [](CMacroArgs&, CMacroValue&) {};
    const auto application = MakeScripted("application");
    Scripted(*application).behaviours[u"COMMANDSET"] = AnswerObject(commands);
    kelto::SetApplicationObject(application);
    objects_.insert(objects_.end(), {status, window, registry, commands, application});

    // Created after the procedures and global objects are registered, so they are already in place
    // for anything the chart server or the library asks of them.
    chart_ = kchart::CreateChartServerObject(u"VL.Chart.1");
    // The active chart is handed over as an item whose OBJECT leads to the chart, not as the chart
    // itself.
    const auto item = MakeScripted("item");
    Scripted(*item).behaviours[u"OBJECT"] = AnswerObject(chart_);
    SetActiveChart(*item);
    objects_.push_back(item);
    // Cleared a second time so that the log a test reads starts with the test's own calls.
    ScriptLog().clear();
}

// The chart module's state goes first, while the application, procedures and global objects it may
// refer to are still registered. Nothing registered here is left for the next test.
ChartFigureHost::~ChartFigureHost() {
    ReleaseChartModuleState();
    ClearDialogDataStore();
    kelto::SetApplicationObject(nullptr);
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
}

plat::ComPtr<kelto::CDispatchPart> ChartFigureHost::Drawing() {
    CMacroValue figure;
    // The outcome of the read is dropped, so callers can tell a missing drawing only by the
    // returned pointer.
    static_cast<void>(GetPropertyByName(*chart_, u"Figure", figure));
    return ObjectOf(figure);
}

double ChartFigureHost::Read(kelto::CDispatchPart& object, std::vector<const char16_t*> path) {
    plat::ComPtr<kelto::CDispatchPart> at(&object);
    CMacroValue value;
    for (size_t i = 0; i < path.size(); ++i) {
        value.Clear();
        ReadMember(*at, path[i], value);
        // Every name but the last must lead to an object. For {"Border", "Weight"} the first turn
        // moves on to the border and the second leaves the weight in value for the conversion.
        if (i + 1 < path.size()) at = ObjectOf(value);
    }
    return value.ToDouble();
}

namespace {

void KeptColumn(int32_t column, CMacroValue& value) {
    CMacroValue columns;
    ReadDialogColumns(u"sdDraw", columns);
    static_cast<void>(GetArrayItem(columns, value, kelto::CMacroArgSpec().SetLong(column)));
}

}  // namespace

double ChartFigureHost::Kept(int32_t column) {
    CMacroValue value;
    KeptColumn(column, value);
    return value.ToDouble();
}

std::string ChartFigureHost::KeptText(int32_t column) {
    CMacroValue value;
    KeptColumn(column, value);
    // Written in the log's form so that array columns can be compared as well, for instance
    // "[20,70]".
    return LogText(value);
}

const std::vector<plat::chart::ChartFigure>& ChartFigureHost::Figures() {
    // Goes past the dispatch interface to the implementing object, so tests see the stored figures
    // and not what the drawing reports about them.
    auto* chart = dynamic_cast<kchart::CChartObject*>(chart_->GetOuterObject());
    return chart->Document()->Model().figures;
}

void ChartFigureHost::SelectFigure(size_t index) {
    CMacroValue range;
    ReadMember(*Drawing(), u"Range", range);
    // Select counts from 1, so index 0 becomes 1. The chart must be in figure mode, because the
    // drawing is used without a check.
    static_cast<void>(CallMethodByName(*ObjectOf(range), u"Select", nullptr,
                                       kelto::CMacroArgSpec().SetLong(static_cast<int32_t>(index + 1))));
}

std::vector<std::string> ChartFigureHost::CommandsRun() const { return LoggedWith("commands.RUN"); }

}  // namespace klib::test
