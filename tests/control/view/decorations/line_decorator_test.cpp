// The line decorator over hand-made lines on a trace canvas: which decorations draw under the
// view's marks, the order of the drawing, the looks' codes and colours, text runs by look and
// the canvas's font cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "control/search/summary_interface.h"
#include "control/view/decorations/char_look.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/line_decorator.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/text_runs.h"
#include "control/view/panes/view_settings.h"
#include "platform/base/exceptions.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

using testing::TraceCanvas;

// The bit of the view's mark flags that lets the attributes' decorations draw. The fixture's tests
// set it in the settings, the look tests hand it over in CLookEnvironment.
constexpr uint32_t kAttributeMarks = 0x40;

// Colours that tell the decorations apart in the trace.
constexpr plat::gfx::Colour kReverseColour = 0x000011;
constexpr plat::gfx::Colour kLineColour = 0x000022;
constexpr plat::gfx::Colour kBackColour = 0x000033;
constexpr plat::gfx::Colour kSummaryColour = 0x000044;

// A trace line of drawn glyphs.
bool IsGlyphText(const std::string& line) { return line.rfind("text ", 0) == 0 && line.find(" glyphs=") != std::string::npos; }

// A canvas that counts the fonts selected for one run only (not from the cache) and keeps them.
class CountingCanvas : public TraceCanvas {
public:
    // Fonts taken through SelectFontByKey don't pass here, which is what lets a test tell a cached
    // font from one made for a run. The call is passed on so that the trace stays complete.
    int32_t SelectFont(const CRirTextObject& text, bool forced) override {
        ++madeFonts;
        made.push_back(text.font);
        return TraceCanvas::SelectFont(text, forced);
    }
    int madeFonts = 0;
    std::vector<plat::gfx::Font> made;
};

// A box of 1000 by 1000 with its top at y = 0 and its base line at 880, so text starts at y = 880
// and items whose x steps by 1000 follow each other without a gap. The attribute index points into
// the line's attributes; tests pass -1 for an item that has none.
CDecoItem TextItem(int32_t pos, int32_t x, char16_t code, int32_t attributeIndex = 0) {
    CDecoItem item;
    item.pos = pos;
    item.x = x;
    item.y = 0;
    item.width = 1000;
    item.height = 1000;
    item.baseline = 880;
    item.code = code;
    item.attributeIndex = attributeIndex;
    return item;
}

// No decorations at all; a test adds just the one it is about. The font kind separates fonts in
// the cache and text runs from each other, so different kinds give different fonts even with the
// same face.
CCharAttributes Plain(int16_t fontKind = 1) {
    CCharAttributes a;
    a.fontKind = fontKind;
    a.height = 1000;
    a.width = 1000;
    a.font.SetFaceName(u"IPAMincho");
    return a;
}

// Every decoration of the attribute table on one character, each in its own colour.
CCharAttributes Decorated() {
    CCharAttributes a = Plain();
    a.reverse = 1;
    // A reversed look draws its glyph in the background colour, so the character colour shows up
    // in the trace as the reverse behind the text.
    a.charColour = kReverseColour;
    a.underlineKind = 1;
    a.overlineKind = 1;
    a.strikeKind = 1;
    a.borderKind = 1;
    // Underline, overline, strike line and border share this one colour, so finding it shows that
    // at least one of them drew, not which.
    a.lineColour = kLineColour;
    a.densityKind = 300;
    a.backgroundColour = kBackColour;
    a.summaryLevel = 1;
    return a;
}

// The context holds plain pointers to the other members, which are declared before it. Tests that
// need a clean trace point the canvas at a local one, which has to live until the last drawing
// through the context.
class DecoratorTest : public ::testing::Test {
protected:
    DecoratorTest() {
        // Level 1 is the summary level that Decorated() carries; without a colour for it the
        // highlight couldn't be found in the trace.
        static_cast<void>(summary_.SetLevelColour(1, kSummaryColour));
        context_.canvas = &canvas_;
        context_.settings = &settings_;
        context_.line = &line_;
        context_.summary = &summary_;
        context_.defaultColour = 0;
        line_.hasAttributes = true;
    }
    // Changes the one bit and keeps the view's other flags. Current() gives a reference, so the
    // context sees the change at the next drawing through its settings pointer.
    void SetMarkFlag(uint32_t bit, bool on) {
        uint32_t& flags = settings_.Current().markFlags;
        flags = on ? (flags | bit) : (flags & ~bit);
    }
    // Both item flags are on, so chosen items and the others are drawn alike, and no out
    // rectangles are collected.
    void Draw() { CLineDecorator::DrawLine(context_, true, true, false, nullptr); }
    // Index of the first trace line that holds text, or -1.
    int FirstIndexOf(const std::string& text) const {
        const auto& lines = canvas_.Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    // Six hexadecimal digits in lower case, the form in which the trace writes colours: 0x000011
    // becomes 000011. The leading zeros matter, since a bare 11 would also match coordinates.
    static std::string Hex(plat::gfx::Colour colour) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%06x", colour);
        return buffer;
    }

