/*
 * Checks the table of control events and the path of a fired event to its host. The table tests
 * look entries up by dispid and by name and compare their parameters. The recording tests run the
 * macro recording calls with recording off and on and compare the text the host noted in `events`.
 * The path tests use NamedFormsHost, which notes the generic event and then lets
 * IControlEventSink::Event turn its values into a named method. A sink is set on the control
 * before anything is fired, and the values it gets can carry an answer back by reference.
 */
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
        // Comparing addresses also catches duplicates: a lookup gives one entry, so a second one
        // with the same dispid or name would fail here.
        EXPECT_EQ(FindControlEvent(event.dispid), &event);
        EXPECT_EQ(FindControlEvent(event.name), &event);
    }
    EXPECT_EQ(ControlEvents().size(), 57u);
    // The set drops repeats, so a size equal to the table's 57 (9 stock and 48 custom) shows that
    // no dispid occurs twice. It is also sorted, which makes its ends the smallest and the largest
    // dispid.
    EXPECT_EQ(dispids.size(), 57u);
    EXPECT_EQ(stock, 9);
    EXPECT_EQ(*dispids.begin(), -608);
    EXPECT_EQ(*dispids.rbegin(), 48);
    EXPECT_EQ(FindControlEvent(49), nullptr);
    // A name in capitals finds the same entry, so the lookup by name ignores case.
    EXPECT_EQ(FindControlEvent(u"XVLMACRORECORD"), FindControlEvent(event_id::kMacroRecord));
}

TEST(ControlEvents, ParametersCarryTheirTypes) {
    struct Case {
        int32_t dispid;
        std::u16string_view name;
        size_t count;
        // Zero-based position of the one parameter the row checks; the last of the 16 of
        // xvlInputStyleChanged is 15.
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
        // Fatal, because the next lines index `params`: a shorter list would be read past its end.
        // It also ends the test, so later rows are not checked.
        ASSERT_EQ(event->params.size(), c.count) << c.dispid;
        EXPECT_EQ(event->params[c.index].type, c.type) << c.dispid;
        EXPECT_EQ(event->params[c.index].byRef, c.byRef) << c.dispid;
    }
    EXPECT_THAT(FindControlEvent(event_id::kClick)->params, IsEmpty());
}

using MacroRecordTest = KeltoHostTest;

// Fires every recording form once.
void RecordEveryForm(CVireonControl& control) {
    // Each entry is a type, a number, a text and a double, and the type picks which of them is
    // recorded: {2, 7} gives S7, {8, 0, text} gives the text, {5, 0, {}, 2.5} gives D2.5, and type
    // 1 gives an empty element. 70000 does not fit in 16 bits, so it shows that type 3 is not cut
    // to a short.
    const CVireonControl::MacroArg typed[] = {{2, 7, {}}, {3, 70000, {}}, {8, 0, u"\u6587a"}, {1, 0, {}}, {5, 0, {}, 2.5}};
    // An offset and the value to put there. Offset 2 in an array of 3, as fired below, leaves the
    // first two elements empty: A[E,E,L9].
    const CVireonControl::PlacedMacroArg placed[] = {{2, {3, 9, {}}}};
    kelto::CMacroValue variant;
    variant.SetLong(5);
    // The result tells whether the call was recorded, so the expected value follows the recording
    // state and the helper serves both tests.
    EXPECT_EQ(control.RecordMacroCall(100), control.IsMacroRecording() ? 1 : 0);
    (void)control.RecordMacroCall1(101, -1);
    control.FireMacroRecord(102, {1, 2});
    (void)control.FireMacroRecordTyped(103, typed);
    (void)control.FireMacroRecordPlaced(104, 3, placed);
    (void)control.FireMacroRecordVariant(105, variant);
    control.FireMacroString(106, 8, u"ab");
}

TEST_F(MacroRecordTest, NothingIsRecordedWhileRecordingIsOff) {
    // The same calls give seven events in the next test, so the empty list here comes from the
    // recording state alone.
    RecordEveryForm(control_);
    EXPECT_THAT(host_.events, IsEmpty());
}

