// The paragraph attribute commands of the extended style cursor over a laid-out body text: the
// reader of SetParaAttribute's arguments with its refusals, the format applier, the font and
// indent appliers, and the setting state of an entry over a span of paragraph groups.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/attr_value_packers.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

using R = CParaFormatRequest;

// The 24 arguments of SetParaAttribute by position; the others missing.
class SetParaArgs {
public:
    // Returns the builder so that calls chain; a position that no call sets stays missing in the
    // frame that Read makes.
    SetParaArgs& Long(uint32_t index, int32_t value) {
        specs_[index].SetLong(value);
        return *this;
    }
    SetParaArgs& Double(uint32_t index, double value) {
        specs_[index].SetDouble(value);
        return *this;
    }
    // Fills an array under the keys 0 to count - 1 with rising positions: a count of 33 from 10
    // gives 10 to 42.
    SetParaArgs& Tabs(uint32_t index, int32_t count, int32_t firstPosition) {
        auto array = std::make_unique<kelto::MacroArray>();
        for (int32_t i = 0; i < count; ++i) {
            kelto::CMacroValue key;
            key.SetLong(i);
            array->Slot(kelto::MacroArray::KeyOf(key)).SetLong(firstPosition + i);
        }
        // The argument is given a bare pointer, so arrays_ keeps the array alive for as long as
        // the builder. Moving the owning pointer does not change the array's address.
        specs_[index].SetArray(array.get());
        arrays_.push_back(std::move(array));
        return *this;
    }
    // Puts all 24 arguments, set or missing, into a call frame in order of position and lets the
    // cursor's static reader turn them into a request. No text or cursor is needed, so the
    // reader's rules can be tested alone; the area matters only to the line kinds tried below.
    CParaFormatRequest Read(const CParaAreaFlags& area = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(specs_.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& spec : specs_) pointers.push_back(&spec);
        frame.SetFromSpecs(pointers);
        CParaFormatRequest request;
        CStyleParaCursorEx::ReadSetParaArgs(frame, area, request);
        return request;
    }

private:
    std::array<kelto::CMacroArgSpec, 24> specs_{};
    std::vector<std::unique_ptr<kelto::MacroArray>> arrays_;
};

// Argument positions.
constexpr uint32_t kAlignment = 0;
// Absolute and relative forms of one setting have positions of their own, so a call can give both
// at once.
constexpr uint32_t kAbsHead = 2;
constexpr uint32_t kRelHead = 6;
constexpr uint32_t kRelEnd = 7;
constexpr uint32_t kSpacingType = 10;
constexpr uint32_t kRelSpacing = 12;
constexpr uint32_t kContentLine = 18;
constexpr uint32_t kChainedLine = 19;
constexpr uint32_t kCommentLine = 20;
constexpr uint32_t kLineLength = 21;
constexpr uint32_t kAbsTabs = 22;
constexpr uint32_t kRelTabs = 23;

TEST(SetParaArgsTest, TabsCountAtMostThirtyTwoAndASingleTabAtZeroIsNone) {
    const CParaFormatRequest many = SetParaArgs().Tabs(kRelTabs, 33, 10).Read();
    EXPECT_EQ(many.tabCount, 32);
    // The last tab kept is at index 31, at 10 + 31 = 41; the 33rd, at 42, is dropped.
    EXPECT_EQ(many.tabPositions[31], 41);
    EXPECT_EQ(many.tabUnit, 0);
    const CParaFormatRequest absolute = SetParaArgs().Tabs(kAbsTabs, 2, 1).Read();
    EXPECT_EQ(absolute.tabUnit, 1);
    EXPECT_EQ(absolute.tabPositions[1], 200) << "hundredths";
    const CParaFormatRequest none = SetParaArgs().Tabs(kRelTabs, 1, 0).Read();
    // The flag is set although the count is 0, which tells an explicit request for no tabs from a
    // missing argument.
    EXPECT_NE(none.mask & R::kFreeTabs, 0u);
    EXPECT_EQ(none.tabCount, 0);
}

