// The macro folder forwards each call by name to the first function library that knows it, with
// copies of the arguments; a name neither knows runs the folder's own empty member.
#include <gtest/gtest.h>

#include "library/frame/document_object_call.h"
#include "library/frame/late_bound_call.h"
#include "library/macrofolder/macro_folder.h"
#include "tests/library/macrofolder/macro_folder_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The raw pointers give typed access to the call logs, while first_ and second_ hold the
// libraries, so first and second stay usable for the whole test.
class MacroFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = kelto::AdoptDispatch(first = new CFakeFirstLibrary);
        second_ = kelto::AdoptDispatch(second = new CFakeSecondLibrary);
        auto* made = new CKeltoMacroFolder;
        folder = kelto::AdoptDispatch(made);
        // The order of the arguments is the search order: first_ is asked before second_. The call
        // goes through made because folder is only the general dispatch type.
        made->BindLibraries(first_, second_);
    }

    CFakeFirstLibrary* first = nullptr;
    CFakeSecondLibrary* second = nullptr;
    plat::ComPtr<kelto::CDispatchPart> folder;

private:
    plat::ComPtr<kelto::CDispatchPart> first_;
    plat::ComPtr<kelto::CDispatchPart> second_;
};

TEST_F(MacroFolderTest, EachNameGoesToTheFirstLibraryThatKnowsIt) {
    struct Case {
        const char16_t* name;
        size_t firstCalls;
        size_t secondCalls;
        int32_t result;  // -1 for the empty value
    };
    // The counts are running totals over the loop, since the logs are not cleared between rows.
    // SEARCHSTRING brings the first library to 1 and stops there although the second knows it too;
    // Bold then adds one to the second only; UNDERLINE leaves both at 1.
    const Case kCases[] = {
        {u"SEARCHSTRING", 1, 0, 1},
        {u"Bold", 1, 1, 3},
        {u"UNDERLINE", 1, 1, -1},
    };
    for (const Case& entry : kCases) {
        CMacroValue argument;
        argument.SetLong(5);
        CMacroValue result;
        ASSERT_TRUE(CallMethodByName(*folder, entry.name, &result, CMacroArgSpec().SetValueRef(&argument)));
        EXPECT_EQ(first->calls.names.size(), entry.firstCalls) << (&entry - kCases);
        EXPECT_EQ(second->calls.names.size(), entry.secondCalls) << (&entry - kCases);
        if (entry.result < 0) {
            EXPECT_TRUE(kelto::IsEmptyValue(result)) << (&entry - kCases);
        } else {
            EXPECT_EQ(result.ToLong(), entry.result) << (&entry - kCases);
        }
        // Take sets its first argument to 999, so a 5 here shows that the reference was not handed
        // through to the library.
        EXPECT_EQ(argument.ToLong(), 5) << (&entry - kCases);
    }
    // The one call that reached the first library noted 5 because Take reads the argument before
    // overwriting it.
    EXPECT_EQ(first->calls.firstArguments, std::vector<int32_t>{5});
    EXPECT_TRUE(first->calls.inCallSeen);
    EXPECT_FALSE(IsInDocumentObjectCall());
}

TEST_F(MacroFolderTest, ACallByDispidAloneGoesUnderTheLastLookedUpName) {
    const char16_t* names[] = {u"BOLD"};
    int32_t dispid = 0;
    ASSERT_EQ(folder->GetIDsOfNames(names, std::span<int32_t>(&dispid, 1)), plat::S_OK);
    kelto::CMacroArgs args(0);
    CMacroValue result;
    // The id carries no name to the libraries, so the lookup just above must come first. With no
    // arguments, Take notes -1 and overwrites nothing.
    folder->InvokeByDispid(dispid, nullptr, 1, args, result);
    EXPECT_EQ(second->calls.names, std::vector<std::u16string>{u"BOLD"});
    EXPECT_EQ(result.ToLong(), 3);
}

}  // namespace
}  // namespace klib::test
