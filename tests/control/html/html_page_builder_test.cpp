// The page builder: a text described to the model paragraph by paragraph comes out as the page
// a browser's parser (gumbo) reads back; the placeholders, frames, cells and rules it makes.
#include "control/html/html_page_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/html/html_attribute_mapping.h"
#include "control/html/html_export_site.h"
#include "control/html/html_frame_placement.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_table.h"
#include "control/html/html_options.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_style_set.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/records/line_grid_item.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/control/html/html_style_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"
#include "tests/support/html_dom_text.h"
#include "tests/support/scoped_registry.h"

namespace vlk {
namespace {

namespace html = plat::html;

std::string Utf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }
// The blocks of a DOM's body, from its start tag to its end tag: FONT elements (the runs'
// character attributes) left out.
std::string BodyOf(const std::string& dom) {
    // A text without both body tags is kept whole, so a failed comparison shows what the parser
    // gave. Otherwise the cut runs past the seven characters of the end tag.
    const size_t start = dom.find("<body");
    const size_t end = dom.rfind("</body>");
    std::string body = start == std::string::npos || end == std::string::npos ? dom : dom.substr(start, end + 7 - start);
    for (size_t at = body.find("<font"); at != std::string::npos; at = body.find("<font", at)) {
        body.erase(at, body.find('>', at) + 1 - at);
    }
    for (size_t at = body.find("</font>"); at != std::string::npos; at = body.find("</font>", at)) body.erase(at, 7);
    return body;
}

// A document reduced to its text stores, style sheet and font table; every other table and manager
// is answered with null. It holds references only, so the objects passed in must outlive it.
class BuilderDocument final : public ITextDocument {
public:
    BuilderDocument(CDocTextStores& stores, CLayoutStyleSheet& styles, CFontTable& fonts)
        : stores_(stores), styles_(styles), fonts_(fonts) {}
    CDocTextStores* GetTextStores() const override { return &stores_; }
    CTextStore* FindTextStore(const AreaDescriptor&) override { return nullptr; }
    CTextPositionTable* GetPositionTable(int32_t) override { return nullptr; }
    CTextRangeTable* GetRangeTable(int32_t) override { return nullptr; }
    CLayoutStyleSheet* GetStyleSheet() const override { return &styles_; }
    CFontTable* GetFontTable() const override { return &fonts_; }
    CNumberingSettings* GetNumberingSettings(int32_t) override { return nullptr; }
    CPageRefManager* GetPageReferSettings(int32_t) override { return nullptr; }
    CFootnoteManager* GetFootnoteSettings(int32_t) override { return nullptr; }

private:
    CDocTextStores& stores_;
    CLayoutStyleSheet& styles_;
    CFontTable& fonts_;
};

class BuilderEngineSite final : public IHtmlImportSite {};

// The document information and colours of the page, as a test sets them.
class BuilderSite final : public IHtmlExportSite {
public:
    IHtmlImportSite& EngineSite() override { return engine; }
    bool ReadDocumentInfo(std::u16string& outTitle, std::u16string& outKeywords) override {
        outTitle = title;
        outKeywords = keywords;
        return true;
    }
    void ReadViewColours(int32_t& outBackground, int32_t& outText) override {
        outBackground = background;
        outText = text;
    }