TEST(SetParaArgsTest, AbsoluteIndentsWinAndValuesTakeTheirUnits) {
    const CParaFormatRequest r = SetParaArgs()
                                     .Double(kAbsHead, 1.5)
                                     .Long(kRelHead, 4)
                                     .Long(kRelEnd, 3)
                                     .Long(kSpacingType, 2)
                                     .Double(kLineLength, 20.5)
                                     .Read();
    // The relative end indent is dropped too, although no absolute end was given: the request has
    // one unit for all its indents, so the two forms cannot mix.
    EXPECT_EQ(r.mask & R::kIndentFlags, static_cast<uint32_t>(R::kIndentHead));
    EXPECT_EQ(r.indentUnit, 1);
    EXPECT_EQ(r.indentHead, 150);
    // The stored type is not the argument's number: 2 becomes 3.
    EXPECT_EQ(r.spacingType, 3);
    // The line length is kept in halves, so 20.5 becomes 41.
    EXPECT_EQ(r.lineLength, 41);
    // Both spacing forms are given here. The relative one replaces the plain type and is kept in
    // tenths, so 1.5 becomes 15.
    const CParaFormatRequest relative = SetParaArgs().Long(kSpacingType, 0).Double(kRelSpacing, 1.5).Read();
    EXPECT_EQ(relative.spacingType, 9) << "a later spacing form wins";
    EXPECT_EQ(relative.spacingValue, 15);
}

TEST(SetParaArgsTest, LineKindsTheAreaRefusesAreDroppedWithTheirMessageAndTheRestStays) {
    struct Case {
        CParaAreaFlags area;
        uint32_t kept;
        uint32_t message;
    };
    // The first area takes all three line kinds and the second only the comment line. The last two
    // take none, each with a message of its own.
    const Case cases[] = {
        {{0, 2}, R::kContentLine | R::kChainedLine | R::kCommentLine, 0},
        {{1, 2}, R::kCommentLine, para_message::kBodyOnlyLines},
        {{0, 9}, 0, para_message::kNoLinesInHeader},
        {{0, 4}, 0, para_message::kNoLinesInLayoutBox},
    };
    for (const Case& c : cases) {
        // The trace number has the layout kind in the tens and the text id in the ones, so a
        // failure names its case: kind 1 with text 2 shows as 12.
        SCOPED_TRACE(c.area.layoutKind * 10 + c.area.textId);
        const CParaFormatRequest r =
            SetParaArgs().Long(kAlignment, 2).Long(kContentLine, 1).Long(kChainedLine, 1).Long(kCommentLine, 1).Read(c.area);
        EXPECT_EQ(r.mask & (R::kContentLine | R::kChainedLine | R::kCommentLine), c.kept);
        // A refused line kind takes only its own flag out of the request; the alignment given with
        // it is still there to apply.
        EXPECT_NE(r.mask & R::kAlignment, 0u);
        EXPECT_EQ(r.pendingMessage, c.message);
    }
}

// Stands in for the host: it records the message code and button set of each inquiry and answers
// -1. An empty list therefore proves that a command told the host nothing.
class Inquiries : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t) override {
        asked.push_back({messageCode, buttonSet});
        return -1;
    }
    std::vector<std::pair<uint32_t, int32_t>> asked;
};

// Runs the commands on three paragraphs, numbered 0 to 2, each a group of its own, with a
// recording sink in place of the host. SetUp makes the cursor after the text is in and selects
// text 0, which the tests then work on.
class ParaAttrCommandsTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree");
        Control().SetEventSink(&inquiries_);
        cursor_ = std::make_unique<CStyleParaCursorEx>(State());
        ASSERT_EQ(cursor_->SelectText(0), 1);
    }
    // The sink is a member of the fixture, so the control must let go of it before the fixture is
    // destroyed.
    void TearDown() override { Control().SetEventSink(nullptr); }

    // Gives 0 when every group from first to last holds the same value, 1 when none holds the
    // entry and -1 when they are mixed. This overload would hide the base fixture's State()
    // without arguments, which SetUp calls, but for the using-declaration below.
    int32_t State(uint16_t key, int32_t first, int32_t last, std::vector<char16_t>* words = nullptr) {
        std::vector<char16_t> value;
        const int32_t state = cursor_->GetParaAttrState(key, first, last, value);
        if (words != nullptr) *words = value;
        return state;
    }
    // Stores an entry's raw words directly, past the appliers, so that a test can start from an
    // entry it knows in full. The seek picks the paragraph that SetParaAttrValue then writes to.
    void Write(uint16_t key, int32_t line, std::vector<char16_t> words) {
        ASSERT_GE(cursor_->SeekPara(line), 0);
        ASSERT_EQ(cursor_->SetParaAttrValue(key, static_cast<int32_t>(words.size()), words.data(), true), 1);
    }
    using EditEngineFixture::State;

    Inquiries inquiries_;
    std::unique_ptr<CStyleParaCursorEx> cursor_;
};

