/*
 * Checks how a CTextScanWindow walks a text store in blocks, forwards and backwards, and which
 * text, spans and item names it reports. The helpers build the raw units of items by hand, and the
 * fixture puts them into a new store, so a test can work out positions from the lengths of the
 * strings it joined. A walk is set up once with Setup or SetupBackward, then stepped until
 * kNothingLeft; the window's start, end, text and names are read between two steps. Start and end
 * are both inclusive. One extraction over the whole store serves as the reference for text
 * gathered window by window.
 */
#include "control/find/text_scan_window.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::TestDocument;

// Units given one by one (a literal would end at its first 0 unit).
std::u16string U(std::initializer_list<char16_t> units) { return std::u16string(units); }

// Units of in-text items as the text store frames them.
std::u16string FieldItem(uint16_t kind, uint32_t attributes, std::u16string_view data = {}) {
    // The length covers the whole item: 8 units before the data and 4 after it, so one unit of
    // data gives 13. Only the low unit of the length is filled in and the high one stays 0, so the
    // data must keep the sum below 65536.
    const auto length = static_cast<char16_t>(12 + data.size());
    // The attributes are stored low half first: 0x2000205 becomes the units 0x0205 and 0x0200.
    std::u16string item = {0x1C, 0, length, 0, static_cast<char16_t>(kind), 0,
                           static_cast<char16_t>(attributes & 0xFFFF), static_cast<char16_t>(attributes >> 16)};
    item.append(data);
    // Length and item class stand again before the closing 0x1F, so the item can be measured from
    // its last unit as well as from its first.
    item += {length, 0, 0, 0x1F};
    return item;
}

std::u16string Param(uint16_t key, uint16_t value, std::u16string_view text) {
    // The 7 is the length of this opening mark alone. The length of the text is written nowhere,
    // so a parameter's end can only be found by its end mark.
    std::u16string param = {0x1C, 1, 7, 0, static_cast<char16_t>(key), static_cast<char16_t>(value), 0x1D};
    param.append(text);
    // The end mark carries its own length, 5. A parameter with one unit of text therefore takes 7
    // + 1 + 5 = 13 units.
    param += {0x1E, 5, 0, 1, 0x1F};
    return param;
}

// Four units stand on each side of the body, so a four-unit body makes a 12-unit item. The tests
// rely on the first body unit being at the item's start + 4.
std::u16string Framed(uint16_t type, std::u16string_view body) {
    const auto length = static_cast<char16_t>(8 + body.size());
    std::u16string item = {0x1C, static_cast<char16_t>(type), length, 0};
    item.append(body);
    item += {length, 0, static_cast<char16_t>(type), 0x1F};
    return item;
}

std::u16string Ruby(std::u16string_view base, std::u16string_view reading) {
    // The base has parameter value 1 and the reading 0x80; plain text takes in the first and skips
    // the second. A two-unit base with a three-unit reading makes 12 + 14 + 15 = 41 units.
    return FieldItem(5, 0x2000205) + Param(0, 1, base) + Param(1, 0x80, reading);
}

class TextScanWindowTest : public ::testing::Test {
protected:
    CTextStore& Text(const std::u16string& units) {
        CTextStore& store = document.NewStore();
        // A short insert would shift the positions worked out by hand, so the count is checked
        // here. The store then holds one unit more than the text, which is why the tests put the
        // last text position at GetCount() - 2.
        EXPECT_EQ(store.InsertChars(0, static_cast<int32_t>(units.size()), units.data()),
                  static_cast<int32_t>(units.size()));
        return store;
    }
    std::u16string Extract(CTextStore& store) {
        CTextScanWindow window(store, &document.Model());
        std::vector<char16_t> units;
        std::vector<int32_t> positions;
        // The range takes in the store's own closing unit too; it adds nothing to the plain text.
        window.ExtractPlainText(0, store.GetCount(), units, positions);
        EXPECT_EQ(units.size(), positions.size());
        return {units.begin(), units.end()};
    }

    TestDocument document;
};