    CountingCanvas canvas_;
    CViewSettings settings_;
    CSmIFace summary_;
    CDecoLine line_;
    CLineDrawContext context_;
};

TEST_F(DecoratorTest, WithoutAttributeMarksOnlyTheSummaryHighlightDraws) {
    line_.attributes = {Decorated()};
    line_.items = {TextItem(0, 0, u'A'), TextItem(1, 1000, u'B')};
    SetMarkFlag(kAttributeMarks, false);
    Draw();
    EXPECT_GE(FirstIndexOf(Hex(kSummaryColour)), 0);
    for (const plat::gfx::Colour colour : {kReverseColour, kLineColour, kBackColour}) {
        EXPECT_EQ(FirstIndexOf(Hex(colour)), -1) << Hex(colour);
    }
    // The text itself doesn't depend on the marks.
    EXPECT_GE(FirstIndexOf(" glyphs="), 0);

    // The same line with the marks shown draws them all.
    SetMarkFlag(kAttributeMarks, true);
    // A trace keeps the lines of earlier drawings, so the second pass needs a canvas of its own.
    CountingCanvas shown;
    context_.canvas = &shown;
    Draw();
    const auto& lines = shown.Lines();
    for (const plat::gfx::Colour colour : {kReverseColour, kLineColour, kBackColour, kSummaryColour}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(Hex(colour)) != std::string::npos; }))
            << Hex(colour);
    }
}

TEST_F(DecoratorTest, FlushDrawsBackgroundsThenTextThenLines) {
    line_.attributes = {Decorated()};
    line_.items = {TextItem(0, 0, u'A')};
    SetMarkFlag(kAttributeMarks, true);
    Draw();
    const int reverse = FirstIndexOf(Hex(kReverseColour));
    const int summary = FirstIndexOf(Hex(kSummaryColour));
    const int text = FirstIndexOf(" glyphs=");
    const int lines = FirstIndexOf(Hex(kLineColour));
    // FirstIndexOf gives -1 for a colour that isn't there, and -1 would pass as smaller than any
    // index. With the first index known to be 0 or more and each later one larger than the one
    // before, the chain also proves that all four were found.
    ASSERT_GE(reverse, 0);
    EXPECT_LT(reverse, summary);
    EXPECT_LT(summary, text);
    EXPECT_LT(text, lines);
}