TEST_F(ParaAttrCommandsTest, TheStateIsSetOnlyWhenEveryGroupHoldsOneValue) {
    EXPECT_EQ(State(para_key::kAlignment, 0, 2), 1) << "no group has it";
    CParaFormatRequest first;
    first.mask = R::kAlignment;
    first.alignment = 2;
    EXPECT_EQ(cursor_->ApplyParaFormat(first, 0, 0), 0);
    EXPECT_EQ(State(para_key::kAlignment, 0, 2), -1) << "only the first has it";
    // The span leaves out paragraph 0, the only holder, so the answer goes back to 1, none, and
    // not -1, mixed.
    EXPECT_EQ(State(para_key::kAlignment, 1, 2), 1);
    CParaFormatRequest all = first;
    EXPECT_EQ(cursor_->ApplyParaFormat(all, 0, 2), 0);
    std::vector<char16_t> words;
    EXPECT_EQ(State(para_key::kAlignment, 0, 2, &words), 0);
    EXPECT_EQ(words, std::vector<char16_t>{2});
    CParaFormatRequest other = first;
    other.alignment = 1;
    // The return value is a line, not a success flag: a change at paragraph 2 gives 1, the line
    // before it, while the changes from paragraph 0 above give 0, as there is no line before the
    // first.
    EXPECT_EQ(cursor_->ApplyParaFormat(other, 2, 2), 1) << "the line before the first group";
    EXPECT_EQ(State(para_key::kAlignment, 0, 2), -1) << "a later group differs";
    EXPECT_TRUE(inquiries_.asked.empty());
}

TEST_F(ParaAttrCommandsTest, AppliedRequestsWriteTheirEntriesAndTellTheHostOfARefusal) {
    CParaFormatRequest request = SetParaArgs()
                                     .Long(kAlignment, 1)
                                     .Long(kRelHead, 4)
                                     .Long(kSpacingType, 1)
                                     .Tabs(kRelTabs, 33, 2)
                                     .Long(kContentLine, 1)
                                     .Read(CParaAreaFlags{0, 9});
    // The request carries a line kind that a header refuses together with four settings that it
    // takes, so one call shows both the writes and the refusal.
    static_cast<void>(cursor_->ApplyParaFormat(request, 1, 1));
    std::vector<char16_t> words;
    EXPECT_EQ(State(para_key::kFreeTabs, 1, 1, &words), 0);
    // The entry has two leading words and two words for each tab, 2 + 2 * 32 = 66 in all; the
    // second leading word is the tab count.
    EXPECT_EQ(words.size(), 2u + 2u * 32u) << "33 tabs are stored as 32";
    EXPECT_EQ(words[1], 32);
    EXPECT_EQ(State(para_key::kLineSpacing, 1, 1, &words), 0);
    EXPECT_EQ(words, (std::vector<char16_t>{4, 0, 4, 0})) << "one paragraph: the same pair twice";
    EXPECT_EQ(State(para_key::kIndent, 1, 1, &words), 0);
    // Starts at 9 so that the 0 expected below can only come from the unpacked entry.
    uint16_t unit = 9;
    int32_t head = 0, end = 0, first = 0, last = 0;
    UnpackUnitQuad(words.data(), unit, head, end, first, last);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(head, 4);
    EXPECT_EQ(State(para_key::kContentLine, 1, 1), 1) << "refused in a header's area";
    EXPECT_EQ(inquiries_.asked, (std::vector<std::pair<uint32_t, int32_t>>{{para_message::kNoLinesInHeader, 1}}));
    // Applying the request clears its message once the host has been told, so the caller's request
    // is changed by the call.
    EXPECT_EQ(request.pendingMessage, 0u);
}

