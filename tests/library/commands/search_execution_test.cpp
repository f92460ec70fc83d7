// One search over a stand-in host: the whole document searched from its top, the hit jumped to
// with the rectangle only when one is given, and nothing found: the cursor back where it was
// and the direction's message, none for the quiet direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/search_execution.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class SearchExecutionTest : public ::testing::Test {
protected:
    SearchExecutionTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name : {u"Document", u"Cursor", u"Window"}) kelto::RegisterGlobalObject(name, hostPart_);
        ProcedureLog().clear();
        request_.text = u"書式";
    }
    ~SearchExecutionTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    Log SearchSteps() const {
        Log steps;
        for (const std::u16string& line : host_->log) {
            if (line.starts_with(u"JUMP") || line.starts_with(u"SEARCH")) steps.push_back(line);
        }
        return steps;
    }

    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
    SearchRequest request_;
};

TEST_F(SearchExecutionTest, TheWholeDocumentIsSearchedFromItsTopAndTheHitJumpedTo) {
    int32_t direction = 2;
    EXPECT_EQ(SearchStringStyle(request_, direction), 0);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(SearchSteps(), (Log{u"JUMPSTART", u"SEARCHSTRING 書式 0 0 2 1", u"JUMP 0"}));
    EXPECT_TRUE(ProcedureLog().empty());

    // A rectangle given: the jump takes it.
    host_->log.clear();
    request_.left = 10;
    request_.width = 20;
    direction = 0;
    SearchStringStyle(request_, direction);
    EXPECT_EQ(SearchSteps(), (Log{u"SEARCHSTRING 書式 0 0 0 1", u"JUMP 0 10 0 20 0"}));
}

TEST_F(SearchExecutionTest, NothingFoundPutsTheCursorBackAndTellsTheDirection) {
    host_->found = false;
    int32_t direction = 1;
    SearchStringStyle(request_, direction);
    EXPECT_EQ(SearchSteps(), (Log{u"SEARCHSTRING 書式 1 0 0 1", u"JUMP 0 0 1"}));
    EXPECT_EQ(ProcedureLog(), (Log{u"procedure 16975324 -"}));

    // The quiet whole-document search shows nothing.
    ProcedureLog().clear();
    direction = 3;
    SearchStringStyle(request_, direction);
    EXPECT_TRUE(ProcedureLog().empty());
}

}  // namespace
}  // namespace klib::test
