// Member calls by name: property get, method call, put and put by reference, the default
// member, and the 8-bit name forms.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/frame/late_bound_call.h"
#include "tests/library/frame/late_bound_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::macro_type::kBool;
using kelto::macro_type::kLong;
using kelto::macro_type::kString;

// Owns one fixture object for each test. The raw pointer reads what the handlers recorded, while
// part_ is the reference that keeps the object alive and the interface the calls go through.
class LateBoundCallTest : public ::testing::Test {
protected:
    // object_ is assigned inside part_'s initializer, so it must stay declared before part_.
    // Declared after it, its own nullptr initializer would run later and wipe the pointer.
    LateBoundCallTest() : part_(kelto::AdoptDispatch(object_ = new CLateBoundFixture)) {}
    // The current error outlives the exception that reported it, so it is reset here and not
    // passed to the next test.
    ~LateBoundCallTest() override { kelto::ResetMacroError(); }

    // The top of the value stack: every call leaves it where it was.
    static uint32_t StackTop() { return kelto::ReserveValueStack(0); }

    // Copies the characters out before the local string that owns them is destroyed.
    static std::u16string Text(const CMacroValue& value) {
        kelto::CMacroString text;
        value.ToString(text);
        return std::u16string(text.View());
    }

    CLateBoundFixture* object_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> part_;
};

TEST_F(LateBoundCallTest, GetPropertyClearsTheResultOnlyWhenTheMemberExists) {
    object_->caption = u"ready";
    const kelto::CMacroString owned = kelto::CMacroString::ConstructFromWide(u"kept");
    CMacroValue result;
    result.SetString(owned);  // an owned copy
    // The address is kept because equal text would not prove that the value was left alone.
    const auto* buffer = result.GetStringBuffer();

    // A failed get leaves the result untouched: same tag, same buffer. Compare the method call on
    // an unknown name, which empties its result.
    EXPECT_FALSE(GetPropertyByName(*part_, u"NoSuchMember", result));
    EXPECT_EQ(result.GetTag(), 0x8080000Eu);
    EXPECT_EQ(result.GetStringBuffer(), buffer);

    EXPECT_TRUE(GetPropertyByName(*part_, u"Caption", result));
    EXPECT_EQ(Text(result), u"ready");
}

TEST_F(LateBoundCallTest, MethodArgumentsArriveTypedInOrder) {
    const uint32_t top = StackTop();
    // The null result pointer means the caller wants no return value. The two specs become
    // arguments 0 and 1 and must keep their types, not be widened to a common one.
    EXPECT_TRUE(CallMethodByName(*part_, u"ShowFunctionKey", nullptr, CMacroArgSpec().SetBool(0),
                                 CMacroArgSpec().SetLong(10)));
    EXPECT_EQ(object_->lastMember, "SHOWFUNCTIONKEY");
    EXPECT_EQ(object_->lastTypes, (std::vector<uint32_t>{kBool, kLong}));
    EXPECT_EQ(StackTop(), top);
}

TEST_F(LateBoundCallTest, MethodOfUnknownNameClearsAGivenResult) {
    CMacroValue result;
    // A value other than empty is needed first, or the check below would pass without the call
    // having cleared anything.
    result.SetLong(5);
    EXPECT_FALSE(CallMethodByName(*part_, u"Missing", &result));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
}

TEST_F(LateBoundCallTest, ErrorOfTheMemberPassesAndEverythingIsReleased) {
    const uint32_t top = StackTop();
    // The call throws, so it returns nothing to check.
    EXPECT_THROW(static_cast<void>(CallMethodByName(*part_, u"Fail", nullptr, CMacroArgSpec().SetWide(u"frame string"))),
                 kelto::CMacroException);
    // The error code stays readable after the exception has been caught, until the fixture's
    // destructor resets it.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kOverflow);
    EXPECT_EQ(StackTop(), top);
    // The scratch value must be empty as well, so nothing of the failed call stays behind in
    // shared storage.
    EXPECT_EQ(kelto::GetScratchValues(1)[0].GetType(), kelto::macro_type::kEmpty);
}

TEST_F(LateBoundCallTest, PutWithOneSpecSetsWithTwoTheFirstIsTheIndex) {
    // With a single spec there is no index: 42 is the value itself, and PutCaption turns it into
    // the text "42".
    EXPECT_TRUE(PutPropertyByName(*part_, u"CAPTION", CMacroArgSpec().SetLong(42)));
    EXPECT_EQ(object_->caption, u"42");
    // With two specs the index comes first and the value last, so PutCell sees 2 as item 0 and 7
    // as item 1 and stores cells[2] = 7.
    EXPECT_TRUE(PutPropertyByName(*part_, u"Cell", CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(7)));
    EXPECT_EQ(object_->cells[2], 7);
    CMacroValue result;
    EXPECT_TRUE(GetPropertyByName(*part_, u"cell", result, CMacroArgSpec().SetLong(2)));
    EXPECT_EQ(result.ToLong(), 7);
    EXPECT_FALSE(PutPropertyByName(*part_, u"Nope", CMacroArgSpec().SetLong(1)));
}

