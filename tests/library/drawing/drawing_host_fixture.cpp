/*
 * Builds a complete scripted environment for the drawing code and takes it down again. The
 * constructor creates the objects in a fixed order, wires them to each other by index, registers
 * some of them as globals, adds a library of named procedures and finally hands over the drawing
 * object. Calls from the code under test then land in small handlers that read or change the
 * host's public members, while the shared script log records what happened. Much of this state is
 * global, so only one host may live at a time, and the destructor resets it for the next. The free
 * functions at the end build array arguments.
 */
#include "tests/library/drawing/drawing_host_fixture.h"

#include <memory>
#include <stdexcept>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/execute_settings.h"
#include "library/format/dialogs/drawing_object.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/typed_arg_frame.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/dialog_data.h"
#include "library/startup/start_flags.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;

// The order here is the order of the toolbox's controls, counted from 1: ITEM(1) answers button403
// and ITEM(4) button416. The control count follows the length of this list, and the mode tests
// expect 18 releases from it.
constexpr int32_t kButtons[] = {403, 404, 409, 416, 426, 425, 433, 405, 406, 410, 411, 412, 417, 419, 418, 420, 434, 435};

// target |= source, element by element, nested arrays merged.
void MergeInto(CMacroValue& target, const CMacroValue& source) {
    // Unless both sides are arrays there is nothing to merge, and the source replaces the target
    // outright.
    if (target.GetType() != kelto::macro_type::kArray || source.GetType() != kelto::macro_type::kArray) {
        target.Clear();
        target.Copy(source);
        return;
    }
    // Keys found only in the target stay. For example {1: a, 2: {1: x}} merged with {2: {2: y}, 3:
    // z} gives {1: a, 2: {1: x, 2: y}, 3: z}.
    source.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        CMacroValue& slot = target.GetArray()->Slot(key);
        if (slot.GetType() == kelto::macro_type::kArray && element.GetType() == kelto::macro_type::kArray) {
            MergeInto(slot, element);
        } else {
            // A scalar on either side overwrites the slot, so an array in the target is lost when
            // the source holds a plain value under the same key.
            slot.Clear();
            slot.Copy(element);
        }
    });
}

// Joins the members' stored values with commas, as std::to_string prints a double: 1 and 2.5 give
// "1.000000,2.500000". A member never put, coming after one that was, leaves its field empty.
std::string Note(CScriptedPart& part, std::initializer_list<const char16_t*> members) {
    std::string text;
    for (const char16_t* member : members) {
        const auto found = part.properties.find(member);
        if (!text.empty()) text += ",";
        text += found == part.properties.end() ? "" : std::to_string(found->second->ToDouble());
    }
    return text;
}

}  // namespace