TEST(CharLookTest, CodesBecomeMarksOfTheEditMarkFont) {
    struct Case {
        char16_t code;
        bool marked;
        bool secondForm;
        int expected;  // -1: drawn as a character of its font or not at all
    };
    // The same code can give several marks: 10 is 65 as it stands, 69 when marked and 73 in the
    // second form. Different codes can share one too, as 0x3000 and 32 do with 77.
    const Case cases[] = {
        {0x3000, false, false, 77}, {32, false, false, 77}, {9, false, false, 54},  {10, false, false, 65},
        {10, true, false, 69},      {11, false, false, 67}, {12, false, false, 66}, {13, false, false, 73},
        {16, false, false, 69},     {18, false, false, 68}, {10, false, true, 73},  {12, false, true, 74},
        {11, false, true, 75},      {18, false, true, 76},  {13, false, true, 73},  {u'A', false, false, -1},
        {3, false, false, -1},      {1, false, false, -1},
    };
    for (const Case& c : cases) {
        const auto mark = MarkCodeOf(c.code, c.marked, c.secondForm);
        EXPECT_EQ(mark ? static_cast<int>(*mark) : -1, c.expected) << static_cast<int>(c.code);
    }
    // Codes 3 and 1 both have no mark, yet they differ: 3 is still drawn as a character, 1 is not
    // drawn at all and gets no look below.
    EXPECT_TRUE(IsDrawnCode(3));
    EXPECT_TRUE(IsDrawnCode(u'漢'));
    EXPECT_FALSE(IsDrawnCode(1));

    // The tab's look takes over the mark's code and the edit mark font, although its attributes
    // name font kind 7; the letter further down keeps that kind.
    CDecoItem tab = TextItem(0, 0, 9);
    const auto look = BuildCharLook(tab, Plain(7), CLookEnvironment{});
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->IsEditMark());
    EXPECT_EQ(look->code, 54);
    // The ratio is the item's width over its height in thousandths: 1000 by 1000 gives 1000.
    EXPECT_EQ(look->markRatio, 1000);
    // The layout's widest item over a height of 1: the ratio stays within 32 bits.
    tab.width = 1 << 24;
    tab.height = 1;
    // 16,777,216 * 1000 is far beyond the 32-bit limit of 2,147,483,647, so the ratio has to stop
    // there instead of wrapping round.
    EXPECT_EQ(BuildCharLook(tab, Plain(7), CLookEnvironment{})->markRatio, INT32_MAX);
    EXPECT_EQ(look->font.description.FaceName(), EditMarkDescription().FaceName());
    CDecoItem letter = TextItem(0, 0, u'A');
    EXPECT_EQ(BuildCharLook(letter, Plain(7), CLookEnvironment{})->fontKind, 7);
    EXPECT_FALSE(BuildCharLook(TextItem(0, 0, 1), Plain(7), CLookEnvironment{}));
}

// One source carries a colour, a reverse, a turn and a summary level at once; the steps below
// change only the item or the environment, so each difference in the look comes from there.
TEST(CharLookTest, ColoursFollowTheMarksTheTypeAndTheSummary) {
    CCharAttributes source = Plain();
    source.charColour = 0x123456;
    source.reverse = 1;
    source.backgroundColour = 0x00FF00;
    source.turnAngle = 900;
    source.summaryLevel = 2;
    const CDecoItem item = TextItem(0, 0, u'A');

    // Without attribute marks the colour, the reverse and the turn go, unless the colour is kept.
    auto look = BuildCharLook(item, source, CLookEnvironment{});
    EXPECT_EQ(look->charColour, 0u);
    EXPECT_EQ(look->reverse, 0);
    EXPECT_EQ(look->font.turnAngle, 0);
    // No marks, but the character colour is to be kept.
    look = BuildCharLook(item, source, CLookEnvironment{0, true});
    EXPECT_EQ(look->charColour, 0x123456u);
    CDecoItem keeps = item;
    // This type keeps its turn even without the attribute marks.
    keeps.charType = deco_type::kKeepsUnderline;
    EXPECT_EQ(BuildCharLook(keeps, source, CLookEnvironment{})->font.turnAngle, 900);

    // With them a reversed look draws its text in the background colour.
    look = BuildCharLook(item, source, CLookEnvironment{kAttributeMarks});
    EXPECT_EQ(look->charColour, 0x123456u);
    // The look holds two colours: charColour stays that of the source, and only the font's text
    // colour changes places with the background.
    EXPECT_EQ(look->font.textColour, 0x00FF00u);

    struct Case {
        int16_t charType;
        uint32_t flags;
        uint32_t markFlags;
        plat::gfx::Colour expected;
    };
    // The first four types replace the source's 0x123456 by a colour of their own. The last two
    // rows show that an item's overflow flag isn't enough: the view must show the overflow mark as
    // well, or the source's colour stays.
    const Case cases[] = {
        {deco_type::kTagged, 0, kAttributeMarks, 0xC0C0C0},
        {deco_type::kTagItem, 0, kAttributeMarks, 0},
        {deco_type::kGreenA, 0, kAttributeMarks, 0x00FF00},
        {deco_type::kGreenB, 0, kAttributeMarks, 0x00FF00},
        {deco_type::kPlain, deco_flag::kOverflow, kAttributeMarks | look_mark::kOverflow, 0x0000FF},
        {deco_type::kPlain, deco_flag::kOverflow, kAttributeMarks, 0x123456},
    };
    for (const Case& c : cases) {
        CDecoItem typed = item;
        typed.charType = c.charType;
        typed.flags = c.flags;
        EXPECT_EQ(BuildCharLook(typed, source, CLookEnvironment{c.markFlags})->charColour, c.expected)
            << c.charType;
    }

    // Level 2 matches the source's summary level. Having a colour for the level changes nothing
    // until the status says that summary colours are shown.
    CSmIFace summary;
    static_cast<void>(summary.SetLevelColour(2, 0xABCDEF));
    const CLookEnvironment withSummary{kAttributeMarks, false, false, &summary};
    EXPECT_EQ(BuildCharLook(item, source, withSummary)->charColour, 0x123456u);
    // The environment points to the summary, so the new status counts in the next call without
    // building the environment again.
    summary.SetStatus(kSummaryColoursShown);
    // The characters take their level's character colour (black by default), not the pattern
    // colour painted behind them, which would hide them.
    EXPECT_EQ(BuildCharLook(item, source, withSummary)->charColour, 0u);
}