TEST_F(LateBoundCallTest, PutByReferenceAssignsAnObject) {
    // The raw pointer is for reading the reference count. otherPart takes over the reference that
    // new created, which is the first of the two counted at the end.
    auto* other = new CLateBoundFixture;
    auto otherPart = kelto::AdoptDispatch(other);
    EXPECT_TRUE(PutRefPropertyByName(*part_, u"Parent", CMacroArgSpec().SetObject(otherPart.Get())));
    EXPECT_EQ(object_->lastMember, "PARENT=");
    EXPECT_EQ(object_->parent.Get(), otherPart.Get());
    EXPECT_EQ(other->ReferenceCount(), 2u);  // the test's and the property's
}

TEST_F(LateBoundCallTest, DefaultMemberTakesTheFrame) {
    CMacroValue result;
    result.SetLong(1);
    // The long 1 set before is replaced by the member's text, so the old content of the result
    // does not matter here.
    CallDefaultMember(*part_, result, CMacroArgSpec().SetWide(u"{F1}"));
    EXPECT_EQ(Text(result), u"item {F1}");

    kelto::CMacroArgs frame(1);
    // SetFromSpecs receives pointers, so the specs need names: a temporary would be gone before
    // the frame is filled.
    const CMacroArgSpec index = CMacroArgSpec().SetLong(3);
    const CMacroArgSpec* specs[] = {&index};
    frame.SetFromSpecs(specs);
    result.Clear();  // the caller's result is passed on as it is
    CallDefaultMemberArgs(*part_, frame, result);
    EXPECT_EQ(Text(result), u"item 3");
}

TEST_F(LateBoundCallTest, AnsiNamesAreFoundInAnyCaseAndTrimNothing) {
    object_->caption = u"ansi";
    CMacroValue result;
    EXPECT_TRUE(GetPropertyByNameA(*part_, "caption", nullptr, result));
    EXPECT_EQ(Text(result), u"ansi");

    // One frame serves both calls below. The method call must therefore leave its two arguments in
    // place for the put that follows.
    kelto::CMacroArgs frame(2);
    const CMacroArgSpec flag = CMacroArgSpec().SetBool(1);
    const CMacroArgSpec count = CMacroArgSpec().SetLong(5);
    const CMacroArgSpec* specs[] = {&flag, &count};
    frame.SetFromSpecs(specs);
    EXPECT_TRUE(CallMethodByNameA(*part_, "ShowFunctionKey", &frame, nullptr));
    EXPECT_EQ(frame.GetCount(), 2);
    // The put reads the same frame as index and value: the Bool 1 gives index 1 and the long 5 is
    // stored, hence cells[1] == 5.
    EXPECT_TRUE(PutPropertyByNameA(*part_, "Cell", frame));
    EXPECT_EQ(object_->cells[1], 5);
    EXPECT_FALSE(PutRefPropertyByNameA(*part_, "Missing", frame));
}

TEST_F(LateBoundCallTest, AnsiCallsPopWhatTheCalleeLeftAboveTheFrame) {
    kelto::CMacroArgs frame(1);
    frame.GetItemAt(0)->SetLong(4);
    // The first slot past the single argument, and so the stack top while nothing lies above the
    // frame.
    const uint32_t end = frame.GetBase() + 1;
    EXPECT_TRUE(CallMethodByNameA(*part_, "LeaveOnStack", &frame, nullptr));
    EXPECT_EQ(object_->lastMember, "LEAVEONSTACK");
    // LeaveOnStack reserves two more slots, so without the clean-up the top would be end + 2. The
    // frame's own argument must survive it.
    EXPECT_EQ(StackTop(), end);
    EXPECT_EQ(frame.GetCount(), 1);
    EXPECT_EQ(frame.GetItem(0)->ToLong(), 4);
    CMacroValue result;
    // The property form has to clean up in the same way, again with the caller's frame still in
    // use.
    EXPECT_TRUE(GetPropertyByNameA(*part_, "LeaveOnStack", &frame, result));
    EXPECT_EQ(StackTop(), end);
}

TEST_F(LateBoundCallTest, AnsiNamesThatDoNotFitOrConvertAreNotFound) {
    // The longest name that is still found: 63 characters, a length asserted below so that an edit
    // of the literal cannot quietly move the boundary.
    const std::string exact = "long_name_of_sixty_three_characters_xxxxxxxxxxxxxxxxxxxxxxxxxxx";
    CMacroValue result;
    ASSERT_EQ(exact.size(), 63u);
    EXPECT_TRUE(GetPropertyByNameA(*part_, exact.c_str(), nullptr, result));
    // Cut down to 63 units this name would be the member above: it must not be found.
    EXPECT_FALSE(GetPropertyByNameA(*part_, (exact + "y").c_str(), nullptr, result));
    // A name far beyond the limit has to be refused like one that is a single character too long.
    EXPECT_FALSE(GetPropertyByNameA(*part_, std::string(100000, 'A').c_str(), nullptr, result));
    EXPECT_FALSE(GetPropertyByNameA(*part_, "CAPTION\x81", nullptr, result));  // a lead byte without trail
    EXPECT_FALSE(GetPropertyByNameA(*part_, nullptr, nullptr, result));
    // 63 is what GetLongName stored in the one successful call. The four failed lookups after it
    // must not have touched the result.
    EXPECT_EQ(result.ToLong(), 63);
}

}  // namespace
}  // namespace klib::test
