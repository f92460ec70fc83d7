// The macro applications' say in a quit and the log-off over a stand-in application: which of
// them is asked by the quit type, the refusals and their query result, the status object's
// grayout refusing the log-off, and the applications' command library released unless the end
// of the session is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/application_quit.h"
#include "library/startup/command_library_cache.h"
#include "tests/library/commands/loaded_window_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
constexpr int32_t kMacroApplicationsLibrary = 16;

class ApplicationQuitTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the host can be registered both as the
    // status object and as the application.
    ApplicationQuitTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CLoadedWindowProceduresFixture));
        kelto::RegisterGlobalObject(u"KeltoStatus", hostPart_);
        kelto::SetApplicationObject(hostPart_);
        ProcedureLog().clear();
    }
    // All of this state outlives the test object, so it is put back here or the next test would
    // start with this one's answers and registrations.
    ~ApplicationQuitTest() override {
        TheMacroApplications() = MacroApplications{};
        ProcedureLog().clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        kelto::ResetMacroError();
    }

    CLoadedWindowFixture* host_ = new CLoadedWindowFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

// The applications are asked only when inited is set and the count is not 0. Type 1 then asks
// whether they may close and obeys the answer, type 2 has them save and goes on even with
// closeAnswer false, and type 3 asks nothing. A refusal logs the query result 5 in place of ACTIVE
// 1.
TEST_F(ApplicationQuitTest, TheMacroApplicationsAreAskedByTheQuitType) {
    const struct {
        bool inited;
        int32_t count;
        int32_t type;
        bool closeAnswer;
        bool agreed;
        Log log;
    } cases[] = {
        {false, 2, 1, false, true, {u"ACTIVE 1"}},
        {true, 0, 1, false, true, {u"ACTIVE 1"}},
        {true, 2, 1, true, true, {u"ME_QueryCloseSysMacApps", u"ACTIVE 1"}},
        {true, 2, 1, false, false, {u"ME_QueryCloseSysMacApps", u"SETXVLQFUNCRESULT 5"}},
        {true, 2, 2, false, true, {u"ME_SaveMacApps", u"ACTIVE 1"}},
        {true, 2, 3, false, true, {u"ACTIVE 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inited << " " << c.count << " " << c.type);
        TheMacroApplications() = {c.inited, c.count, c.closeAnswer, 0};
        ProcedureLog().clear();
        // The cache is shared between tests, so uses are compared with the count before the call
        // and not with 0. Agreed or refused, a quit must leave the count as it was.
        const int32_t uses = TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary);
        EXPECT_EQ(MacroApplicationsLetQuit(c.type), c.agreed);
        EXPECT_EQ(ProcedureLog(), c.log);
        EXPECT_EQ(TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary), uses);
    }
}

TEST_F(ApplicationQuitTest, ALogOffRefusedByTheMacroApplicationsKeepsTheirLibraryAndDoesNotUnload) {
    // The last field answers the end of the session: 3 refuses here, while 0 agrees in the next
    // test.
    TheMacroApplications() = {true, 1, true, 3};
    const int32_t uses = TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary);
    QueryLogOff();
    EXPECT_EQ(ProcedureLog(),
              (Log{u"CANUNLOAD 1", u"ME_QueryEndSessionMacApps", u"CANUNLOAD 0", u"SETXVLQFUNCRESULT 5"}));
    // One use is still held after the refusal.
    EXPECT_EQ(TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary), uses + 1);
    // Gives back the use the refusal left behind, so the shared count ends where it began.
    UnLoadCommandLibrary(kMacroApplicationsLibrary);
}

TEST_F(ApplicationQuitTest, TheGrayoutStateRefusesTheLogOffAfterTheMacroApplicationsAgree) {
    TheMacroApplications() = {true, 1, true, 0};
    host_->grayoutAnswer = 0;
    const int32_t uses = TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary);
    QueryLogOff();
    // The applications are asked first and agree, so the refusal comes from the grayout answer 0.
    // No query result is logged, and the library's use is given back although the log-off does not
    // go through.
    EXPECT_EQ(ProcedureLog(), (Log{u"CANUNLOAD 1", u"ME_QueryEndSessionMacApps", u"CANUNLOAD 0"}));
    EXPECT_EQ(TheCommandLibraryCache().UsesOf(kMacroApplicationsLibrary), uses);
    EXPECT_FALSE(IsApplicationModal());
}

}  // namespace
}  // namespace klib::test
