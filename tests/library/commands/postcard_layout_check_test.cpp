// The postcard check after an open, over a stand-in document: by the status of its automatic
// layout areas, nothing, the tool box that suits the status, or the missing component reported
// and the areas switched off; the postcard command library released on every way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/file/postcard_layout_check.h"
#include "library/startup/command_library_cache.h"
#include "tests/library/commands/loaded_window_fixture.h"

namespace klib::test {
namespace {

constexpr int32_t kPostcardLibrary = 15;

class PostcardLayoutCheckTest : public ::testing::Test {
protected:
    PostcardLayoutCheckTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CLoadedWindowProceduresFixture));
        kelto::RegisterGlobalObject(u"Document", documentPart_);
        ProcedureLog().clear();
    }
    ~PostcardLayoutCheckTest() override {
        ThePostcardComponent() = PostcardComponent{};
        ProcedureLog().clear();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Declared before documentPart_, whose initializer adopts this pointer; the part then holds
    // the reference and the raw pointer serves only to set the status.
    CLoadedWindowFixture* document_ = new CLoadedWindowFixture;
    plat::ComPtr<kelto::CDispatchPart> documentPart_ = kelto::AdoptDispatch(document_);
};

TEST_F(PostcardLayoutCheckTest, TheStatusChoosesTheToolBoxOrTheMissingComponentReport) {
    // 20 (16 + 4) shows box 1 and 40 (32 + 8) box 2; 16 or 32 alone uses the library without a
    // call, and 48 (16 + 32) does not touch it. Either flag of the component being false turns the
    // box into STATUSENABLE 0.
    const struct {
        int32_t status;
        bool installed;
        bool projectOpens;
        std::vector<std::u16string> log;
        bool libraryUsed;
    } cases[] = {
        {0, true, true, {}, false},
        {48, true, true, {}, false},
        {16, true, true, {}, true},
        {20, true, true, {u"PC_DisplayToolBox 1"}, true},
        {32, true, true, {}, true},
        {40, true, true, {u"PC_DisplayToolBox 2"}, true},
        {20, false, true, {u"STATUSENABLE 0"}, true},
        {40, true, false, {u"STATUSENABLE 0"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        document_->status = c.status;
        ThePostcardComponent() = {c.installed, c.projectOpens};
        ProcedureLog().clear();
        // The rows that leave the library alone come first: after a row that uses it the state is
        // already kReleasedLast, and an unchanged state would prove nothing.
        const int32_t before = TheCommandLibraryCache().StateOf(kPostcardLibrary);
        CheckPostcardLayoutAreas(2);
        EXPECT_EQ(ProcedureLog(), c.log);
        EXPECT_EQ(TheCommandLibraryCache().UsesOf(kPostcardLibrary), 0);
        EXPECT_EQ(TheCommandLibraryCache().StateOf(kPostcardLibrary),
                  c.libraryUsed ? CommandLibraryCache::kReleasedLast : before);
    }
}

}  // namespace
}  // namespace klib::test
