// A menubar's Activate while a macro is recorded: the activation recorded with the menubar's
// name; nothing recorded without a recording or when the menubar left MenuBars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "host/objects/menubars_object.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "tests/host/objects/event_fixture.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The recorder stands in as a procedure library, so the RECORDMACRO call a menubar makes lands in
// its list of calls.
class MenubarActivateTest : public ::testing::Test {
protected:
    void SetUp() override { kelto::RegisterProcedureLibrary(recorder_); }
    // Runs before the members are destroyed, so the registration is gone by the time the fixture
    // gives up its recorder.
    void TearDown() override { kelto::ClearProcedureLibraries(); }

    // The returned reference keeps the menubar object usable even after it has been deleted from
    // MenuBars.
    plat::ComPtr<kelto::CDispatchPart> AddBar(const char16_t* name) {
        CMacroValue bar;
        EXPECT_TRUE(klib::CallMethodByName(*bars_, u"Add", &bar, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(1)));
        return klib::ObjectOf(bar);
    }
    // The unchecked cast holds because recorder_ is created from a CEventFixture and not
    // reassigned.
    CEventFixture& Recorder() { return *static_cast<CEventFixture*>(recorder_->GetOuterObject()); }

    plat::ComPtr<kelto::CDispatchPart> recorder_ = kelto::AdoptDispatch(new CEventFixture);
    plat::ComPtr<kelto::CDispatchPart> bars_ = kelto::AdoptDispatch(new CMenuBarsObject);
};

TEST_F(MenubarActivateTest, AnActivationIsRecordedWithTheMenubarsName) {
    const auto bar = AddBar(u"印刷メニュー");
    klib::CallPlainMethod(*bar, u"Activate");
    EXPECT_TRUE(Recorder().calls.empty()) << "no recording runs";

    Recorder().recording = true;
    klib::CallPlainMethod(*bar, u"Activate");
    // Exactly one entry: the activation made before recording was switched on is not added
    // afterwards.
    EXPECT_EQ(Recorder().calls, (std::vector<std::string>{"RECORDMACRO(1533, 印刷メニュー)"}));

    klib::CallPlainMethod(*bar, u"Delete");
    // The held reference still reaches the object, so it is the menubar's own Activate that fails.
    EXPECT_THROW(klib::CallPlainMethod(*bar, u"Activate"), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(Recorder().calls.size(), 1u) << "a menubar gone from MenuBars records nothing";
}

}  // namespace
}  // namespace khost::test