DrawingHost::DrawingHost() {
    ScriptLog().clear();
    // The registry handlers call GetArray on this value, so it has to be an array before either of
    // them runs.
    registry_.MakeArray();
    ClearDialogDataStore();
    ResetExecuteSettings();
    // The order matters: the wiring below picks objects by index, from objects_[0] for "drawing"
    // to objects_[15] for "status". A label inserted in the middle would shift the later ones and
    // cross the wires, so add new ones at the end.
    for (const char* label : {"drawing", "range", "arrow", "border", "rangeborder", "interior", "pattern", "gradation",
                              "editsetup", "transitions", "window", "registry", "toolbars", "toolbar", "controls",
                              "status"}) {
        Make(label);
    }
    CScriptedPart& drawing = Object("drawing");
    drawing.behaviours[u"RANGE"] = AnswerObject(objects_[1]);
    drawing.behaviours[u"ARROWSTYLE"] = AnswerObject(objects_[2]);
    drawing.behaviours[u"BORDER"] = AnswerObject(objects_[3]);
    drawing.behaviours[u"INTERIOR"] = AnswerObject(objects_[5]);
    drawing.behaviours[u"EDITSETUP"] = AnswerObject(objects_[8]);
    drawing.behaviours[u"GETEDITMODE"] = Answer(1);
    CScriptedPart& range = Object("range");
    // `selected` is read at the time of the call, so a test may change it after the host is built.
    range.behaviours[u"COUNT"] = [this](CMacroArgs&, CMacroValue& result) { result.SetLong(selected); };
    // The selection's border is an object of its own, so its values stay apart from those of the
    // drawing's "border".
    range.behaviours[u"BORDER"] = AnswerObject(objects_[4]);
    for (const char16_t* method : {u"CLEARSELECT", u"DELETE", u"BRINGTOFRONT", u"SENDTOBACK", u"BRINGINFRONTOFTEXT",
                                   u"SENDBEHINDTEXT"}) {
        // A test can replace one of these answers to play a refusal, as the line-mode test does
        // with CLEARSELECT and 0.
        range.behaviours[method] = Answer(1);
    }
    // The note is a text made during the call, so later puts to the arrow object do not change
    // what `applied` holds.
    range.behaviours[u"SETARROWSTYLE"] = [this](CMacroArgs&, CMacroValue&) {
        applied.push_back("arrow " + Note(Object("arrow"), {u"HEADSTYLE", u"ARROWSIDE", u"HEADLENGTH"}));
    };
    range.behaviours[u"SETBORDER"] = [this](CMacroArgs&, CMacroValue&) {
        applied.push_back("border " + Note(Object("border"), {u"LINESTYLE", u"WEIGHT", u"COLOR"}));
    };
    // Gathers the fill from three places. INTERIORTYPE 1, PATTERNSTYLE 6, no COLOR and one
    // transition {0, 10} give "interior 1.000000 6.000000, 0:10".
    range.behaviours[u"SETINTERIOR"] = [this](CMacroArgs&, CMacroValue&) {
        std::string colours;
        for (const auto& [position, colour] : transitions) colours += " " + std::to_string(position) + ":" + std::to_string(colour);
        applied.push_back("interior " + Note(Object("interior"), {u"INTERIORTYPE"}) + " " +
                          Note(Object("pattern"), {u"PATTERNSTYLE", u"COLOR"}) + colours);
    };
    Object("interior").behaviours[u"PATTERN"] = AnswerObject(objects_[6]);
    Object("interior").behaviours[u"GRADATION"] = AnswerObject(objects_[7]);
    Object("gradation").behaviours[u"TRANSITIONCOLORS"] = AnswerObject(objects_[9]);
    CScriptedPart& colours = Object("transitions");
    colours.behaviours[u"COUNT"] = [this](CMacroArgs&, CMacroValue& result) {
        result.SetLong(static_cast<int32_t>(transitions.size()));
    };
    colours.behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const auto index = static_cast<size_t>(kelto::Dereferenced(*args.GetItem(0)).ToLong());
        // Positions count from 1. A negative one becomes a huge size_t in the cast above, so the
        // upper bound catches it too.
        if (index < 1 || index > transitions.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
        // A fresh object is made for each request and holds the pair as it was then; deleting or
        // adding transitions afterwards does not alter it.
        const auto item = Make("colour" + std::to_string(index));
        Scripted(*item).behaviours[u"POSITION"] = Answer(transitions[index - 1].first);
        Scripted(*item).behaviours[u"COLOR"] = Answer(transitions[index - 1].second);
        result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
    };
    colours.behaviours[u"DELETE"] = [this](CMacroArgs& args, CMacroValue&) {
        const auto index = static_cast<size_t>(kelto::Dereferenced(*args.GetItem(0)).ToLong());
        // An index out of range is ignored. Later pairs move down one place, so after deleting 1
        // the former second pair is item 1.
        if (index >= 1 && index <= transitions.size()) transitions.erase(transitions.begin() + static_cast<long>(index - 1));
    };
    colours.behaviours[u"ADD"] = [this](CMacroArgs& args, CMacroValue&) {
        // Pairs go to the end, neither sorted nor checked for duplicates, which lets a test see a
        // colour added twice.
        transitions.emplace_back(kelto::Dereferenced(*args.GetItem(0)).ToLong(), kelto::Dereferenced(*args.GetItem(1)).ToLong());
    };
    SetLong("window", u"LASTERROR", 0);
    // The registry keeps what was set, by key path.
    CScriptedPart& registry = Object("registry");
    registry.behaviours[u"VLREGSETAARRAYBIN"] = [this](CMacroArgs& args, CMacroValue&) {
        // The key path text is the array key, so a second write to the same path replaces the
        // first value.
        CMacroValue& slot = registry_.GetArray()->Slot(MacroArray::Key{TextOf(*args.GetItem(0))});
        slot.Clear();
        slot.Copy(kelto::Dereferenced(*args.GetItem(1)));
    };
    registry.behaviours[u"VLREGGETAARRAYBIN"] = [this](CMacroArgs& args, CMacroValue& result) {
        if (const CMacroValue* found = registry_.GetArray()->Find(MacroArray::Key{TextOf(*args.GetItem(0))})) {
            result.Copy(*found);
        } else {
            // A path never written answers an empty array, not an empty value. Because the store
            // belongs to the host, each test starts with nothing saved.
            result.MakeArray();
        }
    };

    // The toolbox: one bar whose controls are the drawing buttons, named by their ids.
    Object("toolbars").behaviours[u"COUNT"] = Answer(1);
    Object("toolbars").behaviours[u"ITEM"] = AnswerObject(objects_[13]);
    Object("toolbar").behaviours[u"CONTROLS"] = AnswerObject(objects_[14]);
    std::vector<plat::ComPtr<kelto::CDispatchPart>> buttons;
    for (const int32_t id : kButtons) {
        buttons.push_back(Make("button" + std::to_string(id)));
        Scripted(*buttons.back()).behaviours[u"NAME"] = AnswerText(plat::Utf8ToUtf16(std::to_string(id)));
    }
    Object("controls").behaviours[u"COUNT"] = Answer(static_cast<int32_t>(buttons.size()));
    // The handler holds its own copy of the list and so its own references to the buttons. A
    // position of 0 or past the end makes `at` throw.
    Object("controls").behaviours[u"ITEM"] = [buttons](CMacroArgs& args, CMacroValue& result) {
        const auto index = static_cast<size_t>(kelto::Dereferenced(*args.GetItem(0)).ToLong());
        result.SetObject(buttons.at(index - 1).Get(), kelto::macro_ref::kAddRef);
    };
    Object("status").behaviours[u"GETCOMMANDID"] = [](CMacroArgs& args, CMacroValue& result) {
        // Turns a control's name back into its number, matching the NAME given above: "416"
        // becomes 416. Text that does not start with a number makes stoi throw.
        result.SetLong(std::stoi(plat::Utf16ToUtf8(TextOf(*args.GetItem(0)))));
    };
    // The status bar's slots, one object a name ("slot_Guidance").
    const auto statusBar = Make("statusbar");
    const auto slots = Make("slots");
    Scripted(*statusBar).behaviours[u"CONTROLS"] = AnswerObject(slots);
    Scripted(*slots).behaviours[u"ITEM"] = [this](CMacroArgs& args, CMacroValue& result) {
        const std::string label = "slot_" + plat::Utf16ToUtf8(TextOf(*args.GetItem(0)));
        // Looks for an existing slot first, so repeated requests for one name reach the same
        // object and its puts gather under one label in the log.
        for (const auto& object : objects_) {
            if (Scripted(*object).label == label) {
                result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
                return;
            }
        }
        result.SetObject(Make(label).Get(), kelto::macro_ref::kAddRef);
    };
    kelto::RegisterGlobalObject(u"StatusBar", statusBar);
    kelto::RegisterGlobalObject(u"ToolBars", objects_[12]);
    kelto::RegisterGlobalObject(u"KeltoStatus", objects_[15]);
    kelto::RegisterGlobalObject(u"Window", objects_[10]);
    kelto::RegisterGlobalObject(u"Registry", objects_[11]);
    // Runs after the toolbars are wired and registered; the destructor runs it again once the
    // globals are gone.
    InitTBXCtrlTable();
    TheStartFlags().toolboxReady = true;

    // Made without Make, so this part is not in `objects_` and the indices above are unaffected.
    // Object finds it through a separate branch.
    procedures_ = MakeScripted("procs", true);
    CScriptedPart& procs = Scripted(*procedures_);
    for (const char16_t* name : {u"FIGUREMODEEND", u"CHANGEFIGMODE", u"ERRORMSGBOXEXCEPTION", u"DISPLAYGUIDANCE"}) {
        // These do nothing, but they must exist for the calls by name to find them. The calls
        // still show in the log, as "CHANGEFIGMODE(433)" does.
        procs.behaviours[name] = [](CMacroArgs&, CMacroValue&) {};
    }
    procs.behaviours[u"FIGURESTARTCHECK2"] = [this](CMacroArgs&, CMacroValue& result) { result.SetBool(startAllowed ? 1 : 0); };
    procs.behaviours[u"RANGECOUNTCHECK"] = Answer(1);
    procs.behaviours[u"KELTO_ISMACROEXECUTE"] = Answer(0);
    procs.behaviours[u"RGB"] = Answer(0xCCFFFF);
    procs.behaviours[u"GETMYPROCESS"] = Answer(1);
    procs.behaviours[u"GETDIALOGDATA"] = [](CMacroArgs& args, CMacroValue& result) { GetDialogData(args, result); };
    procs.behaviours[u"ARRAYSRCOR"] = [](CMacroArgs& args, CMacroValue&) {
        // Merges into the value the first argument refers to, so the caller's own array changes
        // and no result is set.
        MergeInto(kelto::Dereferenced(*args.GetItemAt(0)), kelto::Dereferenced(*args.GetItem(1)));
    };
    kelto::RegisterProcedureLibrary(procedures_);

    // The argument refers to `held`, so both it and the spec must outlive the call. The list ends
    // in a null pointer, which the count of 1 leaves out.
    CMacroValue held;
    held.SetObject(objects_[0].Get(), kelto::macro_ref::kAddRef);
    const kelto::CMacroArgSpec spec = kelto::CMacroArgSpec().SetValueRef(&held);
    const kelto::CMacroArgSpec* list[] = {&spec, nullptr};
    TypedArgFrame frame(ArgSpecList(list, 1));
    CMacroValue ignored;
    SetVlDrawProcedure(frame.Get(), ignored);
    // Drops the lines logged during setup, so a test sees only what it causes itself.
    ScriptLog().clear();
}