TEST_F(ParaAttrCommandsTest, AStyleRequestRemovesTheGroupsOwnFormat) {
    CParaFormatRequest format = SetParaArgs().Long(kAlignment, 2).Tabs(kRelTabs, 2, 3).Read();
    static_cast<void>(cursor_->ApplyParaFormat(format, 0, 2));
    CParaFormatRequest style;
    // Only the style flag is set. The alignment and tabs that are gone below were therefore
    // removed by applying the style, not by anything the request says about them.
    style.mask = R::kStyle;
    style.styleId = 5;
    static_cast<void>(cursor_->ApplyParaFormat(style, 0, 2));
    std::vector<char16_t> words;
    EXPECT_EQ(State(para_key::kStyle, 0, 2, &words), 0);
    EXPECT_EQ(words, std::vector<char16_t>{5});
    EXPECT_EQ(State(para_key::kAlignment, 0, 2), 1);
    EXPECT_EQ(State(para_key::kFreeTabs, 0, 2), 1);
}

TEST_F(ParaAttrCommandsTest, TheFontApplierChangesOneFontAndKeepsTheOthersAndTheSwitches) {
    // The entry is five words: four fonts and then the switches. Each word gets a different value
    // so that a write to the wrong one shows.
    Write(para_key::kFonts, 0, {1, 2, 3, 4, 0x55});
    static_cast<void>(cursor_->SetParaFont(0, 9, 0, 1));
    std::vector<char16_t> words;
    ASSERT_EQ(State(para_key::kFonts, 0, 0, &words), 0);
    EXPECT_EQ(words, (std::vector<char16_t>{9, 2, 3, 4, 0x55}));
    ASSERT_EQ(State(para_key::kFonts, 1, 1, &words), 0);
    // With no entry to start from, the fonts not named are filled with 0xFFFF and the switches
    // with 0.
    EXPECT_EQ(words, (std::vector<char16_t>{9, 0xFFFF, 0xFFFF, 0xFFFF, 0})) << "a group without an entry";
    // The span is paragraph 0 alone; the 9 from the first call is still in its entry, which shows
    // that changes add up.
    static_cast<void>(cursor_->SetParaFont(3, 7, 0, 0));
    ASSERT_EQ(State(para_key::kFonts, 0, 0, &words), 0);
    EXPECT_EQ(words, (std::vector<char16_t>{9, 2, 3, 7, 0x55})) << "the numeric font reaches its word";
    // The font words are numbered 0 to 3, so 4 is refused with -1.
    EXPECT_EQ(cursor_->SetParaFont(4, 1, 0, 0), -1);
}

// A range of the body text over [first, end).
CRangeUnit BodyRange(int32_t first, int32_t end) {
    CTextPos anchor;
    // The character index and the item are set to the same position at both ends of the range.
    anchor.CharIndex = anchor.Item = first;
    CTextPos extent;
    extent.CharIndex = extent.Item = end;
    CRangeUnit range;
    range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
    return range;
}