TEST_F(MacroRecordTest, EachFormRecordsItsFunctionAndValues) {
    Put(u"MacroRecording", 1);
    RecordEveryForm(control_);
    // The letter before a value is its type: L long, S short, D double, T text, E empty, and
    // A[...] an array. The character U+6587 is written as its decimal code, <25991>. The variant
    // of function 105 is passed on as it is, L5, without an array around it.
    EXPECT_THAT(host_.events, ElementsAre("xvlMacroRecord(L100,A[])", "xvlMacroRecord(L101,A[L-1])",
                                          "xvlMacroRecord(L102,A[L1,L2])",
                                          "xvlMacroRecord(L103,A[S7,L70000,T<25991>a,E,D2.5])",
                                          "xvlMacroRecord(L104,A[E,E,L9])", "xvlMacroRecord(L105,L5)",
                                          "xvlMacroRecord(L106,A[Tab])"));
}

TEST_F(MacroRecordTest, UnknownTypesAndOffsetsOutsideTheArrayRecordNothing) {
    // Recording is on, so an empty event list can only come from the refusals.
    control_.SetMacroRecording(true);
    // The first value is good and only the second has an unknown type; the whole call is refused,
    // with no partial record.
    const CVireonControl::MacroArg badType[] = {{3, 1, {}}, {6, 2, {}}};
    // With a count of 3 the valid offsets are 0 to 2, so 3 is the first one outside.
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
    // Each bit becomes one bool, the lowest first: 0x11 has bits 0 and 4 set, so the first and the
    // fifth of the sixteen parameters are true.
    control_.FireInputStyleChanged(0x11);
    // 0x12 comes out as false, true, true. The third flag is true although bit 2 (0x04) is clear,
    // so these three are not simply the three lowest bits.
    control_.FirePresentStyleChanged(0x12);
    control_.FireDocumentButtonClicked(u"tag", 2, 4);
    control_.FireEventValues(event_id::kShortcutMenuRequired, {1, 20});  // a missing number is 0
    EXPECT_THAT(host_.events,
                ElementsAre("xvlGuidance(L12)", "xvlWaitGuidance(L1)", "xvlRangeStatusChanged(L3,L4)",
                            "xvlInputStyleChanged(B1,B0,B0,B0,B1,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0)",
                            "xvlPresentStyleChanged(B0,B1,B1)", "xvlDocumentButtonClicked(Ttag,L2,L4)",
                            "xvlShortcutMenuRequired(L1,L20,L0)"));
}

// A host that records the generic form and, through the sink's own Event, the named forms.
class NamedFormsHost : public RecordingHost {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        RecordingHost::Event(event, values);
        // The base Event is what calls the named methods below; without this call `named` would
        // stay empty.
        IControlEventSink::Event(event, values);
    }
    void Guidance(int32_t code) override { Named("Guidance", {code}); }
    void WaitGuidance(int32_t mode) override { Named("WaitGuidance", {mode}); }
    void FunctionIn(int32_t mode) override { Named("FunctionIn", {mode}); }
    void FunctionOut(int32_t mode) override { Named("FunctionOut", {mode}); }
    void RangeStatusChanged(int32_t type, int32_t status) override { Named("RangeStatusChanged", {type, status}); }
    // The named form has five flags, where the generic event carries sixteen values.
    void InputStyleChanged(bool a, bool b, bool c, bool d, bool e) override { Named("InputStyleChanged", {a, b, c, d, e}); }
    void PresentStyleChanged(bool font, bool point, bool style) override {
        Named("PresentStyleChanged", {font, point, style});
    }
    void DocumentButtonClicked(std::u16string_view tag, int32_t tagType, int32_t shiftState) override {
        // Copies each UTF-16 unit into a char, which keeps the text only for ASCII such as the
        // tags used here.
        Named("DocumentButtonClicked " + std::string(tag.begin(), tag.end()), {tagType, shiftState});
    }
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        // The function number leads the list, so function 7 with 1 and -2 reads
        // MacroRecord(7,1,-2), and one without values reads MacroRecord(8).
        std::vector<int32_t> all{function};
        all.insert(all.end(), values.begin(), values.end());
        named.push_back("MacroRecord" + Numbers(all));
    }
    void MacroString(int32_t function, int32_t type, std::u16string_view text) override {
        Named("MacroString " + std::string(text.begin(), text.end()), {function, type});
    }

    // One text for each named call, in the order of arrival.
    std::vector<std::string> named;

