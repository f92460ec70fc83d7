// The macro folder's forwarding: a call goes by name to the first library that knows it, with
// copies of its arguments and the in-call flag set around it; a name neither knows runs the
// folder's own empty member; a call without a name goes under the last looked-up name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/document_object_call.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/macrofolder/macro_folder.h"
#include "tests/library/macros/fake_function_library.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Two fake libraries and a folder bound to them in the order first, second, which is also the
// order of the forwarding checked below. The libraries are declared before folder_, so they exist
// when the constructor body binds them and are let go after it.
class MacroFolderTest : public ::testing::Test {
protected:
    MacroFolderTest() {
        auto* const made = new CKeltoMacroFolder;
        folder_ = kelto::AdoptDispatch(made);
        made->DispatchPart().BindLibraries(first_.Get(), second_.Get());
        // The log outlives a single test, so whatever an earlier one left in it has to go.
        LibraryLog() = {};
    }
    // A raised error stays current after it is caught, as the CANCELFONT test shows, so it is
    // reset here for the next test.
    ~MacroFolderTest() override { kelto::ResetMacroError(); }

    plat::ComPtr<kelto::CDispatchPart> first_ = kelto::AdoptDispatch(new CFirstFunctionLibrary);
    plat::ComPtr<kelto::CDispatchPart> second_ = kelto::AdoptDispatch(new CSecondFunctionLibrary);
    plat::ComPtr<kelto::CDispatchPart> folder_;
};

TEST_F(MacroFolderTest, ForwardsToTheFirstLibraryThatKnowsTheName) {
    // The calls are the expected log: "bold" arrives as BOLD, ZOOMFRAME falls through to the
    // second library, and CANCELMODE succeeds with no library call and an empty text.
    struct Case {
        const char16_t* name;
        std::vector<std::string> calls;
        std::u16string result;
    } cases[] = {
        {u"SEARCHSTRING", {"first SEARCHSTRING"}, u"first SEARCHSTRING"},
        {u"bold", {"first BOLD"}, u"first BOLD"},
        {u"ZOOMFRAME", {"second ZOOMFRAME"}, u"second ZOOMFRAME"},
        {u"CANCELMODE", {}, u""},
    };
    for (const Case& c : cases) {
        LibraryLog() = {};
        CMacroValue argument;
        argument.SetLong(5);
        CMacroValue result;
        // The argument goes in as a reference, so a library handed the original instead of a copy
        // could change the local 5.
        ASSERT_TRUE(CallMethodByName(*folder_, c.name, &result, CMacroArgSpec().SetValueRef(&argument)));
        EXPECT_EQ(LibraryLog().calls, c.calls);
        EXPECT_EQ(TextOf(result), c.result);
        // The library changed its copy only.
        EXPECT_EQ(argument.ToLong(), 5);
    }
    EXPECT_TRUE(LibraryLog().flagSetDuringCalls);
    EXPECT_FALSE(IsInDocumentObjectCall());
}

TEST_F(MacroFolderTest, ANameOutsideTheTableFailsAtLookup) {
    CMacroValue result;
    EXPECT_FALSE(CallMethodByName(*folder_, u"NOTINTHEFOLDER", &result));
    EXPECT_TRUE(LibraryLog().calls.empty());
}

TEST_F(MacroFolderTest, ACallWithoutANameTakesTheLastLookedUpName) {
    const char16_t* names[] = {u"ZOOMFRAME"};
    int32_t dispid = 0;
    ASSERT_EQ(folder_->GetIDsOfNames(names, std::span(&dispid, 1)), plat::S_OK);
    const char16_t* other[] = {u"BOLD"};
    int32_t boldDispid = 0;
    ASSERT_EQ(folder_->GetIDsOfNames(other, std::span(&boldDispid, 1)), plat::S_OK);
    kelto::CMacroArgs args(0);
    CMacroValue result;
    // ZOOMFRAME's dispid is passed with a null name, yet BOLD runs, because BOLD was looked up
    // last. A nameless call therefore depends on no other look-up coming in between.
    folder_->InvokeByDispid(dispid, nullptr, 1, args, result);
    EXPECT_EQ(LibraryLog().calls, (std::vector<std::string>{"first BOLD"}));
}

TEST_F(MacroFolderTest, AnErrorOfTheLibraryPassesAndClearsTheFlag) {
    CMacroValue result;
    EXPECT_THROW((void)CallMethodByName(*folder_, u"CANCELFONT", &result), kelto::CMacroException);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kInvalidCall);
    // The flag has to be cleared on the throwing path too, or later code would take itself to be
    // still inside a call.
    EXPECT_FALSE(IsInDocumentObjectCall());
}

}  // namespace
}  // namespace klib::test
