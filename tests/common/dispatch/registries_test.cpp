// Global objects by name and named procedures.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_error.h"
#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

class RegistriesTest : public ::testing::Test {
protected:
    // The registries, the call spy and the current error outlive a test, so they are emptied here,
    // which also happens when an assertion ended the body early. The spy must go because the
    // procedure test installs a lambda that captures its local variable by reference.
    ~RegistriesTest() override {
        ClearGlobalObjects();
        ClearProcedureLibraries();
        FixtureCallSpy() = nullptr;
        ResetMacroError();
    }
};

TEST_F(RegistriesTest, GlobalObjectsAreFoundInAnyCaseWithAReference) {
    auto* object = new CKeyAssignFixture;
    // AdoptDispatch takes over the reference the object was created with, so the count stays at 1
    // instead of rising to 2.
    RegisterGlobalObject(u"KeltoStatus", AdoptDispatch(object));
    EXPECT_EQ(object->ReferenceCount(), 1u);
    {
        // The lookup hands out a counted reference, held until this block ends.
        auto found = LookupGlobalObject(u"KELTOSTATUS");
        EXPECT_EQ(found.Get(), &object->DispatchPart());
        EXPECT_EQ(object->ReferenceCount(), 2u);
    }
    EXPECT_FALSE(LookupGlobalObject(u"KeltoStatu"));
    // Length 12 takes in the NUL after the 11 letters. The name is compared over its full length,
    // so it does not match.
    EXPECT_FALSE(LookupGlobalObject(std::u16string(u"KeltoStatus\0", 12)));

    auto* other = new CKeyAssignFixture;
    other->ExternalAddRef();  // kept by the test to watch it
    // A name that differs only in case replaces the entry, and registering null below removes it,
    // which leaves just the test's own reference.
    RegisterGlobalObject(u"keltostatus", AdoptDispatch(other));
    EXPECT_EQ(LookupGlobalObject(u"KeltoStatus").Get(), &other->DispatchPart());
    RegisterGlobalObject(u"KeltoStatus", nullptr);
    EXPECT_FALSE(LookupGlobalObject(u"KeltoStatus"));
    EXPECT_EQ(other->ReferenceCount(), 1u);
    other->ExternalRelease();
}

TEST_F(RegistriesTest, ApplicationObjectAndClearing) {
    auto* application = new CKeyAssignFixture;
    application->ExternalAddRef();
    SetApplicationObject(AdoptDispatch(application));
    // The count of 3 is the test's reference, the one held as application object and the one held
    // under the name. Clearing drops the last two together.
    RegisterGlobalObject(u"APPLICATION", application->GetDispatch());
    EXPECT_EQ(PeekApplicationObject(), &application->DispatchPart());
    EXPECT_EQ(application->ReferenceCount(), 3u);
    ClearGlobalObjects();
    EXPECT_EQ(PeekApplicationObject(), nullptr);
    EXPECT_EQ(application->ReferenceCount(), 1u);
    application->ExternalRelease();
}

TEST_F(RegistriesTest, ProceduresBindToTheFirstLibraryThatHasThem) {
    auto first = AdoptDispatch(new CKeyAssignFixture);
    auto second = AdoptDispatch(new CCollectionFixture);
    RegisterProcedureLibrary(first);
    RegisterProcedureLibrary(second);
    RegisterProcedureLibrary(first);

    // The first library has no such member, so the search goes on to the second. Once that is
    // unregistered, the same name is not found.
    ProcedureBinding binding = BindProcedure(u"reset");
    EXPECT_EQ(binding.library.Get(), second.Get());
    EXPECT_EQ(binding.dispid, 6);
    EXPECT_EQ(BindProcedure(u"Delete").library.Get(), first.Get());

    bool ran = false;
    FixtureCallSpy() = [&](const char* member, CMacroArgs&) { ran = std::string(member) == "RESET"; };
    CMacroArgs none(0);
    CMacroValue result;
    RunProcedure(binding, u"RESET", none, result);
    EXPECT_TRUE(ran);

    UnregisterProcedureLibrary(second.Get());
    EXPECT_THROW(BindProcedure(u"RESET"), CMacroException);
    EXPECT_EQ(CurrentMacroError().code, MacroErrorCode::kProcedureNotFound);
    // The 8 units are DELETE, a NUL and X. A search that stopped at the NUL would bind to the
    // first library's Delete and not throw.
    EXPECT_THROW(BindProcedure(std::u16string(u"DELETE\0X", 8)), CMacroException);
}

}  // namespace
}  // namespace kelto::test