    BuilderEngineSite engine;
    std::u16string title, keywords;
    int32_t background = -1, text = -1;
};

// Joins the parts of an export over one source text: the session names the site, stores and object
// table, the table converter works on the session, and each helper makes a builder for a single
// run. Page answers what the parser reads back, Ranges the raw markup.
class HtmlPageBuilderTest : public html_style_test::HtmlStyleTest {
protected:
    HtmlPageBuilderTest() {
        // EXPECT is used because a failing ASSERT returns a value, which a constructor cannot do.
        // The members are already built at this point, so the rule file's path is in the registry
        // before a test parses anything.
        EXPECT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                    plat::RegistryValue::String(std::u16string(html::InstalledParserRuleFile()))),
                  plat::RegStatus::Success);
        stores.SetTextDocument(&document);
        session.settings.saveKind = 3;  // links where the files are
    }

    void Fill(std::u16string_view text) {
        // A new store already holds one closing unit, and text goes in front of it. The first Fill
        // therefore inserts at 0, and a second one would add its text after the first.
        ASSERT_EQ(source.InsertChars(source.GetCount() - 1, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }
    // The whole page of the source, as gumbo reads it.
    std::string Page() {
        CHtmlPageBuilder builder(session, &tables, html_builder_mode::kBody);
        std::u16string page;
        // Begin hands over the source and the page's file name and has to come before the body is
        // built.
        EXPECT_TRUE(builder.Begin(source, session.fileName));
        EXPECT_TRUE(builder.BuildWhole(-1, -1, page));
        return plat::html::testing::Dom(page);
    }
    // The body markup of ranges of the source.
    std::u16string Ranges(const std::vector<HtmlTextRange>& ranges, bool cellMode) {
        CHtmlPageBuilder builder(session, nullptr, html_builder_mode::kNoTables);
        CHtmlTextBuffer buffer;
        buffer.Init();
        EXPECT_TRUE(builder.Begin(source, session.fileName));
        EXPECT_TRUE(builder.BuildRanges(ranges, buffer, 0, cellMode));
        std::u16string markup;
        for (size_t i = 0; i < buffer.ChunkCount(); ++i) {
            const char16_t* memory = nullptr;
            size_t length = 0;
            EXPECT_TRUE(buffer.GetChunk(i, memory, length));
            markup.append(memory, length);
        }
        return markup;
    }

    // Members are built in the order they are declared: the registry before the object that
    // installs it, the stores before the document, the site and object table before the session,
    // and the session before the converter. Keep each member below those its initialiser names.
    plat::Registry registry;
    test_support::ScopedRegistry installed{registry};
    CDocTextStores stores{nullptr};
    BuilderDocument document{stores, styles, fonts};
    BuilderSite site;
    CHtmlObjectTable objects;
    HtmlExportSession session{.site = &site, .stores = &stores, .objects = &objects, .fileName = u"/tmp/pages/page.htm",
                              .settings = {}};
    CHtmlTableConverter tables{session};
    CTextStore source{nullptr, 0, false};
};

TEST_F(HtmlPageBuilderTest, AnEmptyBodyStillGivesTitleColoursAndBackground) {
    // The opening bracket in the title must arrive as text, not as a tag; the DOM prints it back
    // as an entity and leaves the closing one as it is.
    site.title = u"題名 <b>";
    site.keywords = u"k1, k2";
    // Blue is FF, green 80 and red 00, so the page, which writes red first, gets #0080FF. The text
    // colour has FF in its low byte, red, and gives #FF0000.
    site.background = 0x00FF8000;  // 0x00BBGGRR
    site.text = 0x000000FF;
    session.settings.backImageFileUrl = u"http://example.com/back.gif";
    const std::string dom = Page();
    EXPECT_NE(dom.find("<title>" + Utf8(u"題名 ") + "&lt;b></title>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("content=\"k1, k2\""), std::string::npos) << dom;
    EXPECT_NE(dom.find("<body bgcolor=\"#0080FF\" text=\"#FF0000\" background=\"http://example.com/back.gif\">"),
              std::string::npos)
        << dom;

    // Without a title, colours of the system and no image: a plain body.
    site = {};
    session.settings.backImageFileUrl.clear();
    const std::string plain = Page();
    EXPECT_EQ(plain.find("<title>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<body></body>"), std::string::npos) << plain;
}

TEST_F(HtmlPageBuilderTest, AParagraphWithOnlyItsEndKeepsOneIdeographicSpace) {
    int32_t inserted = 0;
    // The units are a at 0, ends at 1 and 2, b at 3, ends at 4 and 5. Offset 5 in the call below
    // is thus the last paragraph's own end.
    Fill(u"a\n\nb\n\n");
    // The last empty paragraph carries attributes of its own (an attribute block before its end).
    ASSERT_TRUE(ApplyParaAttrs(source, {1, 0, html::kAlignCentre, 0, 0, 0}, 5, kNoHtmlStyle, inserted));
    const std::string space = Utf8(u"\u3000");
    // A browser gives an empty P element no height, so the space keeps the blank line visible. An
    // attribute block does not count as content: the last paragraph gets its alignment and still
    // gets its space.
    EXPECT_EQ(BodyOf(Page()), "<body><p>a</p><p>" + space + "</p><p>b</p><p align=\"center\">" + space + "</p></body>");
}

TEST_F(HtmlPageBuilderTest, LayoutItemParagraphsAreNotWritten) {
    Fill(u"x\n");
    // The item goes in at the head of the text, 13 units in all. Nothing may stand for it on the
    // page, not even the ideographic space of an empty paragraph.
    ASSERT_EQ(CCode32Item::InsertWithBreak(0, &source, 0), 13);
    EXPECT_EQ(BodyOf(Page()), "<body><p>x</p></body>");
}

TEST_F(HtmlPageBuilderTest, FrameAnchorsAtAParagraphStartAreNotWritten) {
    // The anchor of frame 5 (no embedded object of the document) with its visible parameter.
    Fill(item_test::FieldItem(48, 0x120507, item_test::Joined(5)) + item_test::Param(0, 1, u"\2") + u"x\n");
    EXPECT_EQ(BodyOf(Page()), "<body><p>x</p></body>");
}

TEST_F(HtmlPageBuilderTest, ATableStandsInABlockOfItsOwnBehindItsPlaceholder) {
    std::u16string rows;
    std::vector<size_t> blocks;
    for (const char16_t* text : {u"A", u"B"}) {
        // Offsets within rows, taken before the row's units are added; each one points at the
        // attribute block that later receives the line data.
        blocks.push_back(rows.size());
        rows += item_test::Item(16, item_test::Units({0xFFFF, 0})) + item_test::Item(48, item_test::Units({1, 4, 255, 0})) +
                text + item_test::Units({14});
    }
    Fill(u"before\n" + rows + u"after\n");
    // Each row's line data: a cell of three half positions between two vertical lines.
    std::vector<LineGridEntry> lines(5);
    for (const size_t i : {size_t{0}, size_t{4}}) {
        lines[i].Flags = 11;
        for (int32_t segment : {0, 1, 3}) SetLineSegment(lines[i], segment, 1, 0);
    }
    for (size_t i = 1; i < 4; ++i) {
        lines[i].Flags = 8;
        SetLineSegment(lines[i], 3, 1, 0);
    }
    const std::vector<char16_t> grid = EncodeLineGridItem(lines);
    // Works from the last row to the first: setting the value lengthens a block and moves what
    // follows it, so the offsets of earlier rows stay right. The 7 is the length of the text
    // before the rows, six letters and an end.
    for (size_t r = blocks.size(); r-- > 0;) {
        CAttrBlock block(&source);
        int32_t delta = 0;
        ASSERT_EQ(block.Attach(static_cast<int32_t>(7 + blocks[r])), 1);
        ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(grid.size()), grid.data(), delta), 1);
    }
    // The raw page is needed here, not the parsed DOM that Page returns, because the placeholder
    // is made of control units and not of markup.
    CHtmlPageBuilder builder(session, &tables, html_builder_mode::kBody);
    std::u16string page;
    ASSERT_TRUE(builder.Begin(source, session.fileName));
    ASSERT_TRUE(builder.BuildWhole(-1, -1, page));
    // The placeholder reaches the writer whole, in a block between the paragraphs.
    const size_t at = page.find(std::u16string(u"\x1C\0\x12\0\x49", 5));
    ASSERT_NE(at, std::u16string::npos);
    HtmlPlaceholderData data;
    CTextStore copy{nullptr, 0, false};
    ASSERT_EQ(copy.InsertChars(0, kHtmlPlaceholderLength, page.data() + at), kHtmlPlaceholderLength);
    ASSERT_TRUE(ReadPlaceholderItem(copy, 0, data));
    EXPECT_EQ(data.kind, 0);
    const std::u16string before = page.substr(0, at);
    EXPECT_NE(before.find(u"before"), std::u16string::npos);
    // The last tag before the placeholder must be the start of a DIV, so no paragraph or other
    // element opens between the two.
    EXPECT_EQ(before.substr(before.rfind(u'<')).substr(0, 4), u"<DIV");
    EXPECT_NE(page.find(u"after", at), std::u16string::npos);
    // Both rows went into one table, so the object table counts a single object of kind 0.
    EXPECT_EQ(objects.CountOf(0), 1);
}