TEST_F(TextScanWindowTest, PlainTextKeepsShownTextAndLeavesItemsOut) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string plain;
    };
    // Literals are split after each hex escape because the escape takes in every hex digit that
    // follows: "\x02b" would be the single unit 0x2B, not 2 and then b.
    const Case cases[] = {
        {"control units", u"a\x02" u"b\x04" u"c\x06" u"d\x0E" u"e", u"abcde"},
        {"breaks", u"a\x0B" u"b\x0C" u"c\x0D" u"d\x10" u"e\x12" u"f\x0A" u"g", u"a\nb\nc\nd\ne\nf\ng"},
        {"a ruby shows its base, not its reading", u"x" + Ruby(u"漢字", u"かんじ") + u"y", u"x漢字y"},
        {"a hidden parameter", u"x" + FieldItem(12, 0x586, u"\x01") + Param(0, 0, u" ") + u"y", u"xy"},
        {"nested fields", FieldItem(17, 0x3A7) + Param(0, 1, u"a" + Ruby(u"b", u"c") + u"d") + Param(1, 0, u"r"),
         u"abd"},
        {"an attribute block and a paragraph item", Framed(16, U({36, 1, 1, 0xFFFF, 0})) + u"p" +
                                                        Framed(32, U({0, 2, 0, 0})) + u"\n",
         u"p\n"},
        {"a loose end-of-text unit", u"a\xFFFF" u"b", u"ab"},
    };
    for (const Case& c : cases) {
        CTextStore& store = Text(c.text);
        EXPECT_EQ(Extract(store), c.plain) << c.what;
    }
}

// Item lengths that cannot be right: each frame unit counts as one loose unit, so the walk goes
// on to the text's end, and no window is empty of progress.
TEST_F(TextScanWindowTest, DamagedItemsAreWalkedUnitByUnit) {
    // The first length reads, low unit first, as 0x7FFFFFFF. The last text has a sound field item
    // and a complete opening mark, so only the search for the end mark can show the damage.
    const std::u16string cases[] = {
        U({'a', 0x1C, 0, 0xFFFF, 0x7FFF, 'b'}),                        // a field item reaching far past the text
        U({'a', 0x1C, 1, 7, 'b'}),                                     // a parameter cut by the text's end
        U({'a', 0x1C, 16, 3, 0, 'b'}),                                 // an attribute block shorter than its frame
        u"a" + FieldItem(5, 0x2000205) + U({0x1C, 1, 7, 0, 0, 1, 0x1D, 'b', 'c'}),  // no end mark
    };
    for (const std::u16string& text : cases) {
        CTextStore& store = Text(text);
        const std::u16string plain = Extract(store);
        EXPECT_EQ(plain.front(), u'a');
        EXPECT_EQ(plain.back(), text.back());
        CTextScanWindow window(store, nullptr);
        // Blocks of two units are shorter than any frame, so each damaged item is met across
        // several blocks.
        window.Setup(0, -1, 2);
        int32_t windows = 0;
        // Starting at -1 lets a first window that ends at position 0 count as progress.
        int32_t last = -1;
        for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
            EXPECT_GT(window.WindowEnd(), last);
            last = window.WindowEnd();
            std::vector<CTextScanWindow::ItemName> names;
            // The names are not compared; the call is here because collecting them has to get
            // through damaged frames as well.
            window.CollectItemNames(names);
            // The cap turns a walk that stops advancing into a failure instead of an endless loop;
            // these short texts need far fewer windows.
            ASSERT_LT(++windows, 100);
        }
        EXPECT_EQ(last, store.GetCount() - 2);
    }
}

struct Window {
    int16_t code;
    int32_t start;
    int32_t end;
    // Lets gtest compare whole vectors of windows with one EXPECT_EQ.
    bool operator==(const Window&) const = default;
};

std::vector<Window> WindowsOf(CTextStore& store) {
    CTextScanWindow window(store, nullptr);
    window.Setup(0, -1);
    std::vector<Window> windows;
    for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
        windows.push_back({code, window.WindowStart(), window.WindowEnd()});
    }
    return windows;
}

