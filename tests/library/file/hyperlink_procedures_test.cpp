// The hyperlink procedures through the system library with the host's objects and no document
// window: the context-0 question asks no library, a missing hyperlink library or function reads
// as an empty history, and the entered addresses and the hyperlink address round-trip.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/hyperlink_places.h"
#include "library/file/hyperlink_procedures.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/modules/hyperlink_library.h"
#include "platform/modules/module_table.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The hyperlink state and library outlive a test, so they are reset both before and after it. The
// host's objects are a member, so they exist before the constructor body runs and until the
// destructor body has finished.
class HyperlinkProceduresTest : public ::testing::Test {
protected:
    HyperlinkProceduresTest() {
        ClearHyperlinkState();
        plat::ResetHyperlinkLibrary();
    }
    ~HyperlinkProceduresTest() override {
        ClearHyperlinkState();
        // The constructor does not clear the address, so it is cleared here for the test that
        // expects it to be empty until set.
        ClearHyperlinkAddress();
        plat::ResetHyperlinkLibrary();
        kelto::ResetMacroError();
    }

    // Tells whether a procedure reached for the library at all, which its answer alone would not
    // show.
    static uint32_t Loads() { return plat::TheModuleTable().LoadCount(plat::kHyperlinkLibraryName); }
    static bool Bool(const char16_t* procedure, int32_t context) {
        CMacroValue result;
        CallProcedure(procedure, &result, CMacroArgSpec().SetLong(context));
        return result.ToBool();
    }
    static uint32_t OutArrayCount(const char16_t* procedure) {
        CMacroValue out;
        CallProcedure(procedure, nullptr, CMacroArgSpec().SetValueRef(&out));
        EXPECT_EQ(out.GetType(), kelto::macro_type::kArray) << "a new array, also when empty";
        // 99 is a count no test expects, so an answer that is not an array also fails the caller's
        // comparison, without an array being read.
        return out.GetType() == kelto::macro_type::kArray ? out.GetArray()->Count() : 99;
    }

    const khost::HostObjects objects_;
};

TEST_F(HyperlinkProceduresTest, ContextZeroIsNeverCurrentAndAsksNoLibrary) {
    EXPECT_FALSE(Bool(u"DIZEZ_HLINKISCURRENT", 0));
    EXPECT_EQ(Loads(), 0u);
    // Context 5 is not current either, but finding that out takes the library, which is loaded
    // once. The answer for 0 came without it.
    EXPECT_FALSE(Bool(u"DIZEZ_HLINKISCURRENT", 5));
    EXPECT_EQ(Loads(), 1u);
    // A context that is not there is deleted already.
    EXPECT_TRUE(Bool(u"DIZEZ_HLINKDELETEBROWSECONTEXT", 5));
    // Nothing has been visited, so there is no history entry 1 to jump to.
    EXPECT_EQ(Bool(u"DIZEZ_HLINKJUMPFROMHISTORY", 1), false);
}

// A hyperlink library of that name without its functions.
class MissingHyperlinkLibraryTest : public HyperlinkProceduresTest {
protected:
    // The base constructor has already reset the library, so the module without functions is
    // registered after that and stays in place for the test. The result of removing the former one
    // is ignored, as it makes no difference whether there was one.
    MissingHyperlinkLibraryTest() {
        static_cast<void>(plat::TheModuleTable().Unregister(plat::kHyperlinkLibraryName));
        EXPECT_TRUE(plat::TheModuleTable().Register({plat::kHyperlinkLibraryName, {}}));
    }
    // Runs before the base destructor: the module made here is taken out first, which leaves the
    // name free when the library is reset there.
    ~MissingHyperlinkLibraryTest() override {
        ClearHyperlinkState();
        EXPECT_TRUE(plat::TheModuleTable().Unregister(plat::kHyperlinkLibraryName));
    }
};