TEST_F(HtmlPageBuilderTest, TheParagraphRecordComesFromTheParagraphsAttributes) {
    struct Case {
        const char* what;
        html::HtmlParaRecord record;
        int32_t styleSize;  // 0: the style as the style set makes it
        const char* body;
    };
    // The cases share one style sheet and run in order. The second changes H2 for good, so a later
    // case with element 4 would no longer come out as a heading, and the centred one has to stay
    // ahead of it. H2 is made with a size of 617; at 600 the paragraph no longer passes for a
    // heading and falls back to P.
    const Case cases[] = {
        {"centred heading", {4, 0, html::kAlignCentre, 0, 0, 0}, 0, "<body><h2 align=\"center\">t</h2></body>"},
        {"heading resized", {4, 0, html::kAlignLeft, 0, 0, 0}, 600, "<body><p>t</p></body>"},
        {"right aligned", {1, 0, html::kAlignRight, 0, 0, 0}, 0, "<body><p align=\"right\">t</p></body>"},
        {"two indent steps", {1, 0, html::kAlignLeft, 2, 0, 0}, 0,
         "<body><blockquote><blockquote><p>t</p></blockquote></blockquote></body>"},
        {"address", {9, 0, html::kAlignLeft, 0, 0, 0}, 0, "<body><address>t</address></body>"},
        {"term", {11, 0, html::kAlignLeft, 0, 0, 0}, 0, "<body><dl><dt>t</dt></dl></body>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(source.DeleteChars(0, source.GetCount() - 1), source.GetCount() - 1);
        Fill(u"t\n");
        uint16_t style = kNoHtmlStyle;
        ASSERT_TRUE(ParaStyleIdOf(styles, fonts, c.record.element, style));
        if (c.styleSize != 0) {
            CTextLayoutStyle record{};
            // The record is read in full first, because ModifyTextStyle takes a whole record and
            // the other settings must stay.
            ASSERT_NE(styles.GetTextStyleById(style, &record, nullptr), 0);
            record.CharSize = c.styleSize;
            ASSERT_NE(styles.ModifyTextStyle(style, &record, std::nullopt, 1), 0);
        }
        int32_t inserted = 0;
        ASSERT_TRUE(ApplyParaAttrs(source, c.record, 0, style, inserted));
        EXPECT_EQ(BodyOf(Page()), c.body);
    }
}

TEST_F(HtmlPageBuilderTest, TheResolverReadsIndentStepsAndWideSpacingBack) {
    struct Case {
        html::HtmlParaRecord record;
        int32_t left, right;
        bool wide;
        int32_t alignment;
    };
    // The last three numbers of a record are left steps, right steps and wide spacing. The
    // resolver answers alignment with 10 for left, 11 for right and 5 for centre; 0, further down,
    // means that none is set.
    const Case cases[] = {
        {{1, 0, html::kAlignLeft, 1, 3, 0}, 1, 3, false, 10},
        {{1, 0, html::kAlignRight, 0, 2, 1}, 0, 2, true, 11},
        {{1, 0, html::kAlignCentre, 4, 0, 1}, 4, 0, true, 5},
    };
    for (const Case& c : cases) {
        CTextStore text{nullptr, 0, false};
        ASSERT_EQ(text.InsertChars(0, 2, u"t\n"), 2);
        int32_t inserted = 0;
        ASSERT_TRUE(ApplyParaAttrs(text, c.record, 0, kNoHtmlStyle, inserted));
        CConvAttrResolver resolver(text, &styles);
        ASSERT_TRUE(resolver.LoadParagraph(0));
        int32_t left = -1;
        int32_t right = -1;
        EXPECT_TRUE(resolver.IndentSteps(resolver.CharPitch(CConvAttrResolver::kDefaultCharSize), left, right));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(resolver.IsWideSpacing(CConvAttrResolver::kDefaultCharSize), c.wide);
        EXPECT_EQ(resolver.HtmlAlignment(), c.alignment);
    }
    // A paragraph without a block sets neither.
    CTextStore plain{nullptr, 0, false};
    CConvAttrResolver resolver(plain, nullptr);
    int32_t left = 0;
    int32_t right = 0;
    EXPECT_FALSE(resolver.IndentSteps(100, left, right));
    EXPECT_FALSE(resolver.IsWideSpacing(353));
    EXPECT_EQ(resolver.HtmlAlignment(), 0);
}

TEST_F(HtmlPageBuilderTest, EmptyCellRangesGiveAnIdeographicSpace) {
    // The text ab fills 0 and 1 with its end at 2, and cd fills 3 and 4 with its end at 5. A
    // range's second number is the position after its last unit; a range of -1 and -1 is empty.
    Fill(u"ab\ncd\n");
    const std::string space = Utf8(u"\u3000");
    // Every range empty: the cell shows one ideographic space.
    EXPECT_EQ(BodyOf(plat::html::testing::Dom(Ranges({{-1, -1}, {-1, -1}}, true))),
              "<body><div><br>" + space + "</div></body>");
    // Text, then an empty last range: a break, then the space.
    EXPECT_EQ(BodyOf(plat::html::testing::Dom(Ranges({{0, 2}, {-1, -1}}, true))), "<body><div>ab<br>" + space + "</div></body>");
    // No range at all: nothing.
    EXPECT_EQ(Ranges({}, true), u"");
    // Ranges outside a cell: the paragraphs up to each range's last paragraph end.
    const std::string text = plat::html::testing::Dom(Ranges({{0, 5}}, false));
    // The range from 0 to 5 stops just before the second paragraph's end. The last end inside it
    // is the one at 2, so cd is left out.
    EXPECT_NE(text.find("ab"), std::string::npos) << text;
    EXPECT_EQ(text.find("cd"), std::string::npos) << text;
}

TEST_F(HtmlPageBuilderTest, ARuleComesOutAsAHorizontalRule) {
    CHtmlPageBuilder builder(session, nullptr, html_builder_mode::kNoTables);
    CHtmlTextBuffer buffer;
    buffer.Init();
    ASSERT_TRUE(builder.Begin(source, session.fileName));
    ASSERT_TRUE(builder.BuildRule(html::kAlignCentre, 50, 3, 0x000000FF, buffer));  // red as 0x00BBGGRR
    // Join returns one block of memory that the caller must free; this may happen only after Dom
    // has made its own string from it.
    char16_t* joined = buffer.Join();
    ASSERT_NE(joined, nullptr);
    const std::string dom = plat::html::testing::Dom(joined);
    std::free(joined);
    EXPECT_NE(dom.find("<hr align=\"center\" width=\"50%\" size=\"3\" noshade=\"\" color=\"#FF0000\">"),
              std::string::npos)
        << dom;
}

TEST(HtmlPageBuilderFillers, FillerUnitsGoButItemsStayWhole) {
    // A field item of ten units holding five filler units.
    const std::u16string placeholder(u"\x1C\0\x0A\0\1\1\1\1\1\x1F", 10);
    struct Case {
        std::u16string markup;
        std::u16string kept;
    };
    // The unit 1 is filler between items but content within one. An item is known by its opening
    // unit 1C and the length in its third unit: 0A matches the ten units of the placeholder, while
    // 40 means 64 units in a text of six, so there the filler is dropped and five units remain.
    const Case cases[] = {
        {u"a\1\1b\1", u"ab"},
        {u"x" + placeholder + u"\1y", u"x" + placeholder + u"y"},
        // An item whose length passes the text is no item: its units go one by one.
        {std::u16string(u"\x1C\0\x40\0\1z", 6), std::u16string(u"\x1C\0\x40\0z", 5)},
    };
    for (const Case& c : cases) {
        std::u16string out = u"<";
        CHtmlPageBuilder::AppendWithoutFillers(c.markup, out);
        EXPECT_EQ(out, u"<" + c.kept);
    }
}

TEST(HtmlPlaceholderList, PositionsDescendAndOneRowComesOutByAscendingOrder) {
    std::vector<HtmlPlaceholderSlot> list;
    // The second and third numbers are Position and Order, and both sort from high to low. The
    // first number plays no part in the sorting.
    const HtmlPlaceholderSlot added[] = {{1, 10, 300, 1}, {13, 4, 0, 1}, {1, 10, 100, 2}, {2, 20, 0, 1},
                                         {1, 10, 200, 3}, {13, 10, 0, 2}};
    for (const HtmlPlaceholderSlot& slot : added) AddPlaceholderSlot(list, slot);
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const HtmlPlaceholderSlot& slot : list) order.emplace_back(slot.Position, slot.Order);
    const std::vector<std::pair<int32_t, int32_t>> expected{{20, 0}, {10, 300}, {10, 200}, {10, 100}, {10, 0}, {4, 0}};
    EXPECT_EQ(order, expected);

    // Inserted from the head, those of one position end up left to right.
    std::u16string text = u"0123456789abcdefghijk";
    for (const HtmlPlaceholderSlot& slot : list) {
        // Going from high positions to low, an insertion never moves a place still to be used. At
        // position 10 the orders 300, 200, 100 and 0 go in as D, C, B and A, each in front of the
        // one before, and read ABCD.
        text.insert(static_cast<size_t>(slot.Position), 1, static_cast<char16_t>(u'A' + slot.Order / 100));
    }
    EXPECT_EQ(text, u"0123A456789ABCDabcdefghijAk");
}

