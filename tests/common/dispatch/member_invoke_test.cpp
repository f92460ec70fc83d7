// The member call over a table: accessor choice by flags, argument counts, conversion of typed
// arguments, the default member, and errors that name the argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

class MemberInvokeTest : public ::testing::Test {
protected:
    // Relies on collection_ being declared before part_: its nullptr initializer runs first, and
    // the assignment made while part_ is initialized then stays.
    MemberInvokeTest() : part_(AdoptDispatch(collection_ = new CCollectionFixture)) {
        FixtureCallSpy() = [this](const char* member, CMacroArgs& args) {
            calls_.push_back(member);
            // calls_ grows over the whole test, while types_ describes only the latest call. The
            // types are read inside the handler, hence after conversion.
            types_.clear();
            for (uint32_t i = 0; i < args.GetCount(); ++i) types_.push_back(args.GetItem(i)->GetType());
        };
    }
    ~MemberInvokeTest() override {
        // The callback captures this fixture, so it must be gone before the fixture's members are
        // destroyed.
        FixtureCallSpy() = nullptr;
        ResetMacroError();
    }

    // Invokes with a frame filled from the specs; answers the error raised, kNone when none.
    MacroErrorCode Invoke(int32_t dispid, uint32_t flags, std::vector<CMacroArgSpec> specs) {
        // SetFromSpecs takes pointers, and these point into specs, which therefore must not change
        // size while they are in use.
        std::vector<const CMacroArgSpec*> pointers;
        for (const CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        CMacroArgs frame(static_cast<uint16_t>(specs.size()));
        frame.SetFromSpecs(pointers);
        // Cleared first, so that a failing call cannot leave the previous result behind for a
        // later check.
        result_.Clear();
        try {
            part_->InvokeByDispid(dispid, nullptr, flags, frame, result_);
        } catch (const CMacroException& error) {
            // Only the code is returned. The argument number stays readable through
            // CurrentMacroError until the error is reset.
            return error.GetError().code;
        }
        return MacroErrorCode::kNone;
    }

    std::u16string ResultText() {
        CMacroString text;
        result_.ToString(text);
        return std::u16string(text.View());
    }

    CCollectionFixture* collection_ = nullptr;
    plat::ComPtr<CDispatchPart> part_;
    CMacroValue result_;
    std::vector<std::string> calls_;
    std::vector<uint32_t> types_;
};

TEST_F(MemberInvokeTest, FlagsChooseTheAccessor) {
    // DISPID 3 is LABEL, which has both a getter and a put handler, so the flags alone decide
    // which one runs.
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyPut, {CMacroArgSpec().SetWide(u"spring")}), MacroErrorCode::kNone);
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyGet, {}), MacroErrorCode::kNone);
    EXPECT_EQ(ResultText(), u"spring");
    EXPECT_EQ(Invoke(3, invoke_flag::kMethodOrGet, {}), MacroErrorCode::kNone);
    // A put by reference ends in the same handler as an ordinary put.
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyPutRef, {CMacroArgSpec().SetWide(u"x")}), MacroErrorCode::kNone);
    EXPECT_EQ(calls_, (std::vector<std::string>{"LABEL=", "LABEL", "LABEL", "LABEL="}));
}

TEST_F(MemberInvokeTest, MissingMembersAndAccessorsAreErrors) {
    // The four calls fail for different reasons: COUNT has no put handler, -2 is an empty record
    // inside the table's range, -504 is a name without a record, and 99 lies beyond the last
    // record, 6.
    EXPECT_EQ(Invoke(1, invoke_flag::kPropertyPut, {CMacroArgSpec().SetLong(3)}), MacroErrorCode::kMemberNotFound);
    EXPECT_EQ(Invoke(-2, invoke_flag::kMethod, {}), MacroErrorCode::kMemberNotFound);
    EXPECT_EQ(Invoke(-504, invoke_flag::kPropertyGet, {}), MacroErrorCode::kMemberNotFound);
    EXPECT_EQ(Invoke(99, invoke_flag::kMethod, {}), MacroErrorCode::kMemberNotFound);
    // The spy was not called, so the errors arose before a handler was entered.
    EXPECT_TRUE(calls_.empty());
}

TEST_F(MemberInvokeTest, ArgumentCountsAreChecked) {
    EXPECT_EQ(Invoke(2, invoke_flag::kMethod, {}), MacroErrorCode::kArgumentNotOptional);
    // Argument numbers in errors count from 1. ADD needs its first argument, so a call with none
    // names 1; TOTAL needs two, so a call with one names 2.
    EXPECT_EQ(CurrentMacroError().argument, 1u);
    EXPECT_EQ(Invoke(5, invoke_flag::kMethod, {CMacroArgSpec().SetDouble(1)}), MacroErrorCode::kArgumentNotOptional);
    EXPECT_EQ(CurrentMacroError().argument, 2u);
    // ADD takes at most two arguments, and a third is an error rather than being dropped.
    EXPECT_EQ(Invoke(2, invoke_flag::kMethod, {CMacroArgSpec().SetWide(u"a"), CMacroArgSpec().SetLong(1),
                                               CMacroArgSpec().SetLong(2)}),
              MacroErrorCode::kWrongArgumentCount);
    // The optional index may be left out of a LABEL put, but the new value may not.
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyPut, {}), MacroErrorCode::kArgumentNotOptional);
    EXPECT_TRUE(calls_.empty());
    // The current argument position is back at 0 although calls have just failed.
    EXPECT_EQ(GetCurrentArgPosition().second, 0u);
}