TEST_F(MissingHyperlinkLibraryTest, EveryAnswerIsThatOfAnEmptyHistory) {
    EXPECT_EQ(OutArrayCount(u"DIZEZ_HLINKGETLIST_HISTORY"), 0u);
    EXPECT_EQ(OutArrayCount(u"DIZEZ_HLINKGETLIST_INPUTURL"), 0u);
    CMacroValue position;
    CallProcedure(u"DIZEZ_HLINKGETCURRENTPOS", &position, CMacroArgSpec().SetLong(3));
    // A missing position reads as -1, which cannot be mistaken for a context number such as the 3
    // asked for.
    EXPECT_EQ(position.ToLong(), -1);
    CMacroValue moved;
    CallProcedure(u"DIZEZ_HLINKFORWARD", &moved);
    EXPECT_FALSE(moved.ToBool());
    CallProcedure(u"DIZEZ_HLINKBACK", &moved);
    EXPECT_FALSE(moved.ToBool());
    EXPECT_FALSE(Bool(u"DIZEZ_HLINKISCURRENT", 3));
    CMacroValue registered;
    CallProcedure(u"DIZEZ_HLINKREGISTINPUTURL", &registered, CMacroArgSpec().SetWide(u"http://a.example/"));
    EXPECT_FALSE(registered.ToBool());
    CMacroValue completion;
    // The text is filled beforehand, so finding it empty after the call proves that the procedure
    // cleared it and did not just leave it alone.
    SetTextValue(completion, u"old");
    CMacroValue answer;
    CallProcedure(u"DIZEZ_HLINKASSISTINPUTURL", &answer, CMacroArgSpec().SetWide(u"http"),
                  CMacroArgSpec().SetValueRef(&completion));
    EXPECT_EQ(answer.ToLong(), 0);
    EXPECT_EQ(TextOf(completion), u"");
    // There is no answer to check; the call only has to return without the library's functions.
    CallProcedure(u"DIZEZ_HLINKCHECKGRAYOUT", nullptr);
}

TEST_F(HyperlinkProceduresTest, EnteredAddressesAreListedNewestFirstAndCompleted) {
    // The first address ends in a character outside ASCII, to show that such text comes back
    // unchanged from both the list and the completion.
    for (const char16_t* address : {u"http://a.example/一", u"http://b.example/"}) {
        CMacroValue registered;
        CallProcedure(u"DIZEZ_HLINKREGISTINPUTURL", &registered, CMacroArgSpec().SetWide(address));
        EXPECT_TRUE(registered.ToBool());
    }
    CMacroValue out;
    CallProcedure(u"DIZEZ_HLINKGETLIST_INPUTURL", nullptr, CMacroArgSpec().SetValueRef(&out));
    ASSERT_EQ(out.GetType(), kelto::macro_type::kArray);
    ASSERT_EQ(out.GetArray()->Count(), 2u);
    // The list counts from 1 and the address registered last comes first, so b.example is at 1 and
    // a.example at 2.
    EXPECT_EQ(TextOf(*out.GetArray()->Find(1)), u"http://b.example/");
    EXPECT_EQ(TextOf(*out.GetArray()->Find(2)), u"http://a.example/一");
    CMacroValue completion;
    CMacroValue answer;
    CallProcedure(u"DIZEZ_HLINKASSISTINPUTURL", &answer, CMacroArgSpec().SetWide(u"http://a"),
                  CMacroArgSpec().SetValueRef(&completion));
    EXPECT_EQ(answer.ToLong(), 1);
    EXPECT_EQ(TextOf(completion), u"http://a.example/一");
}

TEST_F(HyperlinkProceduresTest, TheHyperlinkAddressIsEmptyUntilSet) {
    CMacroValue address;
    CallProcedure(u"HYPERGETADDR", &address);
    // Before anything is set the answer is the empty value, not an array of two empty texts. Once
    // set, it is an array with the address at 1 and the place within it at 2.
    EXPECT_TRUE(kelto::IsEmptyValue(address));
    CallProcedure(u"HYPERSETADDR", nullptr, CMacroArgSpec().SetWide(u"a.qkd"), CMacroArgSpec().SetWide(u"#top"));
    CallProcedure(u"HYPERGETADDR", &address);
    ASSERT_EQ(address.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(TextOf(*address.GetArray()->Find(1)), u"a.qkd");
    EXPECT_EQ(TextOf(*address.GetArray()->Find(2)), u"#top");
}

}  // namespace
}  // namespace klib::test
