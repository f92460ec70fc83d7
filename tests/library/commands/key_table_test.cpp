// The key table's mode as the commands switch it: the modes the second key assignment moves, and
// the window selection of Ctrl+F2, which applies the mode again unless the window is modal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/key_table.h"
#include "tests/library/commands/range_procedures_fixture.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class KeyTableTest : public ::testing::Test {
protected:
    KeyTableTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name : {u"Window", u"Windows", u"Keys", u"StatusBar", u"KeltoStatus"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        ForbidKeyTableLoad(true);
    }
    ~KeyTableTest() override {
        ForbidKeyTableLoad(false);
        SetSettingAnswer(0);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // The log's window selections and mode puts, in order.
    Log ModeSteps() const {
        Log steps;
        for (const std::u16string& line : host_->log) {
            if (line.starts_with(u"QUERYSELECT") || line.starts_with(u"MODE ")) steps.push_back(line);
        }
        return steps;
    }

    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(KeyTableTest, TheSecondKeyAssignmentMovesModesOneAnd528And614) {
    // Only assignment 2 moves a mode, by adding 1000: 528 becomes 1528. Mode 2 stays as it is even
    // then.
    struct Case {
        int32_t mode;
        int32_t assignment;
        const char16_t* put;
    } cases[] = {
        {1, 2, u"MODE 1001"}, {528, 2, u"MODE 1528"}, {614, 2, u"MODE 1614"},
        {2, 2, u"MODE 2"},    {1, 1, u"MODE 1"},      {614, 0, u"MODE 614"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetSettingAnswer(c.assignment);
        host_->log.clear();
        // No case puts 7, so a returned 7 can only be the mode that was there before.
        host_->keyMode = 7;
        EXPECT_EQ(SetKeyTableAssign(c.mode), 7);  // the previous mode
        EXPECT_EQ(ModeSteps(), Log{c.put});
    }
}

TEST_F(KeyTableTest, CtrlF2SelectsAWindowAndAppliesTheModeAgainUnlessTheWindowIsModal) {
    host_->keyMode = 528;
    // Assignment 1 keeps 528 unmoved.
    SetSettingAnswer(1);
    ExecuteCtrlF2();
    EXPECT_EQ(ModeSteps(), (Log{u"QUERYSELECT", u"MODE 528"}));

    host_->log.clear();
    host_->modal = true;
    ExecuteCtrlF2();
    EXPECT_EQ(ModeSteps(), Log{});
}

}  // namespace
}  // namespace klib::test
