/*
 * Drives the HTML model library through its named module entries and checks what it answers about
 * paragraphs, character attributes, links, solids, maps, tables and page information. The
 * HtmlModel fixture makes a model for each test; Setup or Parse fills it from a head, a
 * body-attribute and a body block, and text_ keeps the body text from which tests work out
 * positions. Insert and delete calls then shift those positions, and later queries have to answer
 * in the shifted ones. The last two tests exercise HtmlPositionMap directly, once against a plain
 * list and once at scale.
 */
#include "platform/modules/html/html_table_datum.h"
#include "platform/modules/html/html_model_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/modules/html/html_position_map.h"
#include "platform/util/utf16_string.h"
#include "tests/support/html_tag_page.h"

namespace plat::html {
namespace {

using testing::FreeHtmlTestBlock;
using testing::MakeHtmlTagPage;
using testing::MakeHtmlTestBlock;

// Entries take nothing but machine words, so out-parameters travel as addresses. The type is lost
// on the way: the object has to be the one the entry expects and must outlive the call.
template <typename T>
ModuleWord W(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

// Takes ownership of a string the library allocated: it is copied and then freed with std::free,
// so a pointer may be passed here once. Null becomes "(none)", which lets the expectation tables
// tell a missing string from an empty one.
std::u16string Take(char16_t* text) {
    if (text == nullptr) return u"(none)";
    std::u16string copy(text);
    std::free(text);
    return copy;
}

class HtmlModel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureHtmlModelLibraryRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kHtmlModelLibraryName);
        ASSERT_NE(module_, nullptr);
        model_ = Call("HteInitialize", {});
        ASSERT_NE(model_, 0);
    }
    void TearDown() override {
        // A result of 1 also shows that the handle was still valid after the test. The model goes
        // before the module whose entry ends it.
        EXPECT_EQ(Call("HteTerminate", {model_}), 1);
        static_cast<void>(TheModuleTable().Free(module_));
    }

    // Looks the entry up by name at each call. An unknown name or a wrong number of arguments
    // records a failure and gives 0, which is also what many entries return to refuse, so the
    // recorded failure is what tells the two apart.
    ModuleWord Call(std::string_view name, std::initializer_list<ModuleWord> arguments) const {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module_, name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr) return 0;
        const std::vector<ModuleWord> words(arguments);
        const auto result = entry->Call(words);
        EXPECT_TRUE(result.has_value()) << name << " takes another number of arguments";
        return result.value_or(0);
    }
    // The model of a page: body markup, optionally head and body-attribute markup.
    void Setup(std::u16string_view body, std::u16string_view head = u"", std::u16string_view bodyAttributes = u"") {
        // The block order is head, body attributes, body, as HteSetupDocument takes them, although
        // the parameters here begin with the body.
        HtmlDataBlock blocks[3] = {MakeHtmlTestBlock(MakeHtmlTagPage(head)), MakeHtmlTestBlock(MakeHtmlTagPage(bodyAttributes)),
                                   MakeHtmlTestBlock(MakeHtmlTagPage(body))};
        // Stays as the page was set up. Edits made through the model do not reach it, so tests add
        // the shift themselves.
        text_ = MakeHtmlTagPage(body).text;
        ASSERT_EQ(Call("HteSetupDocument", {model_, 1, W(&blocks[0]), W(&blocks[1]), W(&blocks[2])}), 1);
        for (auto& block : blocks) FreeHtmlTestBlock(block);  // the model keeps what it needs
    }
    // Asks for the paragraph that holds the position; any position inside it will do. A refusal is
    // recorded as a failure, so positions that should be refused are queried through Call instead.
    HtmlParaInfo Para(ModuleWord position) const {
        HtmlParaInfo info;
        EXPECT_EQ(Call("HteGetParaStyle", {model_, position, W(&info)}), 1) << position;
        return info;
    }
    // Fetches all character attributes in one record. Its faces string, when there is one, is for
    // Take to free.
    HtmlCharRecord Chars(ModuleWord position) const {
        HtmlCharRecord record;
        EXPECT_EQ(Call("HteGetExtractCharAttr", {model_, position, W(&record)}), 1) << position;
        return record;
    }
    // Replaces the solid unit at p by an 18-unit placeholder, as the reader's solids pass does.
    void ReplaceSolid(int32_t type) {
        // The order matters. Inserting 18 units at p pushes the solid's own unit to p + 18; the
        // solid is taken off the list, and then that one unit is deleted. The text grows by 17
        // units for each replacement.
        const ModuleWord p = Call("HteGetSolidStartDP", {model_, type, 0});
        ASSERT_GE(p, 0);
        ASSERT_EQ(Call("HteInsertText", {model_, p, 18, 2}), 1);
        ASSERT_EQ(Call("HteRemoveSolid", {model_, type, 0}), 1);
        ASSERT_EQ(Call("HteDeleteText", {model_, p + 18, 1}), 1);
    }

    ModuleTable::Handle module_ = nullptr;
    ModuleWord model_ = 0;
    std::u16string text_;
};

TEST_F(HtmlModel, ParagraphRecordsByBlockElement) {
    Setup(u"<p align=center>a\n</p><h1>b\n</h1><h6 align=right>c\n</h6><address>d\n</address>"
          u"<dl><dt>e\n</dt><dd>f\n</dd></dl><blockquote><p>g\n</p></blockquote>"
          u"<center><div>h\n</div></center><div align=justify><p style=\"line-height: 150%\">i\n</p></div>"
          u"<p style=\"line-height:1.2\">j\n</p><table><tr><td>k\n</td></tr></table><p><*img src=a.gif>\n</p>"
          u"<h2><*a name=top>\n</h2>");
    // Indents are counted in levels, and wide is 1 when the line spacing counts as wide.
    struct Expected {
        int32_t element, alignment, left, right, wide;
    };
    // In text order, a to k, then the picture and the anchor. Alignment 5 is centre, 11 right and
    // 10 what remains when neither applies, justify included. A line height of 150% counts as wide
    // and 1.2 does not. A paragraph holding just a picture gives element 20, the same as table
    // text, while a heading holding just an anchor keeps its heading element.
    const Expected expected[] = {
        {1, 5, 0, 0, 0},  {3, 10, 0, 0, 0}, {8, 11, 0, 0, 0}, {9, 10, 0, 0, 0}, {11, 10, 0, 0, 0}, {10, 10, 1, 0, 0},
        {1, 10, 1, 1, 0}, {1, 5, 0, 0, 0},  {1, 10, 0, 0, 1}, {1, 10, 0, 0, 0}, {20, 10, 0, 0, 0}, {20, 10, 0, 0, 0},
        {4, 10, 0, 0, 0},
    };
    ModuleWord p = 0;
    for (const auto& e : expected) {
        const HtmlParaInfo info = Para(p);
        EXPECT_EQ(info.start, p);
        EXPECT_EQ(info.record.element, e.element) << "paragraph at " << p;
        EXPECT_EQ(info.record.alignment, e.alignment) << "paragraph at " << p;
        EXPECT_EQ(info.record.leftIndent, e.left) << "paragraph at " << p;
        EXPECT_EQ(info.record.rightIndent, e.right) << "paragraph at " << p;
        EXPECT_EQ(info.record.wideSpacing, e.wide) << "paragraph at " << p;
        EXPECT_EQ(Para(p + 1).start, p);  // any unit of the paragraph answers for it
        // Steps to the unit after this paragraph's newline. After the last paragraph that is the
        // length of the text, which the refused query below relies on.
        p = static_cast<ModuleWord>(text_.find(u'\n', static_cast<size_t>(p)) + 1);
    }
    HtmlParaInfo info;
    EXPECT_EQ(Call("HteGetParaStyle", {model_, p, W(&info)}), 0);  // past the text
    // Table membership is asked by position: "k" stands in the cell and "j" in the paragraph just
    // before the table.
    EXPECT_EQ(Call("HteIsParaInnerTable", {model_, static_cast<ModuleWord>(text_.find(u'k'))}), 1);
    EXPECT_EQ(Call("HteIsParaInnerTable", {model_, static_cast<ModuleWord>(text_.find(u'j'))}), 0);
}