TEST_F(ParaAttrCommandsTest, TheCodeDispatchersWriteReadAndRemoveTheEntriesOfTheCaretsAndARangesGroups) {
    // The entries stand in the text: a range of the three paragraphs is taken anew after each
    // write, as the range list keeps its ranges.
    const auto threeParagraphs = [&] {
        // The range runs from inside the first paragraph to one character into the last. It covers
        // neither of them fully, yet the commands act on all three groups. The seek finds where
        // the last paragraph starts now, after the entries written before it have moved it.
        EXPECT_GE(cursor_->SeekPara(2), 0);
        return BodyRange(1, cursor_->GetParaStart() + 1);
    };
    std::optional<CCharAttrValue> value;
    EXPECT_EQ(cursor_->SetParaAttrInRange(threeParagraphs(), 156, CCharAttrValue{0, 2}), 1);  // alignment
    // Setting, reading and removing one attribute are three codes in a row: 156, 157 and 158 for
    // the alignment, and 4, 5 and 6 for the size further down.
    EXPECT_EQ(cursor_->GetParaAttrInRange(threeParagraphs(), 157, value), 0);
    EXPECT_EQ(value, (CCharAttrValue{0, 2}));
    EXPECT_EQ(cursor_->SetParaAttrInRange(threeParagraphs(), 69, CCharAttrValue{0, 3}), 1);  // character border
    EXPECT_EQ(State(16, 0, 2), 0);
    EXPECT_EQ(cursor_->CancelParaAttrInRange(threeParagraphs(), 158), 1);
    EXPECT_EQ(State(para_key::kAlignment, 0, 2), 1);

    ASSERT_GE(cursor_->SeekPara(1), 0);
    // The position is taken from a fresh seek, since the writes above have moved the paragraph,
    // and lies one character inside paragraph 1.
    ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(cursor_->GetParaStart() + 1), 1);
    CEditCaret& caret = EditRoot().GetCaret();
    // State and value answer different questions: 1 says that the group has no entry, while the
    // value still gives the size in effect.
    EXPECT_EQ(cursor_->GetParaAttrAtCaret(caret, 5, value), 1) << "no size of its own";
    ASSERT_TRUE(value.has_value()) << "the size the paragraph shows";
    EXPECT_EQ(cursor_->SetParaAttrAtCaret(caret, 4, CCharAttrValue{0, 1050}), 1);
    EXPECT_EQ(cursor_->GetParaAttrAtCaret(caret, 5, value), 0);
    EXPECT_EQ(value, (CCharAttrValue{0, 1050}));
    EXPECT_EQ(State(para_key::kCharSize, 0, 0), 1) << "only the caret's group";
    // Over a range the size is read with code 28, where the caret read used 5. Only paragraph 1
    // has an entry, hence -1, and the value comes from the first group, which has none of its own.
    EXPECT_EQ(cursor_->GetParaAttrInRange(threeParagraphs(), 28, value), -1) << "one group of three has it";
    EXPECT_TRUE(value.has_value()) << "the first group's shown size";
    EXPECT_EQ(cursor_->CancelParaAttrAtCaret(caret, 6), 1);
    EXPECT_EQ(State(para_key::kCharSize, 0, 2), 1);
    // The setter answers 0, nothing changed, while the getter below answers -1, which elsewhere
    // means mixed; a caller cannot tell the two apart by the number.
    EXPECT_EQ(cursor_->SetParaAttrAtCaret(caret, 999, CCharAttrValue{}), 0) << "an unknown code";
    EXPECT_EQ(cursor_->GetParaAttrAtCaret(caret, 999, value), -1);
}

TEST_F(ParaAttrCommandsTest, RangeReadsGiveLineSpacingCommentLineAndTheSpacesInTheirForms) {
    const auto threeParagraphs = [&] {
        EXPECT_GE(cursor_->SeekPara(2), 0);
        return BodyRange(1, cursor_->GetParaStart() + 1);
    };
    CParaFormatRequest request;
    // One request fills four entries. The space before is absolute and the space after relative,
    // so the table below can ask for each in both forms.
    request.mask = R::kLineSpacing | R::kTopSpace | R::kBottomSpace | R::kCommentLine;
    request.spacingType = 8;
    request.spacingValue = 1000;
    request.topUnit = 1;
    request.topValue = 250;
    request.bottomUnit = 0;
    request.bottomValue = 2;
    request.commentLine = 1;
    ASSERT_GE(cursor_->ApplyParaFormat(request, 0, 2), 0);
    struct Case {
        int32_t code;
        int32_t state;
        // Empty where the read gives no value, as when the entry is held in the other unit: the
        // space before is absolute 250, so its relative code 145 gives state 1 and nothing else.
        std::optional<CCharAttrValue> value;
    };
    const Case cases[] = {
        // Line spacing, the type and value of the first pair: the last group keeps the second
        // pair it had, so the groups differ.
        {133, -1, CCharAttrValue{8, 1000}},
        {139, 0, CCharAttrValue{0, 1}},     // comment line
        {151, 0, CCharAttrValue{1, 250}},   // absolute space before
        {145, 1, std::nullopt},             // relative space before: set absolute
        {148, 0, CCharAttrValue{0, 2}},     // relative space after
        {154, 1, std::nullopt},             // absolute space after: set relative
        {163, -1, std::nullopt},            // free tabs: not one value
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a value left by one case cannot pass for the result of
        // the next.
        std::optional<CCharAttrValue> value;
        EXPECT_EQ(cursor_->GetParaAttrInRange(threeParagraphs(), c.code, value), c.state) << c.code;
        EXPECT_EQ(value, c.value) << c.code;
    }
    // A paragraph that differs makes the reads mixed; the first group's value is still given.
    CParaFormatRequest other;
    other.mask = R::kTopSpace;
    other.topUnit = 1;
    other.topValue = 500;
    // Only the last paragraph changes, to 500. The first still holds 250, which is the value the
    // mixed read must give.
    ASSERT_GE(cursor_->ApplyParaFormat(other, 2, 2), 0);
    std::optional<CCharAttrValue> value;
    EXPECT_EQ(cursor_->GetParaAttrInRange(threeParagraphs(), 151, value), -1);
    EXPECT_EQ(value, (CCharAttrValue{1, 250}));
}