private:
    static std::string Numbers(std::span<const int32_t> numbers) {
        std::string out = "(";
        for (size_t i = 0; i < numbers.size(); ++i) out += (i > 0 ? "," : "") + std::to_string(numbers[i]);
        return out + ")";
    }
    void Named(const std::string& name, std::initializer_list<int32_t> numbers) {
        named.push_back(name + Numbers({numbers.begin(), numbers.size()}));
    }
};

TEST(ControlEventPath, EachEventReachesTheHostOnceAndTheSinksOwnEventCallsItsNamedForm) {
    CVireonControl control;
    NamedFormsHost host;
    control.SetEventSink(&host);
    control.SetMacroRecording(true);
    control.FireGuidance(12);
    control.FireWaitGuidance(1);
    // The flag picks the event: true fires xvlFunctionIn, false xvlFunctionOut. The mode travels
    // as a short (S5) and reaches the named form as an int32_t.
    control.FireFunctionModeEvent(true, 5);
    control.FireFunctionModeEvent(false, 1);
    control.FireRangeStatusChanged(3, 4);
    control.FireInputStyleChanged(0x11);
    control.FirePresentStyleChanged(0x12);
    control.FireDocumentButtonClicked(u"tag", 2, 4);
    control.FireMacroRecord(7, {1, -2});
    (void)control.RecordMacroCall(8);
    // The generic event carries only the text, yet the named form reports type 8.
    control.FireMacroString(9, macro_arg_type::kString, u"ab");
    EXPECT_THAT(host.events,
                ElementsAre("xvlGuidance(L12)", "xvlWaitGuidance(L1)", "xvlFunctionIn(S5)", "xvlFunctionOut(S1)",
                            "xvlRangeStatusChanged(L3,L4)",
                            "xvlInputStyleChanged(B1,B0,B0,B0,B1,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0,B0)",
                            "xvlPresentStyleChanged(B0,B1,B1)", "xvlDocumentButtonClicked(Ttag,L2,L4)",
                            "xvlMacroRecord(L7,A[L1,L-2])", "xvlMacroRecord(L8,A[])", "xvlMacroRecord(L9,A[Tab])"));
    EXPECT_THAT(host.named,
                ElementsAre("Guidance(12)", "WaitGuidance(1)", "FunctionIn(5)", "FunctionOut(1)",
                            "RangeStatusChanged(3,4)", "InputStyleChanged(1,0,0,0,1)", "PresentStyleChanged(0,1,1)",
                            "DocumentButtonClicked tag(2,4)", "MacroRecord(7,1,-2)", "MacroRecord(8)",
                            "MacroString ab(9,8)"));

    // A host whose Event leaves out the sink's own hears the generic form only: the control
    // fires no named form of its own.
    struct GenericOnly : NamedFormsHost {
        void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
            // Names RecordingHost directly, to pass over the Event of NamedFormsHost and with it
            // the call to the sink's own.
            RecordingHost::Event(event, values);
        }
    } generic;
    control.SetEventSink(&generic);
    control.FireGuidance(12);
    control.FireFunctionModeEvent(true, 5);
    control.FireMacroString(9, macro_arg_type::kString, u"ab");
    EXPECT_THAT(generic.events, ElementsAre("xvlGuidance(L12)", "xvlFunctionIn(S5)", "xvlMacroRecord(L9,A[Tab])"));
    EXPECT_THAT(generic.named, IsEmpty());
    // The control is declared before both hosts and so outlives them; clearing the sink keeps it
    // from holding a pointer to a destroyed host.
    control.SetEventSink(nullptr);
}