TEST_F(HtmlModel, ListItemsCountAndNest) {
    Setup(u"<ol type=a start=26><li>x\n</li><li>y\n<p>more\n</p></li><li value=100>z\n</li></ol>"
          u"<ul><li>u\n<ol type=I><li>n\n</li></ol></li></ul><menu><li>m\n</li></menu><dir><li>d\n</li></dir>"
          u"<ol type=i><li>r\n</li></ol><ol type=A><li>s\n</li></ol><ol><li>t\n</li></ol><li>loose\n</li>");
    struct Expected {
        int32_t element, counter, left;
    };
    // Counters start from zero: start=26 gives 25, the next item 26, and value=100 gives 99. The
    // paragraph inside the second item is plain, with counter 0, but keeps the list's indent. The
    // element tells the numbering type apart, nesting adds an indent level, and an item outside a
    // list gets the bullet element with no indent.
    const Expected expected[] = {{13, 25, 1}, {13, 26, 1}, {1, 0, 1},  {13, 99, 1}, {17, 0, 1}, {16, 0, 2},
                                 {18, 0, 1},  {19, 0, 1},  {15, 0, 1}, {14, 0, 1},  {12, 0, 1}, {17, 0, 0}};
    ModuleWord p = 0;
    for (const auto& e : expected) {
        const HtmlParaInfo info = Para(p);
        EXPECT_EQ(info.record.element, e.element) << "paragraph at " << p;
        EXPECT_EQ(info.listCounter, e.counter) << "paragraph at " << p;
        EXPECT_EQ(info.record.leftIndent, e.left) << "paragraph at " << p;
        p = static_cast<ModuleWord>(text_.find(u'\n', static_cast<size_t>(p)) + 1);
    }
}

TEST_F(HtmlModel, CharacterAttributesAtPositions) {
    Setup(u"<basefont size=5/><b>B<i>I</i></b><strong><em>S</em></strong><u>U</u><s>s</s><strike>k</strike>"
          u"<sup>p</sup><sub>b</sub><tt>t</tt><code>c</code><kbd>k</kbd><samp>m</samp><var>v</var><cite>c</cite>"
          u"<dfn>d</dfn><font size=+1 color=#102030 face=\"Mincho,Gothic\">F<font size=7 color=red>G</font>"
          u"<font size=-9 color=bogus>H</font></font><font size=2>x</font>plain\n");
    struct Expected {
        size_t position;
        // Pointers to members let one table name the flags that should be set; the check below
        // then goes over the whole flag list.
        std::vector<int HtmlCharStyle::*> flags;
        int32_t size, colour;
        std::u16string faces;
    };
    // Size 0 and colour -1 mean that no FONT element set them. The base size of 5 therefore does
    // not show by itself and matters just as the ground for relative sizes.
    const Expected expected[] = {
        {0, {&HtmlCharStyle::bold}, 0, -1, u"(none)"},
        {1, {&HtmlCharStyle::bold, &HtmlCharStyle::italic}, 0, -1, u"(none)"},
        {2, {&HtmlCharStyle::strong, &HtmlCharStyle::em}, 0, -1, u"(none)"},
        {3, {&HtmlCharStyle::underline}, 0, -1, u"(none)"},
        {4, {&HtmlCharStyle::strike}, 0, -1, u"(none)"},
        {5, {&HtmlCharStyle::strike}, 0, -1, u"(none)"},
        {6, {&HtmlCharStyle::superscript}, 0, -1, u"(none)"},
        {7, {&HtmlCharStyle::subscript}, 0, -1, u"(none)"},
        {8, {&HtmlCharStyle::tt}, 0, -1, u"(none)"},
        {9, {&HtmlCharStyle::code}, 0, -1, u"(none)"},
        {10, {&HtmlCharStyle::kbd}, 0, -1, u"(none)"},
        {11, {&HtmlCharStyle::samp}, 0, -1, u"(none)"},
        {12, {&HtmlCharStyle::var}, 0, -1, u"(none)"},
        {13, {&HtmlCharStyle::cite}, 0, -1, u"(none)"},
        {14, {&HtmlCharStyle::dfn}, 0, -1, u"(none)"},
        {15, {}, 6, 0x302010, u"Mincho,Gothic"},     // +1 on BASEFONT 5; #RRGGBB as 0x00BBGGRR
        {16, {}, 7, 0x0000FF, u"Mincho,Gothic"},     // red
        {17, {}, 1, 0x302010, u"Mincho,Gothic"},     // clamped; a bad colour inherits
        {18, {}, 2, -1, u"(none)"},
        {19, {}, 0, -1, u"(none)"},
    };
    // The full list is needed so that a flag set by mistake is caught as well as one that is
    // missing.
    const std::vector<int HtmlCharStyle::*> all = {
        &HtmlCharStyle::bold,   &HtmlCharStyle::cite,   &HtmlCharStyle::code,        &HtmlCharStyle::dfn,
        &HtmlCharStyle::em,     &HtmlCharStyle::italic, &HtmlCharStyle::kbd,         &HtmlCharStyle::samp,
        &HtmlCharStyle::strike, &HtmlCharStyle::strong, &HtmlCharStyle::superscript, &HtmlCharStyle::subscript,
        &HtmlCharStyle::tt,     &HtmlCharStyle::underline, &HtmlCharStyle::var};
    for (const auto& e : expected) {
        const auto position = static_cast<ModuleWord>(e.position);
        HtmlCharRecord record = Chars(position);
        for (const auto flag : all) {
            const bool wanted = std::find(e.flags.begin(), e.flags.end(), flag) != e.flags.end();
            EXPECT_EQ(record.style.*flag, wanted ? 1 : 0) << "at " << e.position;
        }
        EXPECT_EQ(record.size, e.size) << "at " << e.position;
        EXPECT_EQ(record.colour, e.colour) << "at " << e.position;
        EXPECT_EQ(Take(record.faces), e.faces) << "at " << e.position;
        // The single queries agree with the record.
        HtmlCharStyle style;
        // Starting at -5, a value that no row expects, shows that the entries really write their
        // results.
        int32_t size = -5, colour = -5;
        char16_t* faces = nullptr;
        ASSERT_EQ(Call("HteGetCharStyle", {model_, position, W(&style)}), 1);
        ASSERT_EQ(Call("HteGetCharSize", {model_, position, W(&size)}), 1);
        ASSERT_EQ(Call("HteGetCharColor", {model_, position, W(&colour)}), 1);
        ASSERT_EQ(Call("HteGetCharFontFaceName", {model_, position, W(&faces)}), 1);
        EXPECT_EQ(style.bold, record.style.bold);
        EXPECT_EQ(size, e.size);
        EXPECT_EQ(colour, e.colour);
        EXPECT_EQ(Take(faces), e.faces);
    }
}