// Windows of a block end at the last break within it; without a break, at the block's end. A
// ruled-line break or a cell item ends a window at once with code 2.
TEST_F(TextScanWindowTest, WindowsEndAtBreaksAndNeverCrossARuledLineBreak) {
    constexpr int16_t kFull = CTextScanWindow::kFullWindow;
    // This code does not mean that the text is used up. In the ruled-line case all three windows
    // carry it, so a loop must go on until kNothingLeft.
    constexpr int16_t kLast = CTextScanWindow::kLastWindow;
    std::u16string lines;
    // Fifteen lines of 100 units make 1500. The first 1024-unit block reaches 1023, its last break
    // is at 999, and so the next window starts at 1000.
    for (int32_t n = 0; n < 15; ++n) lines += test::Letters(99) + u"\n";
    const std::u16string cell = Framed(48, U({0, 0, 0, 0}));
    // Five units come before the cell and the cell has 12, so its last unit is at 16. The cell
    // belongs to the window it ends, and "ef" follows at 17 and 18.
    const auto cellEnd = static_cast<int32_t>(5 + cell.size() - 1);
    const struct {
        const char* what;
        std::u16string text;
        std::vector<Window> windows;
    } cases[] = {
        {"lines", lines, {{kFull, 0, 999}, {kLast, 1000, 1499}}},
        {"no break", test::Letters(2500), {{kFull, 0, 1023}, {kFull, 1024, 2047}, {kLast, 2048, 2499}}},
        {"ruled-line break and cell",
         u"ab\x0E" u"cd" + cell + u"ef",
         {{kLast, 0, 2}, {kLast, 3, cellEnd}, {kLast, cellEnd + 1, cellEnd + 2}}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowsOf(Text(c.text)), c.windows) << c.what;

    CTextStore& store = Text(lines);
    CTextScanWindow window(store, nullptr);
    window.Setup(0, -1);
    ASSERT_EQ(window.Step(), kFull);
    CTextScanWindow::WindowText text;
    // The step read up to 1023, but the units after the break at 999 belong to the next window and
    // must not be in this one's text.
    EXPECT_EQ(window.GetWindowText(text), 1000);
    EXPECT_EQ(text.units.back(), u'\n');
    EXPECT_EQ(text.positions.back(), 999);
}

std::vector<Window> BackwardWindowsOf(CTextStore& store, int32_t blockUnits = CTextScanWindow::kBlockUnits) {
    CTextScanWindow window(store, nullptr);
    // The range is given from its high end to its low end; -1 stands for the end of the text.
    window.SetupBackward(-1, 0, blockUnits);
    std::vector<Window> windows;
    for (int16_t code = window.Step(); code != CTextScanWindow::kNothingLeft; code = window.Step()) {
        windows.push_back({code, window.WindowStart(), window.WindowEnd()});
        // Stops a walk that never reports kNothingLeft, so that the comparison can fail in the
        // usual way.
        if (windows.size() > 10000) break;
    }
    return windows;
}

// Backwards the windows run down from the text's end: a full one starts at the last break it
// met, a ruled-line break or a cell item starts one at once.
TEST_F(TextScanWindowTest, BackwardWindowsMirrorTheForwardOnes) {
    constexpr int16_t kFull = CTextScanWindow::kFullWindow;
    constexpr int16_t kLast = CTextScanWindow::kLastWindow;
    std::u16string lines;
    // From 1499 a block reaches down to 476, and the lowest break in it is at 499. That break
    // opens the window, which leaves 0 to 498 for the next one.
    for (int32_t n = 0; n < 15; ++n) lines += test::Letters(99) + u"\n";
    const std::u16string cell = Framed(48, U({0, 0, 0, 0}));
    const auto cellEnd = static_cast<int32_t>(5 + cell.size() - 1);
    const struct {
        const char* what;
        std::u16string text;
        std::vector<Window> windows;
    } cases[] = {
        {"lines", lines, {{kFull, 499, 1499}, {kLast, 0, 498}}},
        {"no break", test::Letters(2500), {{kFull, 1476, 2499}, {kFull, 452, 1475}, {kLast, 0, 451}}},
        {"ruled-line break and cell",
         u"ab\x0E" u"cd" + cell + u"ef",
         {{kLast, 5, cellEnd + 2}, {kLast, 2, 4}, {kLast, 0, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(BackwardWindowsOf(Text(c.text)), c.windows) << c.what;
}

// Whatever the items (damaged ones too), the backward windows tile the text from its end to its
// start and hold, low to high, the plain text of the forward walk: an element is the same seen
// from either end.
TEST_F(TextScanWindowTest, BackwardWindowsHoldTheForwardText) {
    // The later texts have marks without their partner: an end mark with no opening mark, and the
    // tail of an end mark without its 0x1E. A backward walk meets these first and must not take
    // them for a parameter.
    const std::u16string texts[] = {
        u"x" + Ruby(u"漢字", u"かんじ") + u"y\n" + u"z",
        u"x" + FieldItem(12, 0x586, u"\x01") + Param(0, 0, u"hidden\n") + u"y",
        FieldItem(17, 0x3A7) + Param(0, 1, u"a" + Ruby(u"b", u"c") + u"d") + Param(1, 0, u"r\n"),
        Framed(16, U({36, 1, 1, 0xFFFF, 0})) + u"p" + Framed(32, U({0, 2, 0, 0})) + u"\n",
        U({'a', 0x1C, 0, 0xFFFF, 0x7FFF, 'b'}),
        U({'a', 0x1C, 1, 7, 'b', 0x1D, 'c'}),
        u"a" + FieldItem(5, 0x2000205) + U({0x1C, 1, 7, 0, 0, 1, 0x1D, 'b', 0x1E, 5, 0, 1, 0x1F, 'c'}),
        U({'a', 5, 0, 1, 0x1F, 'b', 0x1E, 5, 0, 1, 0x1F}),
    };
    for (const std::u16string& text : texts) {
        CTextStore& store = Text(text);
        const std::u16string forward = Extract(store);
        for (const int32_t block : {1, 3, 1024}) {
            SCOPED_TRACE(::testing::Message() << "block " << block);
            const std::vector<Window> windows = BackwardWindowsOf(store, block);
            ASSERT_FALSE(windows.empty());
            EXPECT_EQ(windows.front().end, store.GetCount() - 2);
            EXPECT_EQ(windows.back().start, 0);
            CTextScanWindow window(store, nullptr);
            std::vector<char16_t> units;
            std::vector<int32_t> positions;
            // The windows were gathered from high to low, so the reverse iterator visits them in
            // text order and w - 1 is the window just below.
            for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
                if (w != windows.rbegin()) EXPECT_EQ(w->start, (w - 1)->end + 1);
                // Extraction appends to both vectors, which is how the windows add up to one text.
                window.ExtractPlainText(w->start, w->end, units, positions);
            }
            EXPECT_EQ(std::u16string(units.begin(), units.end()), forward);
        }
    }
}

// The text a forward window keeps from its step is the plain text of its span, whatever the
// items and block sizes (a window ending at a break drops what its step read past it), and the
// windows together hold the whole walk's text.
TEST_F(TextScanWindowTest, ForwardWindowsHoldThePlainTextOfTheirSpans) {
    const std::u16string texts[] = {
        u"x" + Ruby(u"漢字", u"かんじ") + u"y\n" + u"z\nw",
        u"x" + FieldItem(12, 0x586, u"\x01") + Param(0, 0, u"hidden\n") + u"y",
        FieldItem(17, 0x3A7) + Param(0, 1, u"a" + Ruby(u"b", u"c") + u"d") + Param(1, 0, u"r\n"),
        u"ab\x0E" u"cd" + Framed(48, U({0, 0, 0, 0})) + u"e\nf",
        U({'a', 0x1C, 0, 0xFFFF, 0x7FFF, 'b', 2, 'c'}),
    };
    for (const std::u16string& text : texts) {
        CTextStore& store = Text(text);
        const std::u16string whole = Extract(store);
        for (const int32_t block : {1, 3, 1024}) {
            SCOPED_TRACE(::testing::Message() << "block " << block);
            CTextScanWindow window(store, nullptr);
            window.Setup(0, -1, block);
            std::u16string joined;
            CTextScanWindow::WindowText kept;
            while (window.Step() != CTextScanWindow::kNothingLeft) {
                // Zero is a valid count: with a block of one unit, a window may hold nothing but a
                // control unit. The same object is passed at each step, so its former contents
                // must be replaced.
                ASSERT_GE(window.GetWindowText(kept), 0);
                std::vector<char16_t> units;
                std::vector<int32_t> positions;
                window.ExtractPlainText(window.WindowStart(), window.WindowEnd(), units, positions);
                EXPECT_EQ(kept.units, units);
                EXPECT_EQ(kept.positions, positions);
                joined.append(kept.units.begin(), kept.units.end());
            }
            EXPECT_EQ(joined, whole);
        }
    }
}

TEST_F(TextScanWindowTest, ObjectNamesOfAWindowWithTheirPositionsAndTexts) {
    const std::u16string ruby = Ruby(u"漢", u"かん");
    // Two entries of five units share one block. After the four frame units they start at offsets
    // 4 and 9, and these are the positions expected for their names.
    const std::u16string indents = Framed(16, U({38, 3, 0, 2, 3, 36, 1, 1, 0xFFFF, 0}));
    const std::u16string columns = Framed(32, U({0, 2, 0, 0})) + u"\n";
    std::u16string text = u"a" + ruby;
    const auto indentsAt = static_cast<int32_t>(text.size());
    text += indents;
    const auto columnsAt = static_cast<int32_t>(text.size());
    text += columns;
    // These three kinds yield no name, so the expected list goes straight from the columns to the
    // index.
    for (const char16_t kind : {1, 49, 65}) text += Framed(32, U({kind, 0, 0, 0})) + u"\n";
    const auto indexAt = static_cast<int32_t>(text.size());
    text += Framed(32, U({64, 0, 0, 0})) + u"\n";
    const auto anchorAt = static_cast<int32_t>(text.size());
    text += FieldItem(48, 0x40000, U({2, 0})) + u"z";
    CTextStore& store = Text(text);
    CTextScanWindow window(store, &document.Model());
    window.Setup(0, -1);
    ASSERT_NE(window.Step(), CTextScanWindow::kNothingLeft);
    std::vector<CTextScanWindow::ItemName> names;
    // Eight names come from six items or entries, as kinds 38 and 64 give two names each. A wrong
    // count must stop the test here, before the loop indexes the expected list.
    ASSERT_EQ(window.CollectItemNames(names), 8);
    const struct {
        std::u16string_view name;
        uint16_t itemClass;
        uint16_t kind;
        int32_t position;
    } expected[] = {
        {u"ﾙﾋﾞ", 0, 5, 1},
        {u"行頭ｲﾝﾃﾞﾝﾄ", 16, 38, indentsAt + 4},
        {u"行末ｲﾝﾃﾞﾝﾄ", 16, 38, indentsAt + 4},
        {u"ｾﾝﾀﾘﾝｸﾞ", 16, 36, indentsAt + 9},
        {u"段組", 32, 0, columnsAt},
        {u"索引一覧2", 32, 64, indexAt},
        {u"索引一覧", 32, 64, indexAt},
        {u"ﾚｲｱｳﾄ枠", 0, 48, anchorAt},
    };
    for (size_t n = 0; n < names.size(); ++n) {
        EXPECT_EQ(names[n].name, expected[n].name) << n;
        EXPECT_EQ(names[n].itemClass, expected[n].itemClass) << n;
        EXPECT_EQ(names[n].kind, expected[n].kind) << n;
        EXPECT_EQ(names[n].position, expected[n].position) << n;
    }
    EXPECT_EQ(window.GetItemValueText(0, 5, 1), u"かん");
    // The stored unit is 2 and the text reads one more.
    EXPECT_EQ(window.GetItemValueText(32, 0, columnsAt), u"3");
    EXPECT_EQ(window.GetItemValueText(0, 5, columnsAt), u"");  // no ruby there
}

TEST_F(TextScanWindowTest, NamesHoldAtMostTwentyUnits) {
    for (int32_t id = 200; id < 300; ++id) EXPECT_LE(CTextScanWindow::NameOfId(id).size(), 20u) << id;
    EXPECT_TRUE(CTextScanWindow::NameOfId(221).empty());
    // The voicing mark of a half-width letter is a unit of its own, so this name counts 13 units
    // towards the limit of 20.
    EXPECT_EQ(CTextScanWindow::NameOfId(262), u"ｼﾞｬｽﾃｨﾌｨｹｰｼｮﾝ");
}

}  // namespace
}  // namespace vlk
