#include <set>
#include <string>

#include "tests/control/automation/kelto/kelto_host_fixture.h"

namespace vlk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ControlEvents, ListHoldsNineStockAndFortyEightCustomEvents) {
    std::set<int32_t> dispids;
    int32_t stock = 0;
    for (const ControlEventInfo& event : ControlEvents()) {
        dispids.insert(event.dispid);
        if (event.stock) ++stock;
        EXPECT_EQ(FindControlEvent(event.dispid), &event);
        EXPECT_EQ(FindControlEvent(event.name), &event);
    }
    EXPECT_EQ(ControlEvents().size(), 57u);
    EXPECT_EQ(dispids.size(), 57u);
    EXPECT_EQ(stock, 9);
    EXPECT_EQ(*dispids.begin(), -608);
    EXPECT_EQ(*dispids.rbegin(), 48);
    EXPECT_EQ(FindControlEvent(49), nullptr);
    EXPECT_EQ(FindControlEvent(u"XVLMACRORECORD"), FindControlEvent(event_id::kMacroRecord));
}

TEST(ControlEvents, ParametersCarryTheirTypes) {
    struct Case {
        int32_t dispid;
        std::u16string_view name;
        size_t count;
        size_t index;
        EventParamType type;
        bool byRef;
    };
    const Case cases[] = {
        {event_id::kError, u"Error", 7, 6, EventParamType::kBool, true},
        {event_id::kMouseDown, u"MouseDown", 4, 2, EventParamType::kXPos, false},
        {event_id::kKeyDown, u"KeyDown", 2, 0, EventParamType::kShort, true},
        {event_id::kFunctionOut, u"xvlFunctionOut", 1, 0, EventParamType::kShort, false},
        {event_id::kKeyEvent, u"xvlKeyEvent", 2, 0, EventParamType::kLong, true},
        {event_id::kInputStyleChanged, u"xvlInputStyleChanged", 16, 15, EventParamType::kBool, false},
        {event_id::kDropFiles, u"xvlDropFiles", 4, 1, EventParamType::kObject, false},
        {event_id::kRequestAlbumContent, u"xvlRequestAlbumContent", 2, 1, EventParamType::kVariant, true},
        {event_id::kMacroRecord, u"xvlMacroRecord", 2, 1, EventParamType::kVariant, false},
        {event_id::kPostCardPrinted, u"xvlPostCardPrinted", 1, 0, EventParamType::kBool, true},
        {event_id::kDelegate, u"xvlDelegate", 4, 3, EventParamType::kVariant, false},
        {event_id::kCursorOnUnknownTag, u"xvlCursorOnUnknownTag", 1, 0, EventParamType::kString, false},
    };
    for (const Case& c : cases) {
        const ControlEventInfo* event = FindControlEvent(c.dispid);
        ASSERT_NE(event, nullptr) << c.dispid;
        EXPECT_EQ(event->name, c.name);
        ASSERT_EQ(event->params.size(), c.count) << c.dispid;
        EXPECT_EQ(event->params[c.index].type, c.type) << c.dispid;
        EXPECT_EQ(event->params[c.index].byRef, c.byRef) << c.dispid;
    }
    EXPECT_THAT(FindControlEvent(event_id::kClick)->params, IsEmpty());
}

using MacroRecordTest = KeltoHostTest;

// Fires every recording form once.
void RecordEveryForm(CVireonControl& control) {
    const CVireonControl::MacroArg typed[] = {{2, 7, {}}, {3, 70000, {}}, {8, 0, u"\u6587a"}, {1, 0, {}}};
    const CVireonControl::PlacedMacroArg placed[] = {{2, {3, 9, {}}}};
    kelto::CMacroValue variant;
    variant.SetLong(5);
    EXPECT_EQ(control.RecordMacroCall(100), control.IsMacroRecording() ? 1 : 0);
    (void)control.RecordMacroCall1(101, -1);
    control.FireMacroRecord(102, {1, 2});
    (void)control.FireMacroRecordTyped(103, typed);
    (void)control.FireMacroRecordPlaced(104, 3, placed);
    (void)control.FireMacroRecordVariant(105, variant);
    control.FireMacroString(106, 8, u"ab");
}

TEST_F(MacroRecordTest, NothingIsRecordedWhileRecordingIsOff) {
    RecordEveryForm(control_);
    EXPECT_THAT(host_.events, IsEmpty());
}

TEST_F(MacroRecordTest, EachFormRecordsItsFunctionAndValues) {
    Put(u"MacroRecording", 1);
    RecordEveryForm(control_);
    EXPECT_THAT(host_.events, ElementsAre("xvlMacroRecord(L100,A[])", "xvlMacroRecord(L101,A[L-1])",
                                          "xvlMacroRecord(L102,A[L1,L2])",
                                          "xvlMacroRecord(L103,A[S7,L70000,T<25991>a,E])",
                                          "xvlMacroRecord(L104,A[E,E,L9])", "xvlMacroRecord(L105,L5)",
                                          "xvlMacroRecord(L106,A[Tab])"));
}

TEST_F(MacroRecordTest, UnknownTypesAndOffsetsOutsideTheArrayRecordNothing) {
    control_.SetMacroRecording(true);
    const CVireonControl::MacroArg badType[] = {{3, 1, {}}, {5, 2, {}}};
    const CVireonControl::PlacedMacroArg outside[] = {{3, {3, 1, {}}}};
    const CVireonControl::PlacedMacroArg negative[] = {{-1, {3, 1, {}}}};
    EXPECT_EQ(control_.FireMacroRecordTyped(1, badType), 0);
    EXPECT_EQ(control_.FireMacroRecordPlaced(2, 3, outside), 0);
    EXPECT_EQ(control_.FireMacroRecordPlaced(3, 3, negative), 0);
    EXPECT_EQ(control_.FireMacroRecordPlaced(4, -1, {}), 0);
    EXPECT_THAT(host_.events, IsEmpty());
}

TEST_F(KeltoHostTest, EventsWithNamedFormsReachTheGenericFormInParameterOrder) {
    control_.FireGuidance(12);
    control_.FireWaitGuidance(1);
    control_.FireRangeStatusChanged(3, 4);
    control_.FireInputStyleChanged(0x11);
    control_.FirePresentStyleChanged(0x12);
    control_.FireDocumentButtonClicked(u"tag", 2, 4);
    control_.FireEventValues(event_id::kShortcutMenuRequired, {1, 20});  // a missing number is 0
    EXPECT_THAT(host_.events,
                ElementsAre("xvlGuidance(L12)", "xvlWaitGuidance(L1)", "xvlRangeStatusChanged(L3,L4)",
                            "xvlInputStyleChanged(B1,B0,B0,B0,B1,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0)",
                            "xvlPresentStyleChanged(B0,B1,B1)", "xvlDocumentButtonClicked(Ttag,L2,L4)",
                            "xvlShortcutMenuRequired(L1,L20,L0)"));
}

TEST_F(KeltoHostTest, ByReferenceAnswersComeBack) {
    EXPECT_FALSE(control_.FirePostCardPrinted());
    EXPECT_THAT(host_.events, ElementsAre("xvlPostCardPrinted(RB0)"));

    struct Continue : RecordingHost {
        void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
            if (event.dispid == event_id::kPostCardPrinted) values[0].GetValueRef()->SetBool(1);
        }
    } host;
    control_.SetEventSink(&host);
    EXPECT_TRUE(control_.FirePostCardPrinted());
}

}  // namespace
}  // namespace vlk::test
