// VAPP_ADDCOMPONENT over scripted host objects: the registry's component list, the projects
// opened, the command sets attached and the start-up libraries run, and what a failed component
// leaves behind taken back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/add_components.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using kelto::MacroArray;
using Object = plat::ComPtr<kelto::CDispatchPart>;
using Lines = std::vector<std::string>;

// Serves twice: it is the path the procedure is expected to ask the registry for, and the key
// under which the answer nests the component list. The two must match exactly, or the list is not
// found and the procedure ends as if there were no components.
constexpr char16_t kHomeKey[] = u"HKEY_LOCAL_MACHINE\\Software\\Vizaridire\\KELTOHOME\\1.0\\SETUP\\ZUPAK\\MPJ";

// Each test scripts a world in three steps: ListComponents fills the registry's answer, AddProject
// makes paths openable, and behaviours on procedures_ decide how a start-up procedure ends. Run
// then calls the procedure, and Changes or LoggedWith reads back what it did from the shared
// script log. The host objects are registered globally, so they reach the procedure without being
// passed to it.
class AddComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script log outlives a single test, so it is emptied before anything is scripted;
        // otherwise calls logged by an earlier test would appear in Changes.
        ScriptLog().clear();
        StoreHostEdition(host_edition::kHome);
        // The answer is copied from registryAnswer_ at the time of the call, not now, so a test
        // can fill or replace the list after SetUp has run.
        Scripted(*registry_).behaviours[u"VLREGGETAARRAY"] = [this](CMacroArgs&, CMacroValue& result) {
            result.Copy(registryAnswer_);
        };
        PutObject(application_, u"COMMANDSET", commands_);
        PutObject(projects_, u"SYSTEMCURRENT", system_);
        // A path opens only when AddProject has listed it, compared exactly. Any other path falls
        // out of the loop and raises kInvalidCall, which is how a test gets a component that fails
        // to open: it lists the component and adds no project for it.
        Scripted(*projects_).behaviours[u"OPEN"] = [this](CMacroArgs& args, CMacroValue& result) {
            const std::u16string path = TextOf(*args.GetItem(0));
            for (const auto& [file, project] : files_)
                if (file == path) return result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
            kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        };
        kelto::RegisterGlobalObject(u"Registry", registry_);
        kelto::RegisterGlobalObject(u"Projects", projects_);
        kelto::SetApplicationObject(application_);
        kelto::RegisterProcedureLibrary(procedures_);
    }
    // The libraries, global objects, application object and current error are process-wide, so all
    // of them are undone here; a later test would otherwise find this fixture's objects or its
    // error.
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        kelto::ResetMacroError();
        // Objects that hold one another let go.
        for (const Object& object : made_) {
            // made_ keeps a reference to each object during the loop, so dropping one object's
            // properties and behaviours cannot destroy another that is still to be visited.
            Scripted(*object).properties.clear();
            Scripted(*object).behaviours.clear();
        }
    }

    // Objects have to be made here rather than with MakeScripted directly, because TearDown clears
    // only what made_ lists. The label becomes the prefix of the object's lines in the log, as in
    // "projects.OPEN(...)".
    Object Make(const std::string& label, bool procedures = false) {
        made_.push_back(MakeScripted(label, procedures));
        return made_.back();
    }
    static void PutObject(const Object& owner, const char16_t* member, const Object& value) {
        auto& slot = Scripted(*owner).properties[member];
        // A fresh value replaces whatever the member held, and SetObject is told to take a
        // reference of its own, so the caller's pointer may go away afterwards.
        slot = std::make_unique<CMacroValue>();
        slot->SetObject(value.Get(), kelto::macro_ref::kAddRef);
    }

    // The registry's component list: { key: { name: path } }.
    void ListComponents(const std::vector<std::pair<std::u16string, std::u16string>>& components) {
        // The old answer is cleared first, so a second call replaces the list instead of adding to
        // it. An empty path is stored like any other, which lets a test list a component without
        // one.
        registryAnswer_.Clear();
        registryAnswer_.MakeArray();
        CMacroValue& values = registryAnswer_.GetArray()->Slot(MacroArray::Key{std::u16string(kHomeKey)});
        values.MakeArray();
        for (const auto& [name, path] : components) SetTextValue(values.GetArray()->Slot(MacroArray::Key{name}), path);
    }
    // A component project at that path ("p_<name>") with its "CommandSet" element and the
    // further elements named ("el:<element>"), each holding the object "<element>_def".
    void AddProject(const std::u16string& path, const std::string& name, const std::vector<std::u16string>& more) {
        // The "CommandSet" element comes first and the further ones follow in the order given. For
        // "C" with {"Macros", "STARTUP_C"}, COUNT answers 3, and ITEM gives "CommandSet" for 1,
        // "Macros" for 2 and "STARTUP_C" for 3.
        const Object project = Make("p_" + name);
        const Object elements = Make("e_" + name);
        PutObject(project, u"ELEMENTS", elements);
        std::vector<std::pair<std::u16string, Object>> items;
        std::vector<std::u16string> names = {u"CommandSet"};
        names.insert(names.end(), more.begin(), more.end());
        for (const std::u16string& elementName : names) {
            // Copies the UTF-16 units one by one into a narrow string, so element names have to
            // stay plain ASCII for the labels in the log to be right.
            const std::string label(elementName.begin(), elementName.end());
            const Object element = Make("el:" + label);
            SetTextValue(*(Scripted(*element).properties[u"NAME"] = std::make_unique<CMacroValue>()), elementName);
            // GET answers with a separate object labelled after the element, so the expected log
            // can show that the definition was handed on and not the element itself: ATTACH
            // receives "CommandSet_def".
            Scripted(*element).behaviours[u"GET"] = AnswerObject(Make(label + "_def"));
            items.emplace_back(elementName, element);
        }
        Scripted(*elements).behaviours[u"COUNT"] = Answer(static_cast<int32_t>(items.size()));
        // The vector is captured by value, so the behaviour holds its own references to the
        // elements after this method has returned.
        Scripted(*elements).behaviours[u"ITEM"] = [items](CMacroArgs& args, CMacroValue& result) {
            const CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
            for (size_t i = 0; i < items.size(); ++i) {
                // ITEM takes either a name or a number counted from 1, hence i + 1 against the
                // vector's index. With three items, the text "STARTUP_C" and the number 3 find the
                // same element, while 0, 4 or an unknown name raise kInvalidCall.
                const bool byName = IsTextValue(key) ? TextOf(key) == items[i].first
                                                     : key.ToLong() == static_cast<int32_t>(i + 1);
                if (byName) return result.SetObject(items[i].second.Get(), kelto::macro_ref::kAddRef);
            }
            kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        };
        files_.emplace_back(path, project);
    }

    // The calls that change something, in order: the procedures' among them start "STARTUP_".
    static Lines Changes() {
        // Registry reads and the look-up of elements are left out, so the expected lists stay the
        // same if the procedure merely looks at things in another way. The break keeps a line from
        // being added twice when it contains two of the marks.
        Lines kept;
        for (const std::string& line : ScriptLog()) {
            if (line.starts_with("STARTUP_")) kept.push_back(line);
            for (const char* mark : {"projects.OPEN", "commands.", "system.", ".NAME=", ".CLOSE"}) {
                if (line.find(mark) != std::string::npos) {
                    kept.push_back(line);
                    break;
                }
            }
        }
        return kept;
    }
    // Calls the procedure directly with no arguments. An error that it lets through reaches the
    // test as a CMacroException, since nothing is caught here.
    void Run() {
        CMacroArgs args(0);
        CMacroValue result;
        VappAddComponent(args, result);
    }

    CMacroValue registryAnswer_;
    // Has to stay declared before the objects below: their initialisers call Make, which appends
    // to this vector, and members are initialised in the order they are declared.
    std::vector<Object> made_;
    std::vector<std::pair<std::u16string, Object>> files_;
    Object registry_ = Make("registry");
    Object application_ = Make("app");
    Object commands_ = Make("commands");
    Object projects_ = Make("projects");
    Object system_ = Make("system");
    // The empty label leaves this object's log lines without a prefix, so a start-up procedure is
    // logged as plain "STARTUP_C()", which is what Changes looks for at the start of a line.
    Object procedures_ = Make("", true);
};