// A line's looks come from the item before only where nothing but the character and its box
// differ: every look equals the one built for the item alone.
TEST(CharLookTest, LineLooksEqualLooksBuiltAlone) {
    CCharAttributes plain = Plain(3);
    CCharAttributes other = Plain(4);
    other.charColour = 0x123456;
    other.font.italic = 1;
    const CLookEnvironment marks{kAttributeMarks};
    const CLookEnvironment kept{0, true};
    struct Case {
        CDecoItem item;
        const CCharAttributes* source;
        const CLookEnvironment* environment;
    };
    // Only the box, the placement and the character differ from the item before it, the case in
    // which a look may be carried over; the box's own values must still be taken anew.
    CDecoItem wide = TextItem(1, 1000, u'B');
    wide.width = 500;
    wide.height = 2000;
    wide.placement[0] = 1;
    wide.placement[1] = 1;
    CDecoItem overflow = TextItem(2, 2000, u'C');
    overflow.flags = deco_flag::kOverflow;
    CDecoItem tagged = TextItem(3, 3000, u'D');
    tagged.charType = deco_type::kTagged;
    // The order of the rows is part of the test: each item is built right after the one above it,
    // and a value wrongly carried over shows up in the next row. That is why a plain item follows
    // the overflow colour, the mark and the code that draws nothing.
    const Case cases[] = {
        {TextItem(0, 0, u'A'), &plain, &marks},
        {wide, &plain, &marks},                      // another box and placement
        {overflow, &plain, &marks},                  // the overflow colour
        {TextItem(3, 3000, u'D'), &plain, &marks},   // and back
        {tagged, &plain, &marks},                    // another type
        {TextItem(4, 4000, 0x3000), &plain, &marks}, // a mark between characters
        {TextItem(5, 5000, u'E'), &plain, &marks},
        {TextItem(6, 6000, u'F'), &other, &marks},   // another source
        {TextItem(7, 7000, u'G'), &other, &kept},    // another environment
        {TextItem(8, 8000, 10), &other, &kept},      // a break mark
        {TextItem(9, 9000, 1), &other, &kept},       // drawn as nothing
        {TextItem(10, 10000, u'H'), &other, &kept},
    };
    // One object serves all rows, since what it remembers from the item before is what is being
    // tested.
    CLineLooks looks;
    for (const Case& c : cases) {
        // The returned pointer is used only within its own round, before the next call to Build.
        const CCharLook* built = looks.Build(c.item, *c.source, *c.environment);
        const std::optional<CCharLook> alone = BuildCharLook(c.item, *c.source, *c.environment);
        // Stops here if only one of the two has a look, so that the comparison below never reads a
        // missing one.
        ASSERT_EQ(built != nullptr, alone.has_value()) << c.item.pos;
        if (built != nullptr) EXPECT_EQ(*built, *alone) << c.item.pos;
    }
}