// A run's last position: every position up to it answers as the first, through the reader's
// insertions (before a run, after a row, at the end), and the position after it is another run.
TEST_F(HtmlModel, CharRunLastEndsWhereTheAnswersChange) {
    Setup(u"ab<b>cd<i>e</i></b>fg<font size=2>hi</font>\n");
    ASSERT_EQ(text_.size(), 10u);
    // Three units before "c" turn the text into a b + + + c d e f g h i and the newline, 13 units,
    // with "h" now at 10.
    ASSERT_EQ(Call("HteInsertText", {model_, 2, 3, 1}), 1);  // before "c": answers as c
    ASSERT_EQ(Call("HteInsertRow", {model_, 11, 2}), 1);     // after "h": answers as h
    const ModuleWord length = 15;
    // No unit follows the end of the text, so the appended units take their answers from the one
    // before them.
    ASSERT_EQ(Call("HteInsertText", {model_, length, 2, 1}), 1);  // appended: answers as the last unit
    const ModuleWord end = length + 2;
    // Compares full records, since a run has to break as soon as one of style, size, colour or
    // faces differs.
    const auto same = [&](ModuleWord a, ModuleWord b) {
        HtmlCharRecord x = Chars(a), y = Chars(b);
        const bool equal = x.style == y.style && x.size == y.size && x.colour == y.colour && Take(x.faces) == Take(y.faces);
        return equal;
    };
    struct Case {
        ModuleWord position, last;
    };
    // a b + + + c d e f g h r r i \n + +: the units before c are bold with it.
    const Case cases[] = {{0, 1}, {2, 6}, {5, 6}, {7, 7}, {8, 9}, {10, 13}, {12, 13}, {14, 16}, {16, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(Call("HteGetCharRunLast", {model_, c.position}), c.last) << c.position;
        for (ModuleWord p = c.position; p <= c.last; ++p) EXPECT_TRUE(same(c.position, p)) << c.position << " " << p;
        // Proves that the run is as long as it can be, because the unit after it must answer
        // differently. The final run has no such unit, and reading there would be refused.
        if (c.last + 1 < end) EXPECT_FALSE(same(c.position, c.last + 1)) << c.position;
    }
    // One past the last unit and a negative position both lie outside the text and give -1.
    EXPECT_EQ(Call("HteGetCharRunLast", {model_, end}), -1);
    EXPECT_EQ(Call("HteGetCharRunLast", {model_, -1}), -1);
}

TEST_F(HtmlModel, LinksInOrderWithTargetAndBase) {
    // Text positions are x 0, "ab" 1 and 2, a space 3, c 4, the picture 5, d 6, e 7 and f 8. The
    // link without text is not counted, and the one nested in the mail link adds no entry of its
    // own, which leaves three.
    Setup(u"<p>x<a href=\"one.htm\" target=main>ab</a> <a name=n href=two.htm>c<*img src=p.gif>d</a>"
          u"<a href=empty.htm></a><a href=mailto:me@example.com>e<a href=inner>f</a></a>\n</p>",
          u"<base href=http://example.com/dir//>");
    ASSERT_EQ(Call("HteGetHyperLinkCount", {model_}), 3);
    struct Expected {
        int32_t start, last;
        std::u16string target, frame;
    };
    // Both ends are inclusive, so the second link runs from c through the picture to d. A link
    // without a target attribute gives a null frame, shown as "(none)".
    const Expected expected[] = {{1, 2, u"one.htm", u"main"}, {4, 6, u"two.htm", u"(none)"}, {7, 8, u"mailto:me@example.com", u"(none)"}};
    for (int i = 0; i < 3; ++i) {
        int32_t start = -1, last = -1;
        char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
        ASSERT_EQ(Call("HteGetHyperLinkData", {model_, i, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 1);
        EXPECT_EQ(start, expected[i].start);
        EXPECT_EQ(last, expected[i].last);
        EXPECT_EQ(Take(target), expected[i].target);
        EXPECT_EQ(Take(frame), expected[i].frame);
        // In the markup of these test pages a closing "/>" ends an element without content, so
        // just the first of the two slashes belongs to the address.
        EXPECT_EQ(Take(base), u"http://example.com/dir/");
    }
    int32_t start = 0, last = 0;
    char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
    // Indexes run from 0 to 2; 3 is the first one refused.
    EXPECT_EQ(Call("HteGetHyperLinkData", {model_, 3, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 0);

    // The picture inside the second link carries its link.
    char16_t *url = nullptr, *solidTarget = nullptr, *solidBase = nullptr;
    ASSERT_EQ(Call("HteGetSolidHyperLinkData", {model_, 5, W(&url), W(&solidTarget), W(&solidBase)}), 1);
    EXPECT_EQ(Take(url), u"two.htm");
    EXPECT_EQ(Take(solidTarget), u"(none)");
    EXPECT_EQ(Take(solidBase), u"http://example.com/dir/");
    // Position 0 is the "x" before the first link, so there is no link to report.
    EXPECT_EQ(Call("HteGetSolidHyperLinkData", {model_, 0, W(&url), W(&solidTarget), W(&solidBase)}), 0);
}

TEST_F(HtmlModel, LinksFollowTheReadersInsertions) {
    Setup(u"<a href=a>xy</a><a href=b>z</a>\n");
    // A field header before the first link, an end mark after its text: the second link moves
    // behind both, the first covers its own text only.
    ASSERT_EQ(Call("HteInsertText", {model_, 0, 12, 1}), 1);
    // The text of the first link now stands at 12 and 13, so this insertion at 14 falls exactly
    // between the two links and has to count with the second.
    ASSERT_EQ(Call("HteInsertText", {model_, 14, 5, 1}), 1);
    int32_t start = 0, last = 0;
    char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
    ASSERT_EQ(Call("HteGetHyperLinkData", {model_, 0, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 1);
    // Had the 12 units been counted into the link they stand before, its start would still be 0.
    EXPECT_EQ(std::pair(start, last), std::pair(12, 13));
    Take(target);
    ASSERT_EQ(Call("HteGetHyperLinkData", {model_, 1, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 1);
    // "z" began at 2 and moved by 12 and then by 5, which gives 19.
    EXPECT_EQ(std::pair(start, last), std::pair(19, 19));
    Take(target);
}

TEST_F(HtmlModel, SolidsByTypeInOrderAndRemoved) {
    // Puts at least one solid of ten types on the page, two of them pictures, with attributes that
    // show how lengths, colours, quoting and contents are turned into record words.
    Setup(u"<p>a<*img src=x.gif width=120 height=50% align=middle usemap=#m dynsrc=clip.avi>b"
          u"<*img src=y.gif>\n</p><*hr width=50% size=3 noshade color=#112233><*a name=here>"
          u"<+applet code=A.class codebase=cls width=10 height=20><param name=p value=\"1\"/></applet>"
          u"<*embed src=e.mid width=5 height=6><font color=#0000FF><*marquee behavior=alternate direction=right "
          u"scrollamount=3 scrolldelay=40 loop=infinite bgcolor=#FF0000>{run}</font>"
          u"<*script type=text/javascript>{alert(1)}<*style>{p.x}<!--NOTE: remember--><!--kept--><*custom x=1>\n");
    struct Count {
        int32_t type, count;
    };
    // Type 599 collects markup kept as text, here a plain comment and an unknown element. A
    // comment that begins with NOTE: goes to 506 instead. A type with no solids counts 0 and is
    // not an error.
    for (const auto& [type, count] : {Count{509, 2}, Count{508, 1}, Count{400, 1}, Count{500, 1}, Count{507, 1},
                                      Count{512, 1}, Count{515, 1}, Count{516, 1}, Count{506, 1}, Count{599, 2}, Count{504, 0}}) {
        EXPECT_EQ(Call("HteGetSolidCount", {model_, type}), count) << type;
    }
    // Unlike Take, this copies without freeing: the strings in a solid's record are not the
    // caller's to release.
    const auto text = [](ModuleWord word) { return word != 0 ? std::u16string(reinterpret_cast<const char16_t*>(word)) : u"(none)"; };
    // Reads the first remaining solid of a type. Word 0 repeats the type, and a tag handle other
    // than 0 comes with the record.
    const auto solid = [&](int32_t type, HtmlSolidRecord& record) {
        uint32_t handle = 0;
        EXPECT_EQ(Call("HteGetSolid", {model_, type, 0, W(&record), W(&handle)}), 1) << type;
        EXPECT_NE(handle, 0u);
        EXPECT_EQ(record.words[0], type);
    };
    using namespace solid_word;
    HtmlSolidRecord r;
    solid(509, r);
    // The middle alignment is 3, and each size is followed by its unit: 1 for pixels and 2 for
    // percent, so 120 is followed by 1 and 50 by 2.
    EXPECT_EQ(std::vector<ModuleWord>(r.words.begin() + 1, r.words.begin() + 6), (std::vector<ModuleWord>{3, 120, 1, 50, 2}));
    EXPECT_EQ(text(r.words[kPictureSource]), u"x.gif");
    EXPECT_EQ(text(r.words[kMovieSource]), u"clip.avi");
    EXPECT_EQ(text(r.words[kMapName]), u"m");
    solid(508, r);
    // Colours in solid records keep the order red, green, blue as written, so #112233 is 0x112233.
    // Character colours have red in the lowest byte instead.
    EXPECT_EQ(std::vector<ModuleWord>(r.words.begin() + 2, r.words.begin() + 7), (std::vector<ModuleWord>{50, 2, 3, 1, 0x112233}));
    solid(400, r);
    EXPECT_EQ(text(r.words[kAnchorName]), u"here");
    solid(500, r);
    EXPECT_EQ(text(r.words[kAppletCode]), u"A.class");
    EXPECT_EQ(text(r.words[kAppletCodeBase]), u"cls");
    // Parameters are written out afresh in one form, with the name in capitals and the values
    // quoted, however the page spelled them.
    EXPECT_EQ(text(r.words[kAppletParams]), u"<PARAM name=\"p\" value=\"1\">");
    EXPECT_EQ(r.words[kWidth], 10);
    solid(507, r);
    EXPECT_EQ(text(r.words[kPlugInSource]), u"e.mid");
    solid(512, r);
    // Behaviour and direction are turned into codes, then come scroll amount 3 and delay 40. An
    // infinite loop is -1.
    EXPECT_EQ(std::vector<ModuleWord>(r.words.begin() + 2, r.words.begin() + 7), (std::vector<ModuleWord>{3, 2, 3, 40, -1}));
    EXPECT_EQ(r.words[kMarqueeBackColour], 0xFF0000);
    // The text colour is taken from the FONT element around the marquee, which has no colour
    // attribute of its own.
    EXPECT_EQ(r.words[kMarqueeForeColour], 0x0000FF);
    EXPECT_EQ(text(r.words[kMarqueeText]), u"run");
    solid(515, r);
    EXPECT_EQ(text(r.words[kScriptAttributes]), u"type=\"text/javascript\"");
    EXPECT_EQ(text(r.words[kScriptContent]), u"alert(1)");
    solid(516, r);
    EXPECT_EQ(text(r.words[kScriptContent]), u"p.x");
    solid(506, r);
    // The NOTE: mark and the blank after it are dropped, leaving just the text of the note.
    EXPECT_EQ(text(r.words[kNoteText]), u"remember");
    solid(599, r);
    EXPECT_EQ(text(r.words[kKeptText]), u"<!--kept-->");
    // Indexes close up after a removal, so the unknown element that was second now answers at
    // index 0.
    EXPECT_EQ(Call("HteRemoveSolid", {model_, 599, 0}), 1);
    solid(599, r);
    EXPECT_EQ(text(r.words[kKeptText]), u"<custom x=\"1\">");

    // The reader's solids pass over the pictures: the second is found where the first's
    // placeholder left it.
    const auto unit = [this](size_t nth) {
        size_t at = 0;
        for (size_t i = 0;; ++i, ++at) {
            at = text_.find(kSolidUnit, at);
            if (i == nth) return static_cast<ModuleWord>(at);
        }
    };
    EXPECT_EQ(Call("HteGetSolidStartDP", {model_, 509, 0}), unit(0));
    ReplaceSolid(509);
    // One replacement put in 18 units and took out 1, so whatever follows has moved by 17.
    EXPECT_EQ(Call("HteGetSolidStartDP", {model_, 509, 0}), unit(1) + 17);
    ReplaceSolid(509);
    EXPECT_EQ(Call("HteGetSolidCount", {model_, 509}), 0);
    EXPECT_EQ(Call("HteGetSolidStartDP", {model_, 509, 0}), -1);
    // The rule is the third solid unit on the page and follows both pictures, so it has moved by 2
    // * 17 = 34. Removing solids of one type leaves the others listed.
    EXPECT_EQ(Call("HteGetSolidStartDP", {model_, 508, 0}), unit(2) + 34);
    uint32_t handle = 0;
    // With no picture left, index 0 is already out of range for reading as well as for removing.
    EXPECT_EQ(Call("HteGetSolid", {model_, 509, 0, W(&r), W(&handle)}), 0);
    EXPECT_EQ(Call("HteRemoveSolid", {model_, 509, 0}), 0);
}

TEST_F(HtmlModel, ClickableMapOfAPicture) {
    Setup(u"<map name=m><area shape=rect coords=\"1,2,3\" href=a.htm target=t/><area shape=circle coords=5,5,0 nohref/>"
          u"<area shape=default href=d.htm/><area shape=star coords=1/></map><*img src=p.gif usemap=#m><*img usemap=#none>\n");
    // The map leaves no text behind, so the pictures are units 0 and 1. The second names a map
    // that the page does not have, and so has no map data.
    EXPECT_EQ(Call("HteDoesHaveClickableMapData", {model_, 2, 0}), 1);
    EXPECT_EQ(Call("HteDoesHaveClickableMapData", {model_, 2, 1}), 0);
    const HtmlMapData* data = nullptr;
    uint32_t handle = 0;
    // The data is reached through a pointer that is valid as long as the handle is, so it has to
    // be read before the handle is freed further down.
    ASSERT_EQ(Call("HteGetClickableMapData", {model_, 2, 0, W(&data), W(&handle)}), 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<int32_t>({data->one, data->zero, data->minusOne, data->code}), (std::vector<int32_t>{1, 0, -1, 511}));
    ASSERT_NE(data->element, nullptr);
    EXPECT_EQ(data->element->code, 511);
    EXPECT_EQ(std::u16string(data->element->name), u"m");
    EXPECT_EQ(data->element->last, 0);
    const HtmlMapAreaList& list = *data->element->areas;
    ASSERT_EQ(list.count, 4);
    const auto text = [](const char16_t* t) { return t != nullptr ? std::u16string(t) : u"(none)"; };
    struct Expected {
        int32_t shape;
        std::u16string coords, link, target;
        int32_t noLink;
    };
    // Shapes are 1 for rect, 2 for circle, 4 for default and 0 for an unknown word. An area counts
    // as having no link when it says nohref and also when it just lacks href, as the last one
    // does.
    const Expected expected[] = {{1, u"1,2,3", u"a.htm", u"t", 0}, {2, u"5,5,0", u"(none)", u"(none)", 1},
                                 {4, u"(none)", u"d.htm", u"(none)", 0}, {0, u"1", u"(none)", u"(none)", 1}};
    for (int i = 0; i < 4; ++i) {
        const HtmlMapAreaEntry& area = list.entries[i];
        // Areas are numbered from 1 in page order, while the entries array starts at 0.
        EXPECT_EQ(area.number, i + 1);
        EXPECT_EQ(area.shape, expected[i].shape);
        EXPECT_EQ(text(area.coords), expected[i].coords);
        EXPECT_EQ(text(area.link), expected[i].link);
        EXPECT_EQ(text(area.target), expected[i].target);
        EXPECT_EQ(area.noLink, expected[i].noLink);
    }
    EXPECT_EQ(Call("HteGlobalFreeTagUniqueDataALL", {handle}), 1);
    // A handle can be freed once; the second attempt is refused.
    EXPECT_EQ(Call("HteGlobalFreeTagUniqueDataALL", {handle}), 0);
    EXPECT_EQ(Call("HteGetClickableMapData", {model_, 1, 0, W(&data), W(&handle)}), 0);  // kind 2 only
}

TEST_F(HtmlModel, TablesWithGridSpansAndAttributes) {
    // The first table tests spans, values inherited from a row and a table nested in a cell. The
    // second one is there to take the first one's place later on.
    Setup(u"<p>before\n</p><table border=3 bordercolor=#00FF00 width=400 bgcolor=silver>"
          u"<tr bgcolor=#0000FF align=right><th colspan=2>H\n</th><td rowspan=2 width=30%>R\n</td></tr>"
          u"<tr><td>a<b>b</b>\n</td><td bgcolor=red align=center><table><tr><td>in\n</td></tr></table></td></tr></table>"
          u"<table><tr><td>second\n</td></tr></table><p>after\n</p>");
    ASSERT_EQ(Call("HteGetTableCount", {model_}), 2);
    uint32_t handle = 0;
    int32_t start = 0, end = 0;
    ASSERT_EQ(Call("HteGetTableData", {model_, 0, W(&handle), W(&start), W(&end)}), 1);
    // "before" and its newline take positions 0 to 6, so the table starts at 7. Its end is
    // inclusive, hence the + 1 in the length below. The text of the nested table is part of the
    // outer one.
    EXPECT_EQ(start, 7);
    EXPECT_EQ(text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)), u"H\nR\nab\nin\n");
    const auto* table = TheHtmlTagData().FindAs<HtmlTableDatum>(handle);
    ASSERT_NE(table, nullptr);
    const HtmlTableModel& model = table->table;
    // The grid has 3 columns because the first header spans 2 and the cell beside it adds 1. A
    // width unit of 1 means pixels.
    EXPECT_EQ(std::vector<int32_t>({model.border, model.borderColour, model.width, model.widthUnit, model.backColour, model.rows, model.columns}),
              (std::vector<int32_t>{3, 0x00FF00, 400, 1, 0xC0C0C0, 2, 3}));
    // The nested table adds neither a cell here nor a table to the count; its text lies in the
    // cell that holds it.
    ASSERT_EQ(model.cellCount, 4);
    ASSERT_EQ(model.cells, table->cells.data());
    struct Expected {
        int32_t row, column, rowSpan, columnSpan, textStart, textEnd, width, widthUnit, back, alignment, header;
    };
    // Text positions count from the start of the table, ends included: "H" and its newline are 0
    // to 1. The first row's blue background and right alignment pass to cells that set neither;
    // blue reads 0xFF0000 because red is the lowest byte. The third cell has no background at all,
    // so it gives -1 and not the table's silver.
    const Expected expected[] = {{0, 0, 1, 2, 0, 1, 0, 0, 0xFF0000, 11, 1},
                                 {0, 2, 2, 1, 2, 3, 30, 2, 0xFF0000, 11, 0},
                                 {1, 0, 1, 1, 4, 6, 0, 0, -1, 10, 0},
                                 {1, 1, 1, 1, 7, 9, 0, 0, 0x0000FF, 5, 0}};
    for (int i = 0; i < 4; ++i) {
        const HtmlTableCellModel& c = model.cells[i];
        const Expected& e = expected[i];
        // Comparing whole vectors prints all the fields of a cell when one of them differs.
        EXPECT_EQ(std::vector<int32_t>({c.row, c.column, c.rowSpan, c.columnSpan, c.textStart, c.textEnd, c.width,
                                        c.widthUnit, c.backColour, c.alignment, c.header}),
                  std::vector<int32_t>({e.row, e.column, e.rowSpan, e.columnSpan, e.textStart, e.textEnd, e.width,
                                        e.widthUnit, e.back, e.alignment, e.header}))
            << "cell " << i;
    }
    // Table text keeps its characters; paragraphs inside are blocks of kind 20.
    EXPECT_EQ(Chars(start + 5).style.bold, 1);
    EXPECT_EQ(Para(start).record.element, 20);
    // The page width follows from the 400 pixels of the first table.
    EXPECT_EQ(Call("HteGetHtmlExpressPageWidth", {model_}), 400);

    // An edit before the table moves it; the reader's conversion (delete the range, a row of 19
    // units in its place) makes the second table the first.
    ASSERT_EQ(Call("HteInsertText", {model_, 0, 3, 3}), 1);
    // The table starts at 10 after the first insertion, so 14 is where the cell "ab" begins. The
    // new units have to count as part of that cell and not of the one before it.
    ASSERT_EQ(Call("HteInsertText", {model_, start + 3 + 4, 18, 2}), 1);  // a placeholder in the cell "ab"
    uint32_t again = 0;
    int32_t start2 = 0, end2 = 0;
    ASSERT_EQ(Call("HteGetTableData", {model_, 0, W(&again), W(&start2), W(&end2)}), 1);
    // The start moves by the 3 units inserted before the table, the end by those and the 18 inside
    // it, 21 in all.
    EXPECT_EQ(std::pair(start2, end2), std::pair(start + 3, end + 21));
    const auto& cells = TheHtmlTagData().FindAs<HtmlTableDatum>(again)->cells;
    // The cell still begins at 4 and now ends at 6 + 18 = 24. The cell after it moves as a whole,
    // from 7 to 9 to 25 to 27.
    EXPECT_EQ(std::pair(cells[2].textStart, cells[2].textEnd), std::pair(4, 24));
    EXPECT_EQ(std::pair(cells[3].textStart, cells[3].textEnd), std::pair(25, 27));
    // A table whose whole range is deleted leaves the count, so index 0 passes to the next table.
    ASSERT_EQ(Call("HteDeleteText", {model_, start2, end2 - start2 + 1}), 1);
    ASSERT_EQ(Call("HteInsertRow", {model_, start2, 19}), 1);
    EXPECT_EQ(Call("HteGetTableCount", {model_}), 1);
    ASSERT_EQ(Call("HteGetTableData", {model_, 0, W(&again), W(&start2), W(&end2)}), 1);
    // The second table directly followed the first, so it now begins where the first did, at 7 +
    // 3, plus the 19 units of the row.
    EXPECT_EQ(start2, start + 3 + 19);
    EXPECT_EQ(end2 - start2 + 1, 7);
    ASSERT_EQ(Call("HteDeleteText", {model_, start2, 7}), 1);
    EXPECT_EQ(Call("HteGetTableCount", {model_}), 0);
    EXPECT_EQ(Call("HteGetTableData", {model_, 0, W(&again), W(&start2), W(&end2)}), 0);
}

TEST_F(HtmlModel, DocumentInformationAndKeptBlocks) {
    Setup(u"text\n", u"<*title>{The page}<meta name=Keywords content=\"a, b\"/><base href=http://h/x//>",
          u"<body bgcolor=#FFFFFF text=navy background=back.gif/>");
    char16_t* text = nullptr;
    ASSERT_EQ(Call("HteGetTitleText", {model_, W(&text)}), 1);
    EXPECT_EQ(Take(text), u"The page");
    ASSERT_EQ(Call("HteGetKeyWords", {model_, W(&text)}), 1);
    EXPECT_EQ(Take(text), u"a, b");
    EXPECT_EQ(Call("HteGetBackColor", {model_}), 0xFFFFFF);
    // Navy is #000080 and comes back with red in the lowest byte, as 0x800000.
    EXPECT_EQ(Call("HteGetTextColor", {model_}), 0x800000);
    char16_t *url = nullptr, *base = nullptr;
    ASSERT_EQ(Call("HteGetBackImage", {model_, W(&url), W(&base)}), 1);
    EXPECT_EQ(Take(url), u"back.gif");
    EXPECT_EQ(Take(base), u"http://h/x/");
    // This page has no table with a width, so no page width is known and the answer is 0.
    EXPECT_EQ(Call("HteGetHtmlExpressPageWidth", {model_}), 0);

    HtmlDataBlock kept[3];
    // Hands back the head and body-attribute blocks for later use. The copies are the caller's and
    // are freed at the end of the test.
    ASSERT_EQ(Call("HteGetHTB", {model_, W(&kept[0]), W(&kept[1]), W(&kept[2])}), 1);
    for (int i = 0; i < 2; ++i) {
        const auto* stream = TheHtmlTagData().FindAs<HtmlTagStreamDatum>(kept[i].tagData[0]);
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(stream->stream.events.empty());
    }
    EXPECT_EQ(kept[2].text, nullptr);  // the body is not kept
    EXPECT_EQ(kept[2].tagData[0], 0u);
    // The copies set up another model alike.
    const ModuleWord other = Call("HteInitialize", {});
    // The third block is empty here, so a model has to accept a page without body text.
    ASSERT_EQ(Call("HteSetupDocument", {other, 1, W(&kept[0]), W(&kept[1]), W(&kept[2])}), 1);
    ASSERT_EQ(Call("HteGetTitleText", {other, W(&text)}), 1);
    EXPECT_EQ(Take(text), u"The page");
    EXPECT_EQ(Call("HteTerminate", {other}), 1);
    for (auto& block : kept) FreeHtmlTestBlock(block);
}

TEST_F(HtmlModel, PageWithoutInformation) {
    // Has neither text nor attributes, so each query must show that the information is absent and
    // not some default value.
    Setup(u"");
    char16_t* text = nullptr;
    EXPECT_EQ(Call("HteGetTitleText", {model_, W(&text)}), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(Call("HteGetKeyWords", {model_, W(&text)}), 0);
    // Colours report absence as -1, since 0 would be black.
    EXPECT_EQ(Call("HteGetBackColor", {model_}), -1);
    EXPECT_EQ(Call("HteGetTextColor", {model_}), -1);
    char16_t *url = nullptr, *base = nullptr;
    EXPECT_EQ(Call("HteGetBackImage", {model_, W(&url), W(&base)}), 0);
    HtmlParaInfo info;
    EXPECT_EQ(Call("HteGetParaStyle", {model_, 0, W(&info)}), 0);
    EXPECT_EQ(Call("HteGetHyperLinkCount", {model_}), 0);
    EXPECT_EQ(Call("HteGetTableCount", {model_}), 0);
}

TEST_F(HtmlModel, NestingSpansAndGridsStayBounded) {
    std::u16string page;
    // Deeper than a page would ordinarily nest. The elements are all closed again, so that a depth
    // limit which lost track of the closing tags would leave the text after them italic.
    for (int i = 0; i < 600; ++i) page += u"<i>";
    page += u"deep";
    for (int i = 0; i < 600; ++i) page += u"</i>";
    page += u"<b>after</b>\n<table><tr><td colspan=9999 rowspan=-3>a\n</td>";
    for (int i = 0; i < 300; ++i) page += u"<td>c\n</td>";
    page += u"</tr></table>";
    Setup(page);
    EXPECT_EQ(Chars(0).style.italic, 1);
    // "deep" takes positions 0 to 3, so 4 is the first unit of "after".
    const HtmlCharRecord after = Chars(4);
    EXPECT_EQ(std::pair(after.style.italic, after.style.bold), std::pair(0, 1));  // the deep elements all closed
    uint32_t handle = 0;
    int32_t start = 0, end = 0;
    ASSERT_EQ(Call("HteGetTableData", {model_, 0, W(&handle), W(&start), W(&end)}), 1);
    const HtmlTableModel& table = TheHtmlTagData().FindAs<HtmlTableDatum>(handle)->Model();
    EXPECT_EQ(table.columns, 256);
    // The first cell's span is cut from 9999 to 64 columns, which leaves 256 - 64 = 192 single
    // cells in the row. The other 108 of the 300 are dropped, so 193 cells remain.
    ASSERT_EQ(table.cellCount, 1 + 256 - 64);
    // A negative row span is raised to 1.
    EXPECT_EQ(std::pair(table.cells[0].columnSpan, table.cells[0].rowSpan), std::pair(64, 1));
    EXPECT_EQ(table.cells[table.cellCount - 1].column, 255);
}

TEST_F(HtmlModel, BadHandlesArgumentsAndWriterEntriesRefuse) {
    Setup(u"ab\n");
    HtmlParaInfo info;
    HtmlCharStyle style;
    int32_t value = 0;
    // A number that no model was given, so the entries must refuse it by lookup.
    const ModuleWord bad = model_ + 1000;
    EXPECT_EQ(Call("HteGetParaStyle", {bad, 0, W(&info)}), 0);
    // A null out-parameter is refused, not written through.
    EXPECT_EQ(Call("HteGetParaStyle", {model_, 0, 0}), 0);
    EXPECT_EQ(Call("HteGetCharStyle", {model_, -1, W(&style)}), 0);
    // The text has 3 units, at positions 0 to 2, so 3 is the first one without attributes.
    EXPECT_EQ(Call("HteGetCharSize", {model_, 3, W(&value)}), 0);
    EXPECT_EQ(Call("HteGetBackColor", {bad}), -1);
    EXPECT_EQ(Call("HteGetSolidStartDP", {bad, 509, 0}), -1);
    EXPECT_EQ(Call("HteGetSolidCount", {model_, 12345}), 0);
    // The second argument is 1 in the setups that succeed; with 2 the call is refused.
    EXPECT_EQ(Call("HteSetupDocument", {model_, 2, 0, 0, 0}), 0);
    EXPECT_EQ(Call("HteInsertText", {model_, 4, 1, 1}), 0);   // past the end
    EXPECT_EQ(Call("HteInsertText", {model_, 0, -1, 1}), 0);
    EXPECT_EQ(Call("HteDeleteText", {model_, 1, 3}), 0);      // runs past the end
    EXPECT_EQ(Call("HteDeleteText", {model_, -1, 1}), 0);
    // The count alone equals the limit, so together with the 3 units already there it goes past
    // it.
    EXPECT_EQ(Call("HteInsertText", {model_, 0, HtmlPositionMap::kMaxLength, 1}), 0);
    EXPECT_EQ(Para(2).start, 0);                               // nothing changed
    EXPECT_EQ(Call("HteTerminate", {bad}), 0);
    EXPECT_EQ(Call("HteGlobalFreeTagUniqueDataALL", {0}), 0);
    // Handles of 0 and below match no tag data, so there is nothing to free.
    EXPECT_EQ(Call("HteGlobalFreeTagUniqueDataALL", {-7}), 0);
    // The entries that set values exist and take these arguments but answer 0, so a caller can
    // tell that nothing was stored.
    for (const auto* name : {"HteSetTitleText", "HteSetKeyWords", "HteSetBackImage"}) {
        EXPECT_EQ(Call(name, {model_, 0}), 0) << name;
    }
    for (const auto* name : {"HteSetBackColor", "HteSetTextColor", "HteSetCharSet"}) {
        EXPECT_EQ(Call(name, {model_, 0x1000000}), 0) << name;
    }
    EXPECT_EQ(Call("HteAddSolid", {model_, 509, 0, 0}), 0);
}

// A page through the parser library into the model.
class HtmlModelOfParsedPage : public HtmlModel {
protected:
    // Runs a page through the parser library and sets up the model from the three resulting
    // blocks, leaving text_ as the parsed body text. The parser is made and ended inside this
    // method; the model is the fixture's.
    void Parse(const std::string& page) {
        ASSERT_TRUE(EnsureParserLibraryRegistered(TheModuleTable()));
        const ModuleTable::Handle parserModule = TheModuleTable().Load(kParserLibraryName);
        ASSERT_NE(parserModule, nullptr);
        const auto call = [parserModule](std::string_view name, std::initializer_list<ModuleWord> arguments) {
            const std::vector<ModuleWord> words(arguments);
            return TheModuleTable().GetEntry(parserModule, name)->Call(words).value_or(0);
        };
        const ModuleWord parser = call("HP_InitializeParser", {});
        const std::u16string rules(InstalledParserRuleFile());
        // The rules are loaded before parsing, and a failure at either step ends the helper.
        ASSERT_EQ(call("HP_SetRuleFile", {parser, W(rules.c_str())}), 1);
        const std::u16string source = Utf8ToUtf16(page);
        ASSERT_EQ(call("HP_ParseHtml", {parser, W(source.c_str())}), 1);
        HtmlDataBlock blocks[3];
        // Same order as the block parameters of HteSetupDocument. HP_ChangeBlock picks the block
        // that the next HP_GetHtmlData returns.
        const uint32_t names[3] = {kHeadBlock, kBodyAttributesBlock, kBodyTextBlock};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(call("HP_ChangeBlock", {parser, names[i]}), 1);
            ASSERT_EQ(call("HP_GetHtmlData", {parser, W(&blocks[i])}), 1);
        }
        // The parser and its module go away before the blocks are read, which works because the
        // blocks hold data of their own, freed at the end of this method.
        static_cast<void>(call("HP_DeleteContents", {parser}));
        static_cast<void>(call("HP_TerminateParser", {parser}));
        static_cast<void>(TheModuleTable().Free(parserModule));
        // A null text pointer cannot be given to assign, so an empty literal stands in for it.
        text_.assign(blocks[2].text != nullptr ? blocks[2].text : u"", blocks[2].length);
        ASSERT_EQ(Call("HteSetupDocument", {model_, 1, W(&blocks[0]), W(&blocks[1]), W(&blocks[2])}), 1);
        for (auto& block : blocks) FreeHtmlTestBlock(block);
    }
    // Gives the first place where the text occurs. Text that is not there turns npos into a
    // position that the model refuses, so the query then fails.
    ModuleWord At(std::u16string_view what) const { return static_cast<ModuleWord>(text_.find(what)); }
};

TEST_F(HtmlModelOfParsedPage, HeadingsListsRunsLinksAndTables) {
    // Leaves out closing tags for list items, table cells and rows, as real pages do, so the
    // parser has to close them before the model sees its events.
    std::string page = "<html><head><title>T</title><base href=\"http://h/d/\"></head><body bgcolor=#FFFFFF>"
                       "<h1>Head</h1><p align=center>Centre <em><strong>both</strong></em> <font size=3>three</font></p>"
                       "<p><a href=x.htm target=f>link</a><img src=a.gif usemap=#m></p>"
                       "<map name=m><area shape=rect coords=1,2,3,4 href=r.htm></map><ol type=a>";
    // Goes one item past the 26 letters of the alphabet; item 27 must have the zero-based counter
    // 26.
    for (int i = 1; i <= 27; ++i) page += "<li>i" + std::to_string(i);
    page += "</ol><table border=1><tr><th>H<td bgcolor=red>c</table><hr>"
            "<applet code=A.class><param name=p value=1></applet><!--NOTE: n--><!--c--><input type=text>"
            "<script>go()</script></body></html>";
    Parse(page);
    EXPECT_EQ(Para(At(u"Head")).record.element, 3);
    const HtmlParaInfo centred = Para(At(u"Centre"));
    EXPECT_EQ(centred.record.element, 1);
    EXPECT_EQ(centred.record.alignment, kAlignCentre);
    const HtmlCharRecord both = Chars(At(u"both"));
    // Both elements open at the same character, so both flags have to be set and the sum is 2.
    EXPECT_EQ(both.style.em + both.style.strong, 2);
    EXPECT_EQ(Chars(At(u"three")).size, 3);
    const HtmlParaInfo last = Para(At(u"i27"));
    EXPECT_EQ(last.record.element, 13);
    EXPECT_EQ(last.listCounter, 26);
    EXPECT_EQ(last.record.leftIndent, 1);

    ASSERT_EQ(Call("HteGetHyperLinkCount", {model_}), 1);
    int32_t start = 0, end = 0;
    char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
    ASSERT_EQ(Call("HteGetHyperLinkData", {model_, 0, W(&start), W(&end), W(&target), W(&frame), W(&base)}), 1);
    EXPECT_EQ(text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)), u"link");
    EXPECT_EQ(Take(target), u"x.htm");
    EXPECT_EQ(Take(frame), u"f");
    EXPECT_EQ(Take(base), u"http://h/d/");
    const ModuleWord picture = Call("HteGetSolidStartDP", {model_, 509, 0});
    EXPECT_EQ(text_[static_cast<size_t>(picture)], kSolidUnit);
    // The position found for the picture serves as the key for its map, tying the two queries
    // together.
    EXPECT_EQ(Call("HteDoesHaveClickableMapData", {model_, 2, picture}), 1);
    EXPECT_EQ(Call("HteGetSolidCount", {model_, 508}), 1);
    EXPECT_EQ(Call("HteGetBackColor", {model_}), 0xFFFFFF);
    char16_t* title = nullptr;
    ASSERT_EQ(Call("HteGetTitleText", {model_, W(&title)}), 1);
    EXPECT_EQ(Take(title), u"T");

    // Solids with what they hold.
    const auto solidText = [this](int32_t type, int word) {
        HtmlSolidRecord record;
        uint32_t tag = 0;
        EXPECT_EQ(Call("HteGetSolid", {model_, type, 0, W(&record), W(&tag)}), 1) << type;
        const auto* text = reinterpret_cast<const char16_t*>(record.words[static_cast<size_t>(word)]);
        std::u16string copy = text != nullptr ? text : u"(none)";
        EXPECT_EQ(Call("HteRemoveSolid", {model_, type, 0}), 1);
        return copy;
    };
    EXPECT_EQ(solidText(500, solid_word::kAppletParams), u"<PARAM name=\"p\" value=\"1\">");
    EXPECT_EQ(solidText(506, solid_word::kNoteText), u"n");
    EXPECT_EQ(solidText(599, solid_word::kKeptText), u"<!--c-->");
    // The second call for this type: the comment was removed by the first, so the form field kept
    // as markup comes up, with its value quoted.
    EXPECT_EQ(solidText(599, solid_word::kKeptText), u"<input type=\"text\">");
    EXPECT_EQ(solidText(515, solid_word::kScriptContent), u"go()");

    ASSERT_EQ(Call("HteGetTableCount", {model_}), 1);
    uint32_t handle = 0;
    ASSERT_EQ(Call("HteGetTableData", {model_, 0, W(&handle), W(&start), W(&end)}), 1);
    // The cells end in newlines that the page does not contain, one for each cell.
    EXPECT_EQ(text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)), u"H\nc\n");
    const HtmlTableModel& table = TheHtmlTagData().FindAs<HtmlTableDatum>(handle)->table;
    ASSERT_EQ(table.cellCount, 2);
    EXPECT_EQ(table.border, 1);
    EXPECT_EQ(table.cells[0].header, 1);
    EXPECT_EQ(std::pair(table.cells[0].textStart, table.cells[0].textEnd), std::pair(0, 1));
    EXPECT_EQ(table.cells[1].backColour, 0x0000FF);
    EXPECT_EQ(std::pair(table.cells[1].textStart, table.cells[1].textEnd), std::pair(2, 3));
}

// The position map against a plain list of units, each the slot and part it answers for.
TEST(HtmlPositionMapTest, EditSequencesMatchANaiveList) {
    using Join = HtmlPositionMap::Join;
    using Part = HtmlPositionMap::Part;
    struct Edit {
        bool insert;
        int64_t position, count;
        Join join = Join::kNext;
    };
    // Written by hand for a text of 10 units. They cover inserting at both ends, deleting all
    // units and filling again, and replacing a unit by 18 others: an insertion at 5 pushes unit 5
    // to 23, where it is deleted.
    const std::vector<std::vector<Edit>> sequences = {
        {{true, 0, 3}, {true, 13, 2}, {false, 1, 4}, {true, 5, 1}},
        {{false, 0, 10}, {true, 0, 5}, {false, 2, 2}, {true, 3, 1, Join::kPrevious}},
        {{true, 5, 18}, {false, 23, 1}, {true, 5, 18}, {false, 5, 18}, {false, 5, 18}},
        {{false, 3, 4}, {true, 3, 19, Join::kPrevious}, {true, 22, 2}, {false, 2, 3}},  // a table's row
        {{true, 0, 2, Join::kPrevious}, {true, 12, 1, Join::kPrevious}, {false, 7, 6}},
    };
    // A fixed seed makes the generated edits the same on each run, so a failing sequence number
    // can be looked at again.
    std::mt19937 random(80);
    std::vector<std::vector<Edit>> all = sequences;
    for (int s = 0; s < 40; ++s) {
        std::vector<Edit> edits;
        int64_t length = 10;
        for (int e = 0; e < 60; ++e) {
            // An empty text has nothing to delete, so the edit must then be an insertion.
            const bool insert = length == 0 || random() % 2 == 0;
            // An insertion may stand at the very end, which gives one more choice than a deletion
            // has.
            const int64_t position = static_cast<int64_t>(random() % static_cast<uint32_t>(length + (insert ? 1 : 0)));
            // A deletion is held to the units left after its position and to 6 at most, so that
            // generated edits are ones the map has to accept.
            const int64_t count = insert ? 1 + random() % 5 : 1 + random() % static_cast<uint32_t>(std::min<int64_t>(length - position, 6));
            edits.push_back({insert, position, count, random() % 3 == 0 ? Join::kPrevious : Join::kNext});
            length += insert ? count : -count;
        }
        all.push_back(edits);
    }
    struct Unit {
        uint32_t slot;
        Part part;
    };
    // After each edit the whole map is compared with the list, so an error shows at the edit that
    // caused it.
    for (size_t s = 0; s < all.size(); ++s) {
        HtmlPositionMap map;
        map.Reset(10);
        std::vector<Unit> naive;
        for (uint32_t i = 0; i < 10; ++i) naive.push_back({i, Part::kUnit});
        for (const Edit& edit : all[s]) {
            if (edit.insert) {
                ASSERT_TRUE(map.Insert(edit.position, edit.count, edit.join));
                const auto p = static_cast<size_t>(edit.position);
                // Slot 10 is one past the last of the 10 units. It remains the answer for units
                // added at the end without joining the previous one, and for those put into an
                // empty list.
                Unit joined{10, Part::kGap};
                // New units answer for a neighbour: as its tail when joined to the one before, as
                // its gap when joined to the one after. A neighbour that is itself inserted passes
                // on its own slot and part. At position 0 there is no previous unit, so the join
                // falls through to the next.
                if (edit.join == Join::kPrevious && p > 0) {
                    joined = naive[p - 1];
                    if (joined.part == Part::kUnit) joined.part = Part::kTail;
                } else if (p < naive.size()) {
                    joined = naive[p];
                    if (joined.part == Part::kUnit) joined.part = Part::kGap;
                }
                naive.insert(naive.begin() + edit.position, static_cast<size_t>(edit.count), joined);
            } else {
                ASSERT_TRUE(map.Delete(edit.position, edit.count));
                naive.erase(naive.begin() + edit.position, naive.begin() + edit.position + edit.count);
            }
            ASSERT_EQ(map.CurrentLength(), static_cast<int64_t>(naive.size())) << "sequence " << s;
            for (size_t i = 0; i < naive.size(); ++i) {
                HtmlPositionMap::Location location;
                ASSERT_TRUE(map.Locate(static_cast<int64_t>(i), location));
                ASSERT_EQ(location.slot, naive[i].slot) << "sequence " << s << " position " << i;
                ASSERT_EQ(location.part, naive[i].part) << "sequence " << s << " position " << i;
                // A slot's position is that of its original unit, so the check skips gaps and
                // tails.
                if (naive[i].part == Part::kUnit) EXPECT_EQ(map.UnitPosition(naive[i].slot), static_cast<int64_t>(i));
            }
            for (uint32_t o = 0; o < 10; ++o) {
                // A slot counts as alive while its own unit remains. Inserted units that still
                // answer for a deleted one do not keep it alive.
                const bool alive = std::any_of(naive.begin(), naive.end(), [o](const Unit& u) { return u.slot == o && u.part == Part::kUnit; });
                EXPECT_EQ(map.IsAlive(o), alive);
            }
        }
    }
}

TEST(HtmlPositionMapTest, ManyEditsStayFast) {
    HtmlPositionMap map;
    map.Reset(5'000'000);
    // Tens of thousands of placeholders, each with its unit deleted, from the front to the back.
    for (int64_t i = 0; i < 50'000; ++i) {
        // Asks for the current position each time, because the replacements made so far have moved
        // the unit: for i = 2 it stands at 200 + 2 * 17 = 234.
        const int64_t p = map.UnitPosition(static_cast<uint32_t>(i * 100));
        ASSERT_TRUE(map.Insert(p, 18));
        ASSERT_TRUE(map.Delete(p + 18, 1));
    }
    // Each of the 50,000 rounds adds 17 units, 850,000 in all.
    EXPECT_EQ(map.CurrentLength(), 5'000'000 + 50'000 * 17);
    // The last unit replaced was 4,999,900, so this one survives and has moved by the full amount.
    EXPECT_EQ(map.UnitPosition(4'999'999), 4'999'999 + 50'000 * 17);
}

}  // namespace
}  // namespace plat::html