// A floating picture over an area of two ordinary lines and a ruled line.
HtmlFrameArea TwoLinesAndARow(HtmlAreaRect frame) {
    HtmlFrameArea area;
    area.Frame = frame;
    const auto line = [](bool ruled, int32_t top, int32_t start, int32_t end) {
        HtmlLaidLine laid;
        laid.Ruled = ruled;
        laid.Top = top;
        laid.Height = 400;
        laid.Spacing = 100;
        laid.BandDepth = ruled ? 200 : 0;
        laid.Start = start;
        laid.End = end;
        return laid;
    };
    HtmlLaidLine first = line(false, 0, 0, 9);
    // Each item starts with its text position and left edge. The later values decide whether a
    // frame may go before it: skipped items and those with 30 are passed over, 65 counts like
    // ordinary text, and a final true lets an item with 30 count again.
    first.Items = {{0, 0}, {1, 500}, {2, 1000}, {3, 1500, HtmlLaidItem::kSkipped}, {4, 2000, 0, 30}, {5, 2500}};
    HtmlLaidLine second = line(false, 500, 10, 19);
    second.Items = {{10, 0}, {11, 500}, {12, 1000, 0, 65}, {13, 1500, 0, 30, true}};
    HtmlLaidLine row = line(true, 1000, 20, 39);
    // A segment is a left edge, a right edge and the text position of its cell. No cell covers the
    // stretch from 2000 to 3000.
    row.Segments = {{0, 1000, 21}, {1000, 2000, 28}, {3000, 4000, 33}};
    area.Lines = {first, second, row};
    return area;
}