TEST(TextRunsTest, RunsSplitByLookAndPosition) {
    CLineDrawContext context;
    CTextRunCollector runs(context);
    CCharLook first;
    first.fontKind = 1;
    first.font.alignment = 24;  // on the base line
    first.code = u'A';
    // Equal to the first look except for the font kind, so that alone must give it a run of its
    // own.
    CCharLook second = first;
    second.fontKind = 2;

    CDecoItem a = TextItem(0, 0, u'A');
    CDecoItem b = TextItem(1, 1000, u'B');
    CDecoItem c = TextItem(2, 2000, u'C');
    CDecoItem raised = TextItem(3, 3000, u'D');
    raised.baseline = 500;
    runs.Add(first, a);
    // Each look carries the code of the item it is added with. The code changes from call to call
    // and must not split a run, or A and C could never share one.
    first.code = u'B';
    second.code = u'B';
    runs.Add(second, b);
    first.code = u'C';
    runs.Add(first, c);  // the first look's run resumes
    first.code = u'D';
    runs.Add(first, raised);  // same look, other position: a run of its own
    CCharLook mark = first;
    mark.fontKind = kEditMarkFontKind;
    runs.Add(mark, TextItem(4, 4000, 77));  // marks are no text runs

    const std::vector<CTextRun> all = runs.Runs();
    // The runs are AC, B and D; the edit mark adds none. They are looked up by their codes below,
    // so the test doesn't depend on their order.
    ASSERT_EQ(all.size(), 3u);
    const auto find = [&](std::u16string codes) {
        return std::find_if(all.begin(), all.end(), [&](const CTextRun& r) { return r.codes == codes; });
    };
    const auto ac = find(u"AC");
    ASSERT_NE(ac, all.end());
    EXPECT_EQ(ac->start, (plat::gfx::Point{0, 880}));
    // Offsets count from the run's start and close with the end of the last character: A at 0, C
    // at 2000 and the end at 2000 + 1000 = 3000. The room from 1000 to 2000 belongs to B in the
    // other run.
    EXPECT_EQ(ac->offsets, (std::vector<int32_t>{0, 2000, 3000}));
    ASSERT_NE(find(u"B"), all.end());
    ASSERT_NE(find(u"D"), all.end());
    EXPECT_EQ(find(u"D")->start, (plat::gfx::Point{3000, 500}));
}

TEST_F(DecoratorTest, FiveFontsAreCachedASixthKeyIsMadeForEachRun) {
    // Six font kinds, one for each item, against room for five in the cache.
    for (int16_t kind = 1; kind <= 6; ++kind) line_.attributes.push_back(Plain(kind));
    for (int32_t i = 0; i < 6; ++i) line_.items.push_back(TextItem(i, i * 1000, static_cast<char16_t>(u'A' + i), i));
    Draw();
    // Kinds 1 to 5 come from the cache by their keys; only the sixth goes through SelectFont.
    EXPECT_EQ(canvas_.madeFonts, 1);
    Draw();
    EXPECT_EQ(canvas_.madeFonts, 2);  // still not cached on the next line
    int texts = 0;
    for (const std::string& l : canvas_.Lines()) texts += IsGlyphText(l) ? 1 : 0;
    // Six runs in each of two drawings: the sixth font's text is drawn like the others, only its
    // font isn't kept.
    EXPECT_EQ(texts, 12);
}

TEST_F(DecoratorTest, EntryFlagsChooseTheItemsAndFlushBetweenStretches) {
    line_.attributes = {Plain()};
    CDecoItem chosen = TextItem(0, 0, u'A');
    chosen.flags = deco_flag::kChosen;
    CDecoItem other = TextItem(1, 1000, u'B');
    CDecoItem chosenAgain = TextItem(2, 2000, u'C');
    chosenAgain.flags = deco_flag::kChosen;
    line_.items = {chosen, other, chosenAgain};

    // Takes the canvas as an argument, since each choice of flags below is drawn on a canvas of
    // its own.
    const auto texts = [&](const TraceCanvas& canvas) {
        std::vector<std::string> found;
        for (const std::string& l : canvas.Lines()) {
            if (IsGlyphText(l)) found.push_back(l);
        }
        return found;
    };
    // The first of the three flags lets the chosen items through, the second the others. Here A
    // and C pass and B is left out.
    CLineDecorator::DrawLine(context_, true, false, false, nullptr);
    // The two chosen items stand apart: the run is drawn before the second one is fed.
    EXPECT_EQ(texts(canvas_).size(), 2u);

    CountingCanvas second;
    context_.canvas = &second;
    // The opposite choice: only B is drawn, so there is one run with one glyph.
    CLineDecorator::DrawLine(context_, false, true, false, nullptr);
    ASSERT_EQ(texts(second).size(), 1u);
    EXPECT_NE(texts(second)[0].find("glyphs=1"), std::string::npos);

    CountingCanvas none;
    context_.canvas = &none;
    CLineDecorator::DrawLine(context_, false, false, false, nullptr);
    // With neither kind let through, nothing at all reaches the canvas, not even a setting.
    EXPECT_TRUE(none.Lines().empty());
}