TEST_F(MemberInvokeTest, TypedArgumentsAreConvertedAsTheSpecWordsSay) {
    // ADD(string, short?): a long becomes a string, a string of digits a short.
    EXPECT_EQ(Invoke(2, invoke_flag::kMethod, {CMacroArgSpec().SetLong(12), CMacroArgSpec().SetWide(u"3")}),
              MacroErrorCode::kNone);
    // The spy saw a string and a short where a long and a string were passed, so the handler
    // itself works on converted values.
    EXPECT_EQ(types_, (std::vector<uint32_t>{macro_type::kString, macro_type::kShort}));
    auto& added = static_cast<CKeyAssignFixture&>(*GetOuterObject(*collection_->items.back()));
    EXPECT_EQ(added.caption, u"12");
    EXPECT_EQ(added.mode, 3);

    // TOTAL(double, long, bool?, object*?): the unconverted object parameter stays as passed.
    EXPECT_EQ(Invoke(5, invoke_flag::kMethod,
                     {CMacroArgSpec().SetLong(2), CMacroArgSpec().SetDouble(3.0), CMacroArgSpec().SetLong(7),
                      CMacroArgSpec().SetLong(9)}),
              MacroErrorCode::kNone);
    EXPECT_EQ(types_, (std::vector<uint32_t>{macro_type::kDouble, macro_type::kLong, macro_type::kBool,
                                             macro_type::kLong}));
    // 2 arrives as a double and 3.0 as a long, and TOTAL adds just these two: 2 + 3 = 5.
    EXPECT_EQ(result_.ToDouble(), 5.0);
}

TEST_F(MemberInvokeTest, OmittedOptionalArgumentsStayEmpty) {
    EXPECT_EQ(Invoke(5, invoke_flag::kMethod,
                     {CMacroArgSpec().SetDouble(1), CMacroArgSpec().SetLong(1), CMacroArgSpec().SetMissing()}),
              MacroErrorCode::kNone);
    // The omitted bool reaches the handler as empty and is not turned into false, so a handler can
    // tell the two apart.
    EXPECT_EQ(types_.back(), macro_type::kEmpty);
}

TEST_F(MemberInvokeTest, PutValueIsTheLastArgumentWhateverIndexesWereGiven) {
    // LABEL put (long?, string): with the index left out the value is argument 0.
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyPut, {CMacroArgSpec().SetLong(42)}), MacroErrorCode::kNone);
    // The single argument 42 is matched to the string parameter, not to the optional long before
    // it, and so arrives as text.
    EXPECT_EQ(types_, (std::vector<uint32_t>{macro_type::kString}));
    EXPECT_EQ(Invoke(3, invoke_flag::kPropertyPut, {CMacroArgSpec().SetWide(u"7"), CMacroArgSpec().SetLong(8)}),
              MacroErrorCode::kNone);
    // With two arguments the first is the index, converted from "7" to a long, and the second is
    // the value, converted from 8 to "8".
    EXPECT_EQ(types_, (std::vector<uint32_t>{macro_type::kLong, macro_type::kString}));
    EXPECT_EQ(collection_->label, u"8");
}

TEST_F(MemberInvokeTest, ConversionErrorNamesTheArgumentAndRestoresThePosition) {
    const MacroArgPosition before = GetCurrentArgPosition();
    // 70000 does not fit a short, whose largest value is 32767, so the second argument fails after
    // the first was accepted.
    EXPECT_EQ(Invoke(2, invoke_flag::kMethod, {CMacroArgSpec().SetWide(u"a"), CMacroArgSpec().SetLong(70000)}),
              MacroErrorCode::kOverflow);
    EXPECT_EQ(CurrentMacroError().argument, 2u);
    // The position moves along while arguments are converted, so it has to be put back on the
    // error path too.
    EXPECT_EQ(GetCurrentArgPosition().first, before.first);
    EXPECT_EQ(GetCurrentArgPosition().second, before.second);
    // A failed conversion keeps ADD from running, so no half-filled item is added.
    EXPECT_TRUE(calls_.empty());
}

TEST_F(MemberInvokeTest, DispidZeroIsTheDefaultMember) {
    collection_->items.push_back(AdoptDispatch(new CKeyAssignFixture));
    EXPECT_EQ(Invoke(kDispidValue, invoke_flag::kMethodOrGet, {CMacroArgSpec().SetLong(0)}), MacroErrorCode::kNone);
    // ITEM stands alone here because the index 0 is a long. An empty index would have added a
    // CURRENT entry.
    EXPECT_EQ(calls_, (std::vector<std::string>{"ITEM"}));
    EXPECT_EQ(result_.GetObject(), static_cast<plat::IUnknown*>(collection_->items[0].Get()));

    auto keyAssign = AdoptDispatch(new CKeyAssignFixture);
    CMacroArgs none(0);
    // The key-assignment table starts at DISPID 1 and names no default member, so DISPID 0 raises.
    EXPECT_THROW(keyAssign->InvokeByDispid(kDispidValue, nullptr, invoke_flag::kMethod, none, result_), CMacroException);
}

TEST_F(MemberInvokeTest, PlainProcedureHandlersIgnoreTheObject) {
    // RESET is a free function with no object parameter, yet it is called through the same table
    // as the methods.
    EXPECT_EQ(Invoke(6, invoke_flag::kMethod, {}), MacroErrorCode::kNone);
    EXPECT_EQ(calls_, (std::vector<std::string>{"RESET"}));
    // The spy recorded the call and was then emptied by the handler, so later calls would go
    // unrecorded.
    EXPECT_FALSE(FixtureCallSpy());
}

}  // namespace
}  // namespace kelto::test