// Sets `value` to a long 5 ('L'), a short 5 ('S') or the text "x" ('T').
void SetSample(kelto::CMacroValue& value, char kind) {
    if (kind == 'L') value.SetLong(5);
    if (kind == 'S') value.SetShort(5);
    if (kind == 'T') {
        kelto::CMacroString holder;
        holder.AppendChars(u"x", 1);
        value.SetString(holder);
    }
}

TEST(ControlEventPath, TheNamedFormsOfMacroRecordTakeOnlyTheArraysTheyDescribe) {
    struct Case {
        std::string elements;  // the array's elements from `firstIndex` on; "-": a long 5, no array
        int32_t firstIndex;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"LL", 0, {"MacroRecord(1,5,5)"}},
        {"", 0, {"MacroRecord(1)"}},
        {"T", 0, {"MacroString x(1,8)"}},
        {"S", 0, {}},   // a short: no named form describes it
        {"LT", 0, {}},  // mixed
        {"TT", 0, {}},  // more than one string
        {"L", 1, {}},   // the longs do not start at index 0
        {"-", 0, {}},
    };
    const ControlEventInfo& event = *FindControlEvent(event_id::kMacroRecord);
    for (const Case& c : cases) {
        kelto::CMacroValue values[2];
        // The function number, which leads each expected text.
        values[0].SetLong(1);
        if (c.elements == "-") {
            values[1].SetLong(5);
        } else {
            // Made even when there are no elements: an empty array still describes a call without
            // values, MacroRecord(1).
            values[1].MakeArray();
            int32_t index = c.firstIndex;
            for (const char kind : c.elements) {
                kelto::CMacroValue key;
                // Each element is stored under its own index, counting up from firstIndex, so "L"
                // from 1 leaves nothing at index 0.
                key.SetLong(index++);
                kelto::CMacroValue element;
                SetSample(element, kind);
                values[1].GetArray()->Store({&key, 1}, element);
            }
        }
        NamedFormsHost host;
        // Handed to the host without a control in between, so the result depends only on how the
        // sink reads the values.
        host.Event(event, values);
        EXPECT_EQ(host.named, c.named) << c.elements << " from " << c.firstIndex;
    }
}

TEST(ControlEventPath, ValuesOfOtherTypesOrCountsReachNoNamedForm) {
    NamedFormsHost host;
    kelto::CMacroValue guidance[1];
    SetSample(guidance[0], 'T');
    host.Event(*FindControlEvent(event_id::kGuidance), guidance);
    // Two values, where xvlFunctionIn carries one.
    kelto::CMacroValue tooMany[2];
    tooMany[0].SetLong(1);
    host.Event(*FindControlEvent(event_id::kFunctionIn), tooMany);
    kelto::CMacroValue button[3];
    button[0].SetLong(1);  // the tag is no text
    button[1].SetLong(2);
    button[2].SetLong(3);
    host.Event(*FindControlEvent(event_id::kDocumentButtonClicked), button);
    EXPECT_THAT(host.named, IsEmpty());
    // All three are still noted in the generic form; a mismatch holds back only the named call.
    EXPECT_EQ(host.events.size(), 3u);
}

TEST_F(KeltoHostTest, ByReferenceAnswersComeBack) {
    // With a host that leaves the value alone the answer stays false; the R in RB0 marks a value
    // passed by reference.
    EXPECT_FALSE(control_.FirePostCardPrinted());
    EXPECT_THAT(host_.events, ElementsAre("xvlPostCardPrinted(RB0)"));

    struct Continue : RecordingHost {
        void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
            // Writes through the reference, to the bool the control returns as its answer. The
            // dispid is checked first because other events may have no values, as Click does, or
            // pass them by value.
            if (event.dispid == event_id::kPostCardPrinted) values[0].GetValueRef()->SetBool(1);
        }
    } host;
    control_.SetEventSink(&host);
    EXPECT_TRUE(control_.FirePostCardPrinted());
}

}  // namespace
}  // namespace vlk::test