// An unbroken underline is one line over A, B and C, so the number of lines in the underline's
// colour is the number of runs. Either kind of break at the middle item makes it two.
TEST_F(DecoratorTest, BreakPositionsAndRunBreakingItemsEndEveryRun) {
    CCharAttributes underlined = Plain();
    underlined.underlineKind = 1;
    underlined.lineColour = kLineColour;
    struct Case {
        const char* name;
        std::vector<int32_t> breaks;
        bool middleBreaks;
        int runs;
    };
    const Case cases[] = {
        {"one run", {}, false, 1},
        {"a break position", {1}, false, 2},
        {"a run-breaking item", {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Attributes, items and break positions are all set anew, because the fixture's line
        // outlives the round and would carry the last row's breaks along.
        line_.attributes = {underlined};
        line_.items = {TextItem(0, 0, u'A'), TextItem(1, 1000, u'B'), TextItem(2, 2000, u'C')};
        line_.items[1].breaksRuns = c.middleBreaks;
        line_.breakPositions = c.breaks;
        CountingCanvas canvas;
        context_.canvas = &canvas;
        Draw();
        int runs = 0;
        for (const std::string& l : canvas.Lines()) {
            runs += l.rfind("line ", 0) == 0 && l.find(Hex(kLineColour)) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(DecoratorTest, ShadowsDrawFirstAndTheViewColoursBecomeTheTextAttributes) {
    CCharAttributes shadowed = Plain();
    shadowed.shadow = 1;
    shadowed.shadowColour = 0x404040;
    line_.attributes = {shadowed};
    line_.items = {TextItem(0, 0, u'A')};
    settings_.Current().markFlags |= kAttributeMarks;
    // Puts a font under key 1, the kind that Plain() uses, before the drawing sets the view's
    // colours. It goes in by key and so isn't counted among the made fonts.
    static_cast<void>(canvas_.SelectFontByKey(1, CRirTextObject{}));  // made under other attributes
    Draw();
    // The shadow's font is made for the run, in the shadow colour, and drawn first, offset.
    ASSERT_EQ(canvas_.made.size(), 1u);
    EXPECT_EQ(canvas_.made[0].textColour, 0x404040u);
    std::vector<std::string> texts;
    for (const std::string& l : canvas_.Lines()) {
        if (IsGlyphText(l)) texts.push_back(l);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("colour=404040"), std::string::npos);
    // 1000 / 16 = 62.5 is cut to 62, so the shadow starts at x = 0 + 62 and y = 880 + 62 = 942.
    EXPECT_EQ(texts[0].rfind("text 62,942", 0), 0u) << texts[0];  // 1000 / 16 along and across
    // The text itself follows at the item's own place, over its shadow.
    EXPECT_EQ(texts[1].rfind("text 0,880", 0), 0u) << texts[1];
    // After the drawing the canvas holds the view's colours for the current target, not the
    // shadow's colour.
    const CRirTextAttributes expected{settings_.GetCharColor(kTargetCurrent),
                                      settings_.GetBackgroundColorForType(kTargetCurrent), 0};
    EXPECT_EQ(canvas_.GetTextAttributes(), expected);
}

TEST_F(DecoratorTest, ASpacingItemWidensTheUnderlineInsteadOfBreakingIt) {
    CCharAttributes underlined = Plain();
    underlined.underlineKind = 1;
    underlined.lineColour = kLineColour;
    settings_.Current().markFlags |= kAttributeMarks;
    for (const bool spacing : {true, false}) {
        SCOPED_TRACE(spacing ? "spacing item" : "plain filler");
        CDecoItem gap = TextItem(-1, 1000, 0, -1);
        // The gap has no width of its own; its room of 500 is all in the spacing, which is why B
        // starts at 1000 + 500 = 1500.
        gap.width = 0;
        gap.rightSpacing = 500;
        // The flag is the only difference between the two rounds: with it the gap stretches the
        // underline, without it the same item ends the run and B starts a second line.
        gap.flags = spacing ? deco_flag::kSpacing : 0;
        line_.attributes = {underlined};
        line_.items = {TextItem(0, 0, u'A'), gap, TextItem(1, 1500, u'B')};
        CountingCanvas canvas;
        context_.canvas = &canvas;
        Draw();
        std::vector<std::string> underlines;
        for (const std::string& l : canvas.Lines()) {
            if (l.rfind("line ", 0) == 0 && l.find(Hex(kLineColour)) != std::string::npos) underlines.push_back(l);
        }
        ASSERT_EQ(underlines.size(), spacing ? 1u : 2u);
        // One line from A to B, at the bottom grown by a sixteenth of the height.
        if (spacing) {
            // The line ends at B's right edge, 1500 + 1000 = 2500, and lies at 1000 + 62 = 1062,
            // the sixteenth being 62.5 cut to 62.
            EXPECT_EQ(underlines[0].rfind("line 0,1062 2500,1062", 0), 0u) << underlines[0];
        }
    }
}

TEST_F(DecoratorTest, SpacingWidensAClosedBorderOnlyRightAfterIt) {
    CCharAttributes boxed = Plain();
    boxed.borderKind = 1;
    boxed.lineColour = kLineColour;
    settings_.Current().markFlags |= kAttributeMarks;
    CDecoItem box = TextItem(0, 0, u'A', 0);
    box.borderSides = 0x1 | 0x10000;  // the border starts and ends on A
    CDecoItem gap = TextItem(-1, 0, 0, -1);
    gap.width = 0;
    gap.rightSpacing = 500;
    gap.flags = deco_flag::kSpacing;
    // Works on a copy, so the same gap can be placed at a different x in each row.
    const auto at = [](CDecoItem item, int32_t x) {
        item.x = x;
        return item;
    };
    struct Case {
        const char* name;
        std::vector<CDecoItem> items;
        int32_t right;  // the box's right edge (its side is drawn one unit outside it)
    };
    // In the first row the gap touches the border's end and moves its right edge from 1000 to 1000
    // + 500 = 1500. In the second, B stands between them without a border, so the box stays closed
    // at 1000 and the spacing after B doesn't reach back to it.
    const Case cases[] = {
        {"spacing right after the border", {box, at(gap, 1000), TextItem(1, 1500, u'B', 1)}, 1500},
        {"spacing after a character without border", {box, TextItem(1, 1000, u'B', 1), at(gap, 2000), TextItem(2, 2500, u'C', 1)}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line_.attributes = {boxed, Plain()};
        line_.items = c.items;
        CountingCanvas canvas;
        context_.canvas = &canvas;
        Draw();
        // If no border line is found this stays -1, and the comparison at the end fails.
        int32_t right = -1;
        for (const std::string& l : canvas.Lines()) {
            if (l.rfind("line ", 0) != 0 || l.find(Hex(kLineColour)) == std::string::npos) continue;
            int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_EQ(std::sscanf(l.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2), 4) << l;
            // Both ends are taken, so the result doesn't depend on the direction in which a side
            // was drawn.
            right = std::max({right, x1, x2});
        }
        // The side lies one unit outside the box, so the traced values are 1501 and 1001.
        EXPECT_EQ(right, c.right + 1);
    }
}

// A canvas that runs out of memory when a drawing mode is set, as the text runs are drawn.
class ModeFailingCanvas : public TraceCanvas {
public:
    int32_t PushMode(const CRirMode&, bool) override { throw plat::CMemoryException(); }
};

// The exception comes from the middle of the drawing, with text and an underline gathered for two
// items. DrawLine must let it through instead of returning as if the line were complete.
TEST_F(DecoratorTest, AFailureWhileDrawingTheLineReachesTheCaller) {
    settings_.Current().markFlags |= kAttributeMarks;
    CCharAttributes underlined = Plain();
    underlined.underlineKind = 1;
    line_.attributes = {underlined};
    line_.items = {TextItem(0, 0, u'A'), TextItem(1, 1000, u'B')};
    ModeFailingCanvas canvas;
    context_.canvas = &canvas;
    EXPECT_THROW(Draw(), plat::CMemoryException);
}

TEST_F(DecoratorTest, OutRectanglesTakeTheItemsOfKindSix) {
    CDecoItem out = TextItem(0, 500, 0);
    out.kind = deco_kind::kOutRect;
    line_.items = {out};
    std::vector<plat::gfx::Rect> rects;
    // The rectangles are collected only when a vector is handed over; the other tests pass null.
    CLineDecorator::DrawLine(context_, true, true, false, &rects);
    ASSERT_EQ(rects.size(), 1u);
    // The item's box as left, top, right and bottom: x runs from 500 to 500 + 1000, y from 0 to
    // 1000.
    EXPECT_EQ(rects[0], (plat::gfx::Rect{500, 0, 1500, 1000}));
}

}  // namespace
}  // namespace vlk