TEST_F(ParaAttrCommandsTest, TheBulkCommandsApplyAndRemoveWithTheAreaRefusals) {
    ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(0), 1);
    CEditCaret& caret = EditRoot().GetCaret();
    std::array<kelto::CMacroArgSpec, 24> specs{};
    // Just two of the 24 arguments are given; the missing ones leave their settings as they are.
    specs[kAlignment].SetLong(1);
    specs[kContentLine].SetLong(1);
    kelto::CMacroArgs frame(static_cast<uint16_t>(specs.size()));
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
    frame.SetFromSpecs(pointers);
    EXPECT_EQ(cursor_->SetParaAttributesAtCaret(caret, frame), 1);
    EXPECT_EQ(State(para_key::kAlignment, 0, 0), 0);
    EXPECT_EQ(State(para_key::kContentLine, 0, 0), 0) << "the body takes content lines";

    // The removal takes a shorter frame of 12 switches with positions of its own: the content line
    // is 7 here but 18 when it is set.
    std::array<kelto::CMacroArgSpec, 12> cancel{};
    cancel[0].SetBool(1);  // Alignment
    cancel[7].SetBool(0);  // ContentLine: false keeps it
    kelto::CMacroArgs cancelFrame(static_cast<uint16_t>(cancel.size()));
    // The list still points at the 24 arguments of the first call and must be emptied, or the new
    // frame would be filled from those.
    pointers.clear();
    for (const kelto::CMacroArgSpec& spec : cancel) pointers.push_back(&spec);
    cancelFrame.SetFromSpecs(pointers);
    EXPECT_EQ(cursor_->CancelParaAttributesAtCaret(caret, cancelFrame), 1);
    EXPECT_EQ(State(para_key::kAlignment, 0, 0), 1);
    // Its switch was given as false, which counts the same as not asking for the removal.
    EXPECT_EQ(State(para_key::kContentLine, 0, 0), 0);
    EXPECT_TRUE(inquiries_.asked.empty());
}

TEST_F(ParaAttrCommandsTest, TheIndentApplierFillsEachGroupFromItsOwnEntry) {
    std::array<char16_t, 5> packed{};
    // Small indents, so that every paragraph stays one line.
    static_cast<void>(PackUnitQuad(packed.data(), 0, 1, 0, 2, 1));
    Write(para_key::kIndent, 0, {packed.begin(), packed.end()});
    static_cast<void>(PackUnitQuad(packed.data(), 0, 2, 1, 3, 0));
    Write(para_key::kIndent, 1, {packed.begin(), packed.end()});
    // A -1 keeps the group's own value, so only the end indent is set, to 1. Paragraph 0 goes from
    // 1, 0, 2, 1 to 1, 1, 2, 1. Paragraph 1 has that end already, and paragraph 2, which has no
    // entry, starts from zeros and becomes 0, 1, 0, 0.
    static_cast<void>(cursor_->SetParaIndent(CIndentRecord{0, -1, 1, -1, -1}, 0, 2));
    const auto indent = [&](int32_t line) {
        std::vector<char16_t> words;
        // The state must be 0, or there would be no packed words for the unpacking below to read.
        EXPECT_EQ(State(para_key::kIndent, line, line, &words), 0);
        uint16_t unit = 0;
        std::array<int32_t, 4> v{};
        UnpackUnitQuad(words.data(), unit, v[0], v[1], v[2], v[3]);
        return v;
    };
    EXPECT_EQ(indent(0), (std::array<int32_t, 4>{1, 1, 2, 1}));
    EXPECT_EQ(indent(1), (std::array<int32_t, 4>{2, 1, 3, 0})) << "already as given: left alone";
    EXPECT_EQ(indent(2), (std::array<int32_t, 4>{0, 1, 0, 0}));
}

}  // namespace
}  // namespace vlk
