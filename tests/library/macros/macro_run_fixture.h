/*
 * Gives macro-run code a whole host to work against, built from scripted objects whose answers a
 * test can replace before it calls. The constructor makes the objects, links them through
 * properties and behaviours, and registers them last, so that the code finds them by its ordinary
 * look-ups. A test then changes what it needs, runs a procedure through Call, which turns a raised
 * macro error into a code, and reads the log. Log and registrations outlast a single fixture, so
 * the constructor empties the one and the destructor undoes the others, then cuts the links
 * between the objects so that they can be freed.
 */
#pragma once
// A host and macro engine of scripted objects for the macro-run tests: the engine makes the
// system macros "smacs" (holding the macro "Known"; any other name raises "SearchError"), the
// function libraries and the execution library, and answers the engine procedures; the current
// document's macros are "dmacs" (holding "DocKnown"); the application has its "Timers". Each
// macro's project is "project". Everything is noted in ScriptLog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_string.h"
#include "common/runtime/engine_error.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/macros/macro_containers.h"
#include "library/macros/macro_libraries.h"
#include "platform/util/utf16_string.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

using Object = plat::ComPtr<kelto::CDispatchPart>;

class MacroRunFixture : public ::testing::Test {
protected:
    MacroRunFixture() {
        ScriptLog().clear();
        engine = Make("engine");
        // Made as procedures, so its calls are logged under the bare name, as in
        // LOADCOMMANDLIBRARY(16), where an object's calls carry its label, as in
        // engine.CREATEOBJECT.
        procedures = Make("", true);
        systemMacros = Make("smacs");
        documentMacros = Make("dmacs");
        project = Make("project");
        known = MakeMacro(u"Known", project);
        documentKnown = MakeMacro(u"DocKnown", project);
        application = Make("app");
        timers = Make("timers");
        lastError = Make("lastError");
        document = Make("doc");
        windows = Make("windows");
        projects = Make("projects");

        // The objects are made once here, so creating the same name twice in a test gives the same
        // object and one common set of log lines.
        const std::vector<std::pair<std::u16string, Object>> made = {
            {u"VL.Macros.1", systemMacros},           {u"VL.KELTOMACRO.1", Make("keltomac")},
            {u"VL.PROldStyleFunction.1", Make("old")}, {u"VL.AppStandardFunction.1", Make("appfnc")},
            {u"VL.MacroExecLibrary.1", Make("exec")},
        };
        // The list is captured by value, since the behaviour runs after the constructor has
        // returned. A name that is not in the list ends in kNotImplemented, so a test that needs
        // another library has to add it.
        On(engine, u"CREATEOBJECT", [made](kelto::CMacroArgs& args, kelto::CMacroValue& result) {
            const std::u16string progId = TextOf(*args.GetItem(0));
            for (const auto& [name, object] : made)
                if (name == progId) return result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
            kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        });
        PutObject(engine, u"LASTERROR", lastError);
        PutLong(lastError, u"CODE", 0x1234);
        Collection(systemMacros, u"Known", known);
        Collection(documentMacros, u"DocKnown", documentKnown);
        PutText(systemMacros, u"FULLNAME", u"C:\\KELTO\\MACRO.MAC");
        On(systemMacros, u"ADD", AnswerObject(Make("added")));
        On(documentMacros, u"ADD", AnswerObject(Make("docadded")));
        PutObject(document, u"DOCUMENTMACROS", documentMacros);
        PutLong(windows, u"COUNT", 1);
        PutObject(application, u"TIMERS", timers);
        timer = Make("timer");
        On(timers, u"ADD", AnswerObject(timer));
        // The parent tells the two macros apart: the system macro belongs to the application, the
        // document's macro to the document.
        PutObject(known, u"PARENT", application);
        PutObject(documentKnown, u"PARENT", document);
        const Object elements = Make("elements");
        PutObject(project, u"ELEMENTS", elements);
        On(elements, u"ADD", AnswerObject(Make("main")));
        // No debug project by default, so preparing a project leaves the debugger alone until a
        // test changes this.
        PutLong(projects, u"DEBUGPROJECTVALID", 0);

        // Plain answers of 0 for procedures that matter mostly for being logged. A later On under
        // the same name replaces the answer, which is how a test overrides any of them.
        for (const char16_t* name :
             {u"ME_INIT", u"ME_INITED", u"POPMACROSTACK", u"ADDDOCTOSTACK", u"ADDPROJOBJTOSTACK",
              u"REMOVEPROJOBJFROMSTACK", u"GETVLPRSTDLIBRARY", u"KELTO_SETMACROEFFECT", u"KELTO_REMOVEDEBUGGER",
              u"KELTO_CHECKMACRONAME", u"SHOWERRMSGBOX", u"SETDIALOGDATAMAC", u"DOSELECTMACRO", u"DEBUGMSGBOX",
              u"ME_EDITMAC", u"LOADCOMMANDLIBRARY", u"UNLOADCOMMANDLIBRARY", u"SETGRAYOUTMODE", u"RESETGRAYOUTMODE",
              u"ENFORCERUN_TBXINITTIMER", u"RECORDMACRO", u"GETDIALOGDATA"})
            On(procedures, name, Answer(0));
        for (const char16_t* name : {u"GETCRUNMAC", u"KELTO_MAKEDEBUGGER", u"ISRECORDING", u"ME_COUNTMACAPPS"})
            On(procedures, name, Answer(0));
        // The engine counts as initialised, so a run goes straight on without ME_INIT unless a
        // test answers 0 here.
        On(procedures, u"ISME_INITED", Answer(-1));
        On(procedures, u"PUSHMACROSTACK", Answer(-1));
        On(procedures, u"GETVLTDLIBOBJECT", AnswerObject(Make("vltdlib")));
        On(procedures, u"GETMACROFILENAME", AnswerText(u"C:\\KELTO\\MACRO.MAC"));

        // Registered after everything is linked, so no look-up can meet a half-built host.
        kelto::RegisterGlobalObject(u"MacroEngine", engine);
        kelto::RegisterGlobalObject(u"Document", document);
        kelto::RegisterGlobalObject(u"Windows", windows);
        kelto::RegisterGlobalObject(u"Projects", projects);
        kelto::SetApplicationObject(application);
        kelto::RegisterProcedureLibrary(procedures);
    }