DrawingHost::~DrawingHost() {
    // The held drawing object is let go first, while the scripted objects are still alive; the
    // members are destroyed only after this body ends.
    ReleaseDrawObject();
    ResetExecuteSettings();
    ClearDialogDataStore();
    ResetStartFlags();
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    InitTBXCtrlTable();
    kelto::ResetMacroError();
}

plat::ComPtr<kelto::CDispatchPart> DrawingHost::Make(const std::string& label) {
    // The vector keeps a reference for the host's lifetime, and the position in it is the index
    // the constructor relies on.
    objects_.push_back(MakeScripted(label));
    return objects_.back();
}

CScriptedPart& DrawingHost::Object(const std::string& label) {
    // The first object with the label wins. An unknown label throws, so a misspelt one fails the
    // test instead of passing unnoticed.
    for (const auto& object : objects_) {
        if (Scripted(*object).label == label) return Scripted(*object);
    }
    if (label == "procs") return Scripted(*procedures_);
    throw std::out_of_range(label);
}

void DrawingHost::SetLong(const std::string& label, const char16_t* member, int32_t value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetLong(value);
    // Writes straight into the property map, past the scripted put, so preparing a value adds no
    // log line.
    Object(label).properties[member] = std::move(stored);
}

void DrawingHost::SetDouble(const std::string& label, const char16_t* member, double value) {
    auto stored = std::make_unique<CMacroValue>();
    stored->SetDouble(value);
    Object(label).properties[member] = std::move(stored);
}

