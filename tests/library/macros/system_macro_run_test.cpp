// System macros by name or object: a name the collection lacks shows the not-found message or,
// with show-error False, raises the library's error 88; a macro found cannot run yet and says
// so; without the engine's collection nothing happens.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "library/macros/system_macro_run.h"
#include "tests/library/macros/fake_macro_engine.h"

namespace klib::test {
namespace {

using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

struct Call {
    const char16_t* name;  // null: the macro object itself
    int32_t showError;     // -2: left out
};

void CallSystemMacro(Procedure procedure, const Call& call) {
    const plat::ComPtr<kelto::CDispatchPart> macro = kelto::AdoptDispatch(new CFakeMacroCollection);
    kelto::CMacroArgs args(call.showError == -2 ? 1 : 2);
    if (call.name) {
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(call.name));
    } else {
        args.GetItemAt(0)->SetObject(macro.Get(), kelto::macro_ref::kAddRef);
    }
    if (call.showError != -2) args.GetItemAt(1)->SetBool(call.showError);
    kelto::CMacroValue result;
    procedure(args, result);
}

class SystemMacroRunTest : public ::testing::Test {
protected:
    SystemMacroRunTest() { kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new CFakeMacroEngine)); }
    ~SystemMacroRunTest() override {
        ReleaseSystemMacroCollection();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }
};

TEST_F(SystemMacroRunTest, UnknownNames) {
    // With show-error False the calling macro gets the library's error 88.
    EXPECT_THROW(CallSystemMacro(RunSystemMacroProcedure, {u"Missing", 0}), kelto::CMacroException);
    EXPECT_EQ(static_cast<uint32_t>(kelto::CurrentMacroError().code), 0x8007007Bu);
    kelto::ResetMacroError();
    // Otherwise the not-found message is shown and the call ends normally.
    for (const Call& call : {Call{u"Missing", -1}, Call{u"Missing", -2}}) {
        EXPECT_NO_THROW(CallSystemMacro(RunSystemMacroProcedure, call));
    }
    for (const Call& call : {Call{u"Missing", 0}, Call{u"Missing", -2}}) {
        EXPECT_NO_THROW(CallSystemMacro(DebugSystemMacroProcedure, call));
    }
    // The collection had its file: it was not loaded again.
    EXPECT_EQ(CFakeMacroCollection::loads, 0);
}

TEST_F(SystemMacroRunTest, AMacroFoundCannotRunYet) {
    for (const Procedure procedure : {RunSystemMacroProcedure, DebugSystemMacroProcedure}) {
        for (const Call& call : {Call{u"Known", -2}, Call{nullptr, -2}}) {
            EXPECT_THROW(CallSystemMacro(procedure, call), kelto::CMacroException);
            EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNotImplemented);
            kelto::ResetMacroError();
        }
    }
}

TEST_F(SystemMacroRunTest, NothingWithoutArgumentsOrEngine) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    EXPECT_NO_THROW(RunSystemMacroProcedure(none, result));
    EXPECT_NO_THROW(DebugSystemMacroProcedure(none, result));
    kelto::ClearGlobalObjects();
    ReleaseSystemMacroCollection();
    EXPECT_EQ(SystemMacroCollection(), nullptr);
    EXPECT_NO_THROW(CallSystemMacro(RunSystemMacroProcedure, {u"Known", 0}));
}

}  // namespace
}  // namespace klib::test