TEST_F(AddComponentsTest, NothingHappensWithoutAListOfComponents) {
    const auto listless = [](CMacroValue& answer) {
        answer.MakeArray();
        SetTextValue(answer.GetArray()->Slot(MacroArray::Key{std::u16string(kHomeKey)}), u"C:\\a.mpj");
    };
    const std::vector<std::function<void(CMacroValue&)>> answers = {
        [](CMacroValue&) {},                                 // nothing read
        [](CMacroValue& answer) { answer.SetLong(1); },      // no array
        [](CMacroValue& answer) { answer.MakeArray(); },     // no element of the key
        listless,                                            // the key's element no array
    };
    for (const auto& answer : answers) {
        // Both logs and answers are reset for each round, because the expectation below is exactly
        // one registry line, not one more per round.
        ScriptLog().clear();
        registryAnswer_.Clear();
        answer(registryAnswer_);
        Run();
        EXPECT_EQ(Changes(), Lines{});
        EXPECT_EQ(LoggedWith("registry."),
                  Lines{"registry.VLREGGETAARRAY(HKEY_LOCAL_MACHINE\\Software\\Vizaridire\\KELTOHOME\\1.0\\SETUP\\ZUPAK\\MPJ)"});
    }
    // A registry that fails is reported and ends the procedure.
    Scripted(*registry_).behaviours[u"VLREGGETAARRAY"] = RaiseNamed(u"RegistryError", 5);
    // The log still holds the last round's registry read, which does not matter here because
    // Changes filters it out. The raised error must neither escape Run nor stay behind as the
    // current error.
    Run();
    EXPECT_EQ(Changes(), Lines{});
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST_F(AddComponentsTest, SchoolEditionsReadTheirOwnKey) {
    // Replaces the home edition stored by SetUp, which stores it again before the next test. The
    // list stays empty, so the registry read is all that happens; only the product part of the key
    // differs from kHomeKey.
    StoreHostEdition(host_edition::kSchoolUpper);
    Run();
    EXPECT_EQ(LoggedWith("registry."),
              Lines{"registry.VLREGGETAARRAY(HKEY_LOCAL_MACHINE\\Software\\Vizaridire\\GLIMT\\1.0\\SETUP\\ZUPAK\\MPJ)"});
}

TEST_F(AddComponentsTest, ComponentsAreOpenedAttachedAndStarted) {
    // "B" has no path and is passed over; "A" has no start-up element and runs nothing.
    ListComponents({{u"A", u"C:\\a.mpj"}, {u"B", u""}, {u"C", u"C:\\c.mpj"}});
    AddProject(u"C:\\a.mpj", "A", {u"Other"});
    AddProject(u"C:\\c.mpj", "C", {u"Macros", u"STARTUP_C"});
    Scripted(*procedures_).behaviours[u"STARTUP_C"] = Answer(0);
    Run();
    // Pins the order within a component: open, rename the project to the component's name, attach
    // its command set as name plus "CommandSet", and only then load, run and unload the start-up
    // library. "A" finishes before "C" is opened.
    EXPECT_EQ(Changes(), (Lines{
                             "projects.OPEN(C:\\a.mpj,1)",
                             "p_A.NAME=A",
                             "commands.ATTACH(ACommandSet,CommandSet_def)",
                             "projects.OPEN(C:\\c.mpj,1)",
                             "p_C.NAME=C",
                             "commands.ATTACH(CCommandSet,CommandSet_def)",
                             "system.LOADLIBRARY(STARTUP_C,STARTUP_C_def)",
                             "STARTUP_C()",
                             "system.UNLOADLIBRARY(STARTUP_C)",
                         }));
}

TEST_F(AddComponentsTest, AFailedComponentIsTakenBackAndTheNextGoesOn) {
    // "A" does not open; "B" opens but its start-up procedure fails; "C" goes on.
    ListComponents({{u"A", u"C:\\missing.mpj"}, {u"B", u"C:\\b.mpj"}, {u"C", u"C:\\c.mpj"}});
    AddProject(u"C:\\b.mpj", "B", {u"STARTUP_B"});
    AddProject(u"C:\\c.mpj", "C", {});
    Scripted(*procedures_).behaviours[u"STARTUP_B"] = RaiseNamed(u"RunError", 7);
    Run();
    // "A" fails before there is a project, so no CLOSE is logged, yet its command set and library
    // are still detached and unloaded by name. "B" has got as far as running, so its project is
    // closed first and then the same two steps follow.
    EXPECT_EQ(Changes(), (Lines{
                             "projects.OPEN(C:\\missing.mpj,1)",
                             "commands.DETACH(ACommandSet)",
                             "system.UNLOADLIBRARY(STARTUP_A)",
                             "projects.OPEN(C:\\b.mpj,1)",
                             "p_B.NAME=B",
                             "commands.ATTACH(BCommandSet,CommandSet_def)",
                             "system.LOADLIBRARY(STARTUP_B,STARTUP_B_def)",
                             "STARTUP_B()",
                             "p_B.CLOSE()",
                             "commands.DETACH(BCommandSet)",
                             "system.UNLOADLIBRARY(STARTUP_B)",
                             "projects.OPEN(C:\\c.mpj,1)",
                             "p_C.NAME=C",
                             "commands.ATTACH(CCommandSet,CommandSet_def)",
                         }));
    // Two components have failed by now, and neither error may be left as the current one once the
    // procedure returns.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST_F(AddComponentsTest, WorkNotBuiltPassesOn) {
    ListComponents({{u"A", u"C:\\a.mpj"}});
    AddProject(u"C:\\a.mpj", "A", {u"STARTUP_A"});
    Scripted(*procedures_).behaviours[u"STARTUP_A"] = [](CMacroArgs&, CMacroValue&) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    };
    // kNotImplemented is the exception to the rule that a failing component is taken back and
    // passed over: it ends the whole run, reaches the caller and stays the current error.
    EXPECT_THROW(Run(), kelto::CMacroException);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNotImplemented);
}

TEST_F(AddComponentsTest, TheWalkIsBounded) {
    std::vector<std::pair<std::u16string, std::u16string>> many;
    for (int i = 0; i < kMostAddOnComponents + 10; ++i) {
        // Starting at 1000 gives distinct names, from "1000" upwards, so that each entry has a key
        // of its own in the array.
        const std::string number = std::to_string(1000 + i);
        many.emplace_back(std::u16string(number.begin(), number.end()), u"C:\\missing.mpj");
    }
    ListComponents(many);
    Run();
    // None of the paths opens, so each component visited leaves exactly one OPEN line and the
    // number of lines is the number visited. Ten more than the limit are listed, which also shows
    // that failed components count towards it.
    EXPECT_EQ(LoggedWith("projects.OPEN").size(), static_cast<size_t>(kMostAddOnComponents));
}

}  // namespace
}  // namespace klib::test