const CMacroValue& DrawingHost::Stored(const std::string& label, const char16_t* member) {
    // One shared empty value, never freed, so a reference to it stays valid. A reference to a
    // stored value lasts only until that member is replaced.
    static const CMacroValue* const empty = new CMacroValue;
    const auto found = Object(label).properties.find(member);
    return found == Object(label).properties.end() ? *empty : *found->second;
}

double DrawingHost::StoredDouble(const std::string& label, const char16_t* member) { return Stored(label, member).ToDouble(); }
int32_t DrawingHost::StoredLong(const std::string& label, const char16_t* member) { return Stored(label, member).ToLong(); }

std::vector<std::string> DrawingHost::ButtonPuts() const { return LoggedWith("button"); }

std::vector<std::string> DrawingHost::ProcedureCalls() const {
    std::vector<std::string> calls;
    for (const std::string& line : ScriptLog()) {
        // Object calls are logged as "label.MEMBER", so a line without a dot is taken for a
        // procedure called by name.
        if (line.find('.') == std::string::npos) calls.push_back(line);
    }
    return calls;
}

void MakeKeyedRecord(CMacroValue& record, const std::vector<std::pair<const char16_t*, double>>& items) {
    record.Clear();
    record.MakeArray();
    for (const auto& [key, value] : items) {
        CMacroValue& slot = record.GetArray()->Slot(MacroArray::Key{std::u16string(key)});
        // Whole numbers are stored as longs and the rest as doubles: 3.0 becomes the long 3, 2.5
        // stays a double. The value must fit in int32_t for the cast to be valid.
        if (value == static_cast<int32_t>(value)) {
            slot.SetLong(static_cast<int32_t>(value));
        } else {
            slot.SetDouble(value);
        }
    }
}

void MakeFigureArray(CMacroValue& array, const std::vector<double>& elements) {
    array.Clear();
    array.MakeArray();
    for (size_t i = 0; i < elements.size(); ++i) {
        // Keys start at 1, so elements[0] is stored under 1. The array is as long as the input;
        // nothing is padded.
        CMacroValue& slot = array.GetArray()->Slot(MacroArray::Key{static_cast<int32_t>(i + 1)});
        if (elements[i] == static_cast<int32_t>(elements[i])) {
            slot.SetLong(static_cast<int32_t>(elements[i]));
        } else {
            slot.SetDouble(elements[i]);
        }
    }
}

void MakeTransitionTable(CMacroValue& table, const std::vector<std::pair<int32_t, int32_t>>& columns) {
    table.Clear();
    table.MakeArray();
    // {{0, 10}, {100, 20}} gives row 1 = 0, 100 and row 2 = 10, 20. With no columns both rows
    // still exist, as empty arrays.
    for (int32_t row = 1; row <= 2; ++row) {
        CMacroValue& line = table.GetArray()->Slot(MacroArray::Key{row});
        line.MakeArray();
        for (size_t i = 0; i < columns.size(); ++i) {
            line.GetArray()->Slot(MacroArray::Key{static_cast<int32_t>(i + 1)}).SetLong(row == 1 ? columns[i].first
                                                                                                   : columns[i].second);
        }
    }
}

}  // namespace klib::test