    ~MacroRunFixture() override {
        // What the library code holds of its own goes first, while the global objects and
        // procedures are still registered.
        ReleaseSystemMacroCollection();
        ReleaseMacroRunObjects();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        kelto::ResetMacroError();
        // Objects that hold one another (a timer's macro, the macro's parent) let go.
        for (const Object& object : objects_) {
            // Properties hold references, as from a macro to its parent, and behaviours hold
            // captured objects, as an ADD does its answer. Reference counting alone would not free
            // a ring of these. The list still owns a reference to each object during the loop, so
            // none disappears while it is being cleared.
            Scripted(*object).properties.clear();
            Scripted(*object).behaviours.clear();
        }
    }

    // Makes an object and notes it for the destructor. Tests should make their extra objects here
    // too, or the links of those would not be cut.
    Object Make(const std::string& label, bool asProcedures = false) {
        Object object = MakeScripted(label, asProcedures);
        objects_.push_back(object);
        return object;
    }
    Object MakeMacro(const char16_t* name, const Object& itsProject) {
        // The macro's name is also its log label, which gives lines such as Known.RUN(,172).
        Object macro = Make(plat::Utf16ToUtf8(name));
        PutText(macro, u"NAME", name);
        PutObject(macro, u"PROJECT", itsProject);
        return macro;
    }
    static void On(const Object& object, const char16_t* name, Behaviour behaviour) {
        Scripted(*object).behaviours[name] = std::move(behaviour);
    }
    // Puts a new empty value under the name and returns it for filling. The former value is
    // destroyed, so a reference from an earlier call for the same name must not be used any more.
    static kelto::CMacroValue& Property(const Object& object, const char16_t* name) {
        auto& slot = Scripted(*object).properties[name];
        slot = std::make_unique<kelto::CMacroValue>();
        return *slot;
    }
    static void PutLong(const Object& object, const char16_t* name, int32_t value) { Property(object, name).SetLong(value); }
    static void PutText(const Object& object, const char16_t* name, const char16_t* text) {
        SetTextValue(Property(object, name), text);
    }
    static void PutObject(const Object& object, const char16_t* name, const Object& value) {
        // The property takes its own reference, so it keeps the object alive until the property is
        // replaced or cleared.
        Property(object, name).SetObject(value.Get(), kelto::macro_ref::kAddRef);
    }
    // The collection's default member: the macro under its name, "SearchError" for any other.
    static void Collection(const Object& collection, std::u16string name, const Object& macro) {
        On(collection, u"ITEM", [name, macro](kelto::CMacroArgs& args, kelto::CMacroValue& result) {
            // The comparison is exact, letter case included: "KNOWN" is not found where "Known"
            // is. Name and macro are captured by value and so last as long as the behaviour.
            if (TextOf(*args.GetItem(0)) != name) kelto::RaiseEngineError(kelto::kSearchErrorName, 0x2001, u"not found");
            result.SetObject(macro.Get(), kelto::macro_ref::kAddRef);
        });
    }

    // Runs a procedure with the given arguments (strings as texts, numbers as longs); the error
    // code it raised, or kNone.
    template <class Procedure>
    kelto::MacroErrorCode Call(Procedure procedure, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        try {
            procedure(args, result);
            return kelto::MacroErrorCode::kNone;
        } catch (const kelto::CMacroException& error) {
            // Only macro exceptions are turned into a code; any other goes on to the test
            // framework. The code is copied before the reset, which keeps this error from still
            // being current in the next call. The result keeps whatever was written before the
            // error.
            const kelto::MacroErrorCode code = error.GetError().code;
            kelto::ResetMacroError();
            return code;
        }
    }

    Object engine, procedures, systemMacros, documentMacros, project, known, documentKnown, application, timers, lastError,
        document, windows, projects, timer;

private:
    // Owns a reference to each object from Make, including those without a member of their own,
    // such as "keltomac" or "elements", so that the destructor can reach them all.
    std::vector<Object> objects_;
};

}  // namespace klib::test
