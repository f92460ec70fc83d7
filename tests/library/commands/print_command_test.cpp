// The print command over a document whose last print still runs, and the way print results
// reach the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/print_command.h"
#include "tests/library/commands/print_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

constexpr int32_t kPrintStillRunning = 0x1030a37;

class PrintCommandTest : public ::testing::Test {
protected:
    PrintCommandTest() {
        kelto::RegisterProcedureLibrary(part_);
        kelto::RegisterGlobalObject(u"Document", part_);
        kelto::RegisterGlobalObject(u"Window", part_);
    }
    ~PrintCommandTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    ScopedMessageHost messages;
    CPrintHostFixture* host_ = new CPrintHostFixture;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(host_);
};

TEST_F(PrintCommandTest, CancellingAPrintStillRunningStopsItAndPrintsNothing) {
    messages->answers = {4};
    FilePrint(u"印刷");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, kPrintStillRunning);
    // Stopped, nothing printed, the document never locked.
    EXPECT_EQ(host_->log, (Log{u"DELETE 1"}));
    EXPECT_EQ(host_->running, 0);
}

TEST_F(PrintCommandTest, PrintResultsReachTheUserByTheirKind) {
    // The guidance code is no failure: 0 whatever is pressed; a report and an error answer the
    // button pressed.
    messages->standingAnswer = 6;
    const struct {
        int32_t code;
        int32_t answer;
    } cases[] = {
        {print_code::kGuidanceOnly, 0},
        {print_code::kReport, 6},
        {0x1010a2a, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        messages->shown.clear();
        EXPECT_EQ(PrintingErrorMessage(c.code), c.answer);
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].first, c.code);
    }
}

}  // namespace
}  // namespace klib::test