TEST(HtmlFramePlacement, AFloatingFrameGoesBesideTheTextItAppearsNextTo) {
    HtmlObjectFrame floating;
    floating.type = 2;
    struct Case {
        const char* what;
        HtmlAreaRect frame;
        int32_t position;
    };
    // The frame's height on the page picks the line, and its left edge the place: the first item
    // that counts and does not lie left of that edge. With a left edge of 900, the items at 0 and
    // 500 are passed and the one at 1000 gives position 2.
    const Case cases[] = {
        {"first line, before the first item at its left edge", {900, 100, 1900, 300}, 2},
        {"skipped items and items inside fields pass", {1100, 100, 1900, 300}, 5},
        {"right of every item: the line's end", {2600, 100, 3000, 300}, 9},
        {"an open field's item counts as outside", {800, 600, 1000, 800}, 12},
        {"an item after a parameter's end gives its position", {1200, 600, 1400, 800}, 13},
        {"ruled line: the cell under the frame", {1200, 1100, 1400, 1200}, 28},
        {"ruled line: else the next cell after it", {2100, 1100, 2900, 1200}, 33},
        {"below every line: the end of the last", {0, 5000, 100, 5100}, 39},
    };
    for (const Case& c : cases) {
        const HtmlFrameArea area = TwoLinesAndARow(c.frame);
        // The anchor 77 lies outside the area's positions, so a wrong return to the anchor would
        // show.
        const HtmlFramePlace place = PlaceFrame(floating, &area, 77);
        EXPECT_EQ(place.Position, c.position) << c.what;
        EXPECT_EQ(place.Order, c.frame.Left) << c.what;
    }
    // Text above and below only: the start of the frame's line.
    floating.textAlign = 5;
    // This same frame gave 13 with text beside it; now it goes to the start of the second line,
    // 10.
    const HtmlFrameArea area = TwoLinesAndARow({1200, 600, 1400, 800});
    EXPECT_EQ(PlaceFrame(floating, &area, 77).Position, 10);
    // In line with the text, or without a laid-out object: at the anchor.
    HtmlObjectFrame inLine;
    EXPECT_EQ(PlaceFrame(inLine, &area, 77).Position, 77);
    EXPECT_EQ(PlaceFrame(floating, nullptr, 77).Position, 77);
}

TEST(HtmlFramePlacement, TwoFramesOverOneLineComeOutInTheOrderOfTheirLeftEdges) {
    HtmlObjectFrame floating;
    floating.type = 2;
    // Both left edges, 2600 and 2550, lie past the last item at 2500, so both frames get the
    // line's end, 9, and only their order tells them apart. The right one is added first, so the
    // outcome cannot come from the order of adding.
    const HtmlFrameArea right = TwoLinesAndARow({2600, 100, 3000, 300});
    const HtmlFrameArea left = TwoLinesAndARow({2550, 150, 2590, 300});
    std::vector<HtmlPlaceholderSlot> list;
    for (const auto& [area, key] : {std::pair{&right, 1}, std::pair{&left, 2}}) {
        const HtmlFramePlace place = PlaceFrame(floating, area, 0);
        AddPlaceholderSlot(list, {1, place.Position, place.Order, key});
    }
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Position, list[1].Position);
    // Inserted from the head, the left frame's placeholder ends up first in the text.
    std::vector<int32_t> text;
    for (const HtmlPlaceholderSlot& slot : list) text.insert(text.begin(), slot.Key);
    EXPECT_EQ(text, (std::vector<int32_t>{2, 1}));
}

}  // namespace
}  // namespace vlk
