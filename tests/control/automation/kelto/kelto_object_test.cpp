/*
 * Checks the object's members on a control without panes: dispids by name, stored properties, the
 * last error, neutral mode, help contexts, questions to the host and session records. Most calls
 * go by name through the fixture, and the outcome is read both from the returned text and from the
 * control itself. Members whose arguments are arrays or bytes are invoked by dispid with arguments
 * built in the test. The lifetime test makes its own control, because there the object has to
 * outlive it.
 */
#include <cstring>
#include <string>
#include <vector>

#include "common/runtime/macro_buffer.h"
#include "platform/base/exceptions.h"
#include "tests/control/automation/kelto/kelto_host_fixture.h"

namespace vlk::test {
namespace {

using kelto::invoke_flag::kMethod;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(KeltoHostTest, MembersAnswerTheirDispidsByName) {
    struct Case {
        const char16_t* name;
        int32_t dispid;
    };
    const Case cases[] = {
        {u"Panes", 1}, {u"Document", 2}, {u"WindowHandle", 3}, {u"AutoRedraw", 4}, {u"FunctionMode", 5},
        {u"DisplayFullScreen", 6}, {u"SystemFile", 7}, {u"KeyAssign", 8}, {u"HelpContextID", 9}, {u"Memo", 10},
        {u"NeutralMode", 11}, {u"LastError", 12}, {u"QuitType", 13}, {u"MacroRecording", 14},
        {u"EstablishSession", 15}, {u"Redraw", 16}, {u"DisposeKeyEvent", 17}, {u"InformFontChanged", 18},
        {u"SetInquireInstructionResult", 19}, {u"xvlStockPrinterInformation", 20}, {u"xvlGetIMEKanjiMode", 21},
        {u"xvlGetIMEWordMode", 22}, {u"xvlGetIMEDicMode", 23}, {u"xvlRomanKanjiOn", 24}, {u"xvlKanaKanjiOn", 25},
        {u"xvlEigoSujiOn", 26}, {u"xvlClickPallete", 27}, {u"xvlAIUEO", 28}, {u"xvlKigou", 29},
        {u"xvlIMEFunctionKey", 30}, {u"xvlIMEGetPrty", 31}, {u"xvlIMEMenu", 32}, {u"xvlSetSclDicname", 33},
        {u"xvlIsSclDicname", 34}, {u"xvlSetIME", 35}, {u"AboutBox", -552}, {u"BorderStyle", -504},
    };
    for (const Case& c : cases) {
        // On a failure the message shows the length of the name, which helps to find the row.
        EXPECT_EQ(object_->GetDispidOfName(c.name), c.dispid) << std::u16string(c.name).size();
    }
    EXPECT_EQ(object_->GetDispidOfName(u"NoSuchMember"), kelto::kDispidUnknown);
}

TEST_F(KeltoHostTest, LastErrorIsReadOnceThenZero) {
    control_.SetLastError(0x01010203);
    // 0x01010203 is 16843267 in decimal, and the member gives it as a long. The read itself clears
    // the value, so the second read gives L0.
    EXPECT_EQ(Get(u"LastError"), "L16843267");
    EXPECT_EQ(Get(u"LastError"), "L0");
}

TEST_F(KeltoHostTest, NeutralModeLeavesAndReturnsToTheFunctionMode) {
    ASSERT_EQ(control_.SetFunctionMode(1), 1);
    // The list is emptied after the mode is set, so the next check sees just what the switch to
    // neutral fires.
    host_.events.clear();
    Put(u"NeutralMode", 1);
    EXPECT_THAT(host_.events, ElementsAre("xvlFunctionOut(S1)"));
    EXPECT_EQ(Get(u"FunctionMode"), "S0");
    EXPECT_EQ(Get(u"NeutralMode"), "S1");

    host_.events.clear();
    Put(u"NeutralMode", 1);  // already neutral: the mode to return to stays
    Put(u"NeutralMode", 0);
    // One event for two puts: the repeated 1 fires nothing, and the 0 enters mode 1 again. Had the
    // repeated put stored the current mode 0 as the one to return to, mode 1 would be lost.
    EXPECT_THAT(host_.events, ElementsAre("xvlFunctionIn(S1)"));
    EXPECT_EQ(Get(u"FunctionMode"), "S1");
}

TEST_F(KeltoHostTest, AutomationErrorsCarryTheirCodeAndLastError) {
    struct Case {
        std::function<void()> raise;
        plat::HRESULT code;
        int32_t lastError;
    };
    // The starting 5 differs from both expected values, so a raise that leaves the last error
    // alone shows up in the first row.
    control_.SetLastError(5);
    const Case cases[] = {
        {[&] { control_.ThrowIllegalCall(0x01010077); }, static_cast<plat::HRESULT>(0x800A0005), 0x01010077},
        {[&] { control_.ThrowOutOfMemory(); }, static_cast<plat::HRESULT>(0x800A0007), 0},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            // Reached when the raise returns normally; without it a missing exception would go
            // unnoticed as long as the last error matched.
            ADD_FAILURE() << "nothing raised";
        } catch (const plat::COleException& error) {
            EXPECT_EQ(error.GetCode(), c.code);
        }
        EXPECT_EQ(control_.GetLastError(), c.lastError);
    }
}

TEST_F(KeltoHostTest, StoredPropertiesReadBack) {
    // The puts all pass a long, but the reads answer in the property's own type: L for QuitType, S
    // for BorderStyle and B for MacroRecording.
    Put(u"QuitType", 3);
    EXPECT_EQ(Get(u"QuitType"), "L3");
    Put(u"BorderStyle", 1);
    EXPECT_EQ(Get(u"BorderStyle"), "S1");
    Put(u"MacroRecording", 1);
    EXPECT_EQ(Get(u"MacroRecording"), "B1");
    EXPECT_TRUE(control_.IsMacroRecording());
    (void)Call(u"DisposeKeyEvent", kMethod);
    EXPECT_TRUE(control_.IsKeyDisposed());
}

TEST_F(KeltoHostTest, KeyAssignTwoHoldsStatusFlag51) {
    Put(u"KeyAssign", 2);
    EXPECT_EQ(Get(u"KeyAssign"), "S2");
    EXPECT_TRUE(control_.TestStatusFlag(51));
    // Going from 2 to 1 must also clear the flag, not merely leave it from the earlier put.
    Put(u"KeyAssign", 1);
    EXPECT_FALSE(control_.TestStatusFlag(51));
}

TEST_F(KeltoHostTest, HelpContextIdKeepsPairsAndReadsEmpty) {
    // Builds the array argument that a script would pass: long keys with long values, plus one key
    // that is touched but given no value.
    auto putArray = [&](std::initializer_list<std::pair<int32_t, int32_t>> entries, int32_t emptyKey) {
        kelto::CMacroArgs args(1);
        kelto::CMacroValue* array = args.GetItemAt(0);
        array->MakeArray();
        for (const auto& [key, value] : entries) {
            kelto::CMacroValue index;
            index.SetLong(key);
            kelto::CMacroValue element;
            element.SetLong(value);
            array->GetArray()->Store({&index, 1}, element);
        }
        (void)array->GetArray()->Slot(emptyKey);  // an empty entry gives no pair
        kelto::CMacroValue result;
        // 9 is the dispid of HelpContextID in the table above; the call goes by number, so no name
        // is passed.
        object_->InvokeByDispid(9, nullptr, kelto::invoke_flag::kPropertyPut, args, result);
    };
    putArray({{52, 7001}, {1, 7002}}, 15);
    EXPECT_EQ(control_.HelpContextOf(52), 7001);
    EXPECT_EQ(control_.HelpContextOf(1), 7002);
    // Key 15 had an entry without a value, and it reads 0 just like a key that has no help
    // context.
    EXPECT_EQ(control_.HelpContextOf(15), 0);
    EXPECT_EQ(Get(u"HelpContextID"), "E");

    putArray({}, 3);  // no pair: the old ones stay
    EXPECT_EQ(control_.HelpContextOf(52), 7001);
}

TEST_F(KeltoHostTest, TheHostAnswersAQuestionThroughTheObject) {
    // The answer comes in while the event is still being handled, which is how a script's event
    // handler would give it. FireInquireInstruction then returns that 6.
    host_.onInquiry = [&] { (void)Call(u"SetInquireInstructionResult", kMethod, {6}); };
    EXPECT_EQ(control_.FireInquireInstruction(0x01010005, 3), 6);
    // 0x01010005 is 16842757 in decimal; the 3 is the second argument, and the third value of the
    // event is 0.
    EXPECT_THAT(host_.events, ElementsAre("xvlInquireInstruction(L16842757,L3,L0)"));

    struct Case {
        int32_t answer;
        int32_t confirmed;
    };
    // Answers 4, 6, 20 and -1 count as consent, while 7 and 2 count as refusal. With 6 the result
    // is 1, with 7 it is 0.
    for (const Case c : {Case{4, 1}, Case{6, 1}, Case{20, 1}, Case{-1, 1}, Case{7, 0}, Case{2, 0}}) {
        host_.onInquiry = [&] { (void)Call(u"SetInquireInstructionResult", kMethod, {c.answer}); };
        EXPECT_EQ(control_.ConfirmInstruction(1, 2), c.confirmed) << c.answer;
    }

    // Clearing the handler also drops a lambda that refers to the loop's c, which no longer exists
    // here.
    host_.onInquiry = nullptr;  // a host that never answers: consent
    EXPECT_EQ(control_.FireInquireInstruction(1, 2), -1);
}

TEST_F(KeltoHostTest, AMessageDuringAQuestionWaitsInLastError) {
    host_.onInquiry = [&] {
        // The question being handled is already in events, so the size is 1 the first time. If the
        // inner message were asked as a second question, the size would be 2: the handler would
        // not start a third, and the count below would fail.
        if (host_.events.size() == 1) control_.ShowMessage(0x01010099);
    };
    control_.ShowMessage(0x01010001);
    EXPECT_EQ(host_.events.size(), 1u);
    EXPECT_EQ(control_.GetLastError(), 0x01010099);
    // The state of being in a question must end with the outer message, or later messages would be
    // held back as well.
    EXPECT_FALSE(control_.IsInInquiry());
}

TEST_F(KeltoHostTest, EstablishSessionTakesOnlyAWholeRecordOfTheAgreedValue) {
    // Passes the bytes as the one argument of dispid 15, EstablishSession; a null pointer stands
    // for an argument that is not bytes at all.
    auto establish = [&](const std::vector<uint8_t>* bytes) {
        kelto::CMacroArgs args(1);
        if (bytes != nullptr) {
            kelto::runtime::MacroByteBuffer* buffer = kelto::runtime::AllocBytes(static_cast<uint32_t>(bytes->size()));
            std::memcpy(buffer->Data(), bytes->data(), bytes->size());
            kelto::CMacroBytes holder;
            // The buffer is attached in owned mode, and the test does not release it itself.
            holder.Attach(buffer, 0, kelto::MacroStringMode::kOwned);
            args.GetItemAt(0)->SetBytes(holder);
        } else {
            args.GetItemAt(0)->SetLong(0x1234);  // a number is no record
        }
        kelto::CMacroValue result;
        object_->InvokeByDispid(15, nullptr, kMethod, args, result);
        return Describe(result);
    };
    const std::vector<uint8_t> shortRecord = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> foreignValue = {0xEF, 0xBE, 0xAD, 0xDE, 1, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(establish(nullptr), "L0");
    EXPECT_EQ(establish(&shortRecord), "L0");
    EXPECT_EQ(establish(&foreignValue), "L0");
    // Beyond the three L0 answers, a refused record must not leave a session behind in the
    // control.
    EXPECT_FALSE(control_.HasHostSession());
}

// The control lives in an inner block so that it is destroyed while the object is still held. The
// object must notice this rather than reach for the old address.
TEST(KeltoObjectLifetime, AnObjectKeptAfterItsControlAnswersNothing) {
    plat::ComPtr<kelto::CDispatchPart> object;
    {
        CVireonControl control;
        object = MakeKeltoAutomation(control);
        control.SetLastError(9);
        EXPECT_EQ(CallMember(*object, u"LastError", kelto::invoke_flag::kPropertyGet), "L9");
        // The read above cleared the value, so 9 is set again to leave the dying control with a
        // nonzero last error.
        control.SetLastError(9);
    }
    CVireonControl other;  // may take the same place
    other.SetLastError(4);
    EXPECT_EQ(CallMember(*object, u"LastError", kelto::invoke_flag::kPropertyGet), "E");
    EXPECT_EQ(CallMember(*object, u"FunctionMode", kelto::invoke_flag::kPropertyGet), "E");
    // A read through the old object that reached this control would have returned L4 and cleared
    // it, so the 4 still being here proves it was not touched.
    EXPECT_EQ(other.GetLastError(), 4);
}

TEST_F(KeltoHostTest, MembersWithoutTheirPartAnswerNothing) {
    for (const char16_t* name : {u"Panes", u"Document", u"AutoRedraw", u"DisplayFullScreen"}) {
        EXPECT_EQ(Get(name), "E");
    }
    for (const char16_t* name : {u"Redraw", u"InformFontChanged", u"xvlGetIMEKanjiMode", u"xvlIMEMenu",
                                 u"xvlIsSclDicname"}) {
        EXPECT_EQ(Call(name, kMethod), "E");
    }
    // Calls that find nothing to work on must not fire events to the host either.
    EXPECT_THAT(host_.events, IsEmpty());
}

}  // namespace
}  // namespace vlk::test
