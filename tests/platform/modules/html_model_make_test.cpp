// The model's writer entries: a model filled through them makes a page (HteMakeHTML and the
// parser's HP_MakeHtmlEx / HP_MakePartHtml) that gumbo reads back with the same elements and
// texts, and no text of the document becomes markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/util/utf16_string.h"
#include "tests/support/html_dom_text.h"
#include "tests/support/html_tag_page.h"

namespace plat::html::make_test {
namespace {

using testing::Dom;

// Turns an object or string pointer into the word the module entries take. The cast keeps nothing
// alive, so what the pointer names must outlive the call.
template <typename T>
ModuleWord W(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

// Loads both libraries through the module table and gives each test a fresh model and a fresh
// parser. Tests call entries by name with plain words. The Para, Style and Solid helpers describe
// ranges and objects to the model, and Make then has the model produce three blocks and the parser
// library turn them into markup.
class HtmlModelMake : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before Load, which finds the libraries in the table by name.
        ASSERT_TRUE(EnsureHtmlModelLibraryRegistered(TheModuleTable()));
        ASSERT_TRUE(EnsureParserLibraryRegistered(TheModuleTable()));
        model_ = TheModuleTable().Load(kHtmlModelLibraryName);
        parserModule_ = TheModuleTable().Load(kParserLibraryName);
        ASSERT_NE(model_, nullptr);
        ASSERT_NE(parserModule_, nullptr);
        EXPECT_EQ(Hte("HteInitValueForMake", {}), 1);
        handle_ = Hte("HteInitialize", {});
        parser_ = Hp("HP_InitializeParser", {});
        // Handle 0 means failure here. A fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(handle_, 0);
        ASSERT_NE(parser_, 0);
    }
    void TearDown() override {
        // Both handles end while their modules are still loaded, because the ending calls
        // themselves go through the modules' entries.
        EXPECT_EQ(Hte("HteTerminate", {handle_}), 1);
        EXPECT_EQ(Hp("HP_TerminateParser", {parser_}), 1);
        static_cast<void>(TheModuleTable().Free(model_));
        static_cast<void>(TheModuleTable().Free(parserModule_));
    }
    // Looks the entry up by name and passes it the words. The result is empty when the entry does
    // not accept that number of arguments. Both failures return 0, which is also how entries
    // refuse a call, so the checks inside are what keep a misspelt name from passing as an
    // expected refusal.
    static ModuleWord CallIn(ModuleTable::Handle module, std::string_view name, std::initializer_list<ModuleWord> arguments) {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module, name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr) return 0;
        const std::vector<ModuleWord> words(arguments);
        const auto result = entry->Call(words);
        EXPECT_TRUE(result.has_value()) << name << " takes another number of arguments";
        return result.value_or(0);
    }
    ModuleWord Hte(std::string_view name, std::initializer_list<ModuleWord> arguments) const {
        return CallIn(model_, name, arguments);
    }
    ModuleWord Hp(std::string_view name, std::initializer_list<ModuleWord> arguments) const {
        return CallIn(parserModule_, name, arguments);
    }

    // Describes the paragraph from first to last, where last is the final unit itself and not one
    // past it: "Heading" at the start of a text is 0 to 6.
    void Para(ModuleWord first, ModuleWord last, int32_t element, int32_t alignment = kAlignLeft, int32_t indent = 0) {
        // The record is filled by position, so the order of its fields matters: element first,
        // alignment third, left indent fourth.
        HtmlParaRecord record{element, 0, alignment, indent, 0, 0};
        ASSERT_EQ(Hte("HteSetParaStyle", {handle_, first, last, W(&record)}), 1);
    }
    // Takes a pointer to the flag's member, so one helper serves any style flag. One call sets one
    // flag over an inclusive range.
    void Style(ModuleWord first, ModuleWord last, int32_t HtmlCharStyle::*flag) {
        HtmlCharStyle style;
        style.*flag = 1;
        ASSERT_EQ(Hte("HteSetCharStyle", {handle_, first, last, W(&style)}), 1);
    }
    // A solid record; texts by word.
    void Solid(ModuleWord position, int32_t type, std::initializer_list<std::pair<int, ModuleWord>> words) {
        HtmlSolidRecord record;
        // The type goes into the record as well as into the call. The entry refuses a record whose
        // own type differs from the one passed.
        record.words[solid_word::kType] = type;
        for (const auto& [word, value] : words) record.words[word] = value;
        ASSERT_EQ(Hte("HteAddSolid", {handle_, position, type, W(&record)}), 1) << type;
    }

    // The page of text, or only its body's markup.
    std::u16string Make(const std::u16string& text, bool part = false) {
        // The blocks hold, in order, the head, the body's attributes and the body's text. The
        // partial page needs only the third.
        HtmlDataBlock blocks[3];
        // The text goes with its length, so zero units inside it are not taken for its end. The
        // checks here are EXPECT because gtest's ASSERT works only in functions that return
        // nothing.
        EXPECT_EQ(Hte("HteMakeHTML", {handle_, W(text.c_str()), static_cast<ModuleWord>(text.size()), 0, W(&blocks[0]),
                                      W(&blocks[1]), W(&blocks[2])}),
                  1);
        char16_t* out = nullptr;
        int32_t length = -1;
        if (part) EXPECT_EQ(Hp("HP_MakePartHtml", {parser_, W(&blocks[2]), W(&out), W(&length)}), 1);
        else EXPECT_EQ(Hp("HP_MakeHtmlEx", {parser_, W(&blocks[0]), W(&blocks[1]), W(&blocks[2]), W(&out), W(&length)}), 1);
        // The blocks are released only after the parser library has written the page from them.
        // They come from the C heap, hence free and not delete.
        for (auto& block : blocks) std::free(block.text);
        // A failed call leaves the pointer null and gives an empty page, which the caller's own
        // checks then report.
        if (out == nullptr) return {};
        // The page is copied by its length and not up to a terminator, since it may hold zero
        // units that came from the text.
        std::u16string page(out, static_cast<size_t>(length));
        std::free(out);
        return page;
    }

    ModuleTable::Handle model_ = nullptr, parserModule_ = nullptr;
    ModuleWord handle_ = 0, parser_ = 0;
};

// Describes one document that uses nearly every kind of entry, then looks for each resulting piece
// in the parsed page.
TEST_F(HtmlModelMake, FilledModelMakesThePageItDescribes) {
    //                          0         1         2         3
    //                          0123456789012345678901234567890123456789
    const std::u16string text = u"Heading\nbold red big\nlink\none\ntwo\nterm\ndef\n\uFFFCpic\n\uFFFC\uFFFCmq\n";
    // Finds the first place of a word, so ranges follow the text instead of fixed numbers: "bold"
    // starts at 8, and "big" at 17 ends at 19. A searched word must not occur earlier in the text.
    const auto at = [&](std::u16string_view what) { return static_cast<ModuleWord>(text.find(what)); };
    // These strings are named variables so that the pointers handed over as words stay valid
    // through the calls that use them.
    const std::u16string title = u"Title", keywords = u"k1, k2", face = u"MS Mincho", back = u"back.gif";
    const std::u16string url = u"x.htm", target = u"main", src = u"a.gif", code = u"A.class", params = u"<PARAM NAME=p VALUE=1>";
    const std::u16string embed = u"e.mid", marquee = u"moving", script = u"go()", style = u"P {color: red}", kept = u"<FORM></FORM>";
    const std::u16string headKept = u"<LINK REL=\"next\" HREF=\"n.htm\">", anchor = u"top", note = u"a -- b";
    // Code 3 is the one written as charset=EUC-JP.
    ASSERT_EQ(Hte("HteSetCharSet", {handle_, 3}), 1);
    ASSERT_EQ(Hte("HteSetTitleText", {handle_, W(title.c_str())}), 1);
    ASSERT_EQ(Hte("HteSetKeyWords", {handle_, W(keywords.c_str())}), 1);
    // Blue is FF, green 80 and red 00, so the page must say #0080FF. A swapped byte order would
    // give #FF8000.
    ASSERT_EQ(Hte("HteSetBackColor", {handle_, 0x00FF8000}), 1);  // 0x00BBGGRR
    ASSERT_EQ(Hte("HteSetTextColor", {handle_, 0x000000FF}), 1);
    ASSERT_EQ(Hte("HteSetBackImage", {handle_, W(back.c_str())}), 1);
    // Element 4 is written as h2 and element 1 as p.
    Para(0, 6, 4, kAlignCentre);
    // The indent of 1 becomes one blockquote around the paragraph, while the alignment stays on
    // the paragraph itself.
    Para(at(u"bold"), at(u"big") + 2, 1, kAlignRight, 1);
    Style(at(u"bold"), at(u"bold") + 3, &HtmlCharStyle::bold);
    ASSERT_EQ(Hte("HteSetCharColor", {handle_, at(u"red"), at(u"red") + 2, 0x0000FF}), 1);
    ASSERT_EQ(Hte("HteSetCharSize", {handle_, at(u"big"), at(u"big") + 2, 5}), 1);
    ASSERT_EQ(Hte("HteSetCharFontFaceName", {handle_, at(u"big"), at(u"big") + 2, W(face.c_str())}), 1);
    Para(at(u"link"), at(u"link") + 3, 1);
    ASSERT_EQ(Hte("HteSetHyperLink", {handle_, at(u"link"), at(u"link") + 3, W(url.c_str()), W(target.c_str())}), 1);
    // Two neighbouring paragraphs of element 13 must share one lettered list and not open a list
    // each.
    Para(at(u"one"), at(u"one") + 2, 13);
    Para(at(u"two"), at(u"two") + 2, 13);
    // Elements 11 and 10 are the term and the definition, and both must land in a single dl.
    Para(at(u"term"), at(u"term") + 3, 11);
    Para(at(u"def"), at(u"def") + 2, 10);
    const ModuleWord picture = at(u"\uFFFCpic");
    Para(picture, picture + 3, 1);
    // Marks the unit at 43 as a stand for an object and not a character. With units 48 and 49
    // below, that makes the three filler units counted at the end.
    ASSERT_EQ(Hte("HteSetNonCharRange", {handle_, picture, picture}), 1);
    // Alignment 11 is written as right. Width unit 1 gives a plain number, 40, whereas unit 2 on
    // the rule below gives a percentage.
    Solid(picture, kSolidPicture, {{solid_word::kAlignment, 11}, {solid_word::kWidth, 40}, {solid_word::kWidthUnit, 1},
                                   {solid_word::kPictureSource, W(src.c_str())}});
    const std::u16string areaCoords = u"1,2,3,4", areaLink = u"r.htm";
    // The area, its list, the map element and the map data point to one another, so all of them
    // have to live until the call that takes the map.
    HtmlMapAreaEntry area{1, areaCoords.c_str(), areaLink.c_str(), 0, 1, 0, 0, nullptr};
    HtmlMapAreaList areas{1, &area};
    const std::u16string mapName = u"m";
    HtmlMapElement element{511, mapName.c_str(), &areas, 0};
    HtmlMapData map;
    map.element = &element;
    // The map attaches to a picture already added at this position, and is refused where there is
    // none. It gives the image its usemap and writes the map element after it.
    ASSERT_EQ(Hte("HteSetClickableMapData", {handle_, picture, W(&map)}), 1);
    // The break and the anchor share one position, and the page has the anchor first although it
    // is added second. The order of adding does not decide the order of these two.
    Solid(picture + 1, kSolidLineBreak, {{1, 1}});
    Solid(picture + 1, kSolidAnchor, {{solid_word::kAnchorName, W(anchor.c_str())}});
    const ModuleWord objects = at(u"\uFFFC\uFFFCmq");
    Para(objects, objects + 3, 1);
    ASSERT_EQ(Hte("HteSetNonCharRange", {handle_, objects, objects + 1}), 1);
    // The parameters are handed over as ready markup and must come back as a real param element
    // inside the applet, not as text.
    Solid(objects, kSolidApplet, {{solid_word::kWidth, 10}, {solid_word::kHeight, 20}, {solid_word::kAppletCode, W(code.c_str())},
                                  {solid_word::kAppletParams, W(params.c_str())}});
    Solid(objects, kSolidPlugIn, {{solid_word::kPlugInSource, W(embed.c_str())}});
    // Comes after the plug-in is added, since the entry needs a solid of that type at the
    // position. Only the embed gets the centred div; the applet at the same unit is left as it is.
    ASSERT_EQ(Hte("HteIndependentSolid", {handle_, objects, kSolidPlugIn, kAlignCentre}), 1);
    // Colours in this record read as 0xRRGGBB, unlike those of the text and the body: 0xFF0000
    // here is written #FF0000. A colour of -1 leaves its attribute out.
    Solid(objects + 1, kSolidMarquee, {{solid_word::kMarqueeBehaviour, 3}, {solid_word::kMarqueeBackColour, 0xFF0000},
                                       {solid_word::kMarqueeForeColour, -1}, {solid_word::kMarqueeText, W(marquee.c_str())}});
    // The rule's colour also reads as 0xRRGGBB, so 0x102030 is written #102030.
    Solid(objects + 2, kSolidRule, {{solid_word::kRuleWidth, 50}, {solid_word::kRuleWidthUnit, 2}, {solid_word::kRuleSize, 2},
                                    {solid_word::kRuleNoShade, 1}, {solid_word::kRuleColour, 0x102030}});
    // The script, the style, the form and the note share the position of "q" and must appear
    // before it in the order they are added.
    Solid(objects + 3, kSolidScript, {{solid_word::kScriptContent, W(script.c_str())}});
    Solid(objects + 3, kSolidStyle, {{solid_word::kScriptContent, W(style.c_str())}});
    Solid(objects + 3, kSolidKept, {{solid_word::kKeptText, W(kept.c_str())}});
    // With the head word set, the kept markup goes into the head instead of the place of its
    // position, so the link is expected before the body.
    Solid(objects + 3, kSolidKept, {{solid_word::kKeptHead, 1}, {solid_word::kKeptText, W(headKept.c_str())}});
    // Two hyphens in a row could end an HTML comment early, so the page must split them: "a -- b"
    // becomes "a - - b".
    Solid(objects + 3, kSolidNote, {{solid_word::kNoteText, W(note.c_str())}});

    const std::u16string page = Make(text);
    // Searching backwards from place 0 can match only at the very start, so this tests how the
    // page begins.
    EXPECT_EQ(page.rfind(u"<!DOCTYPE HTML", 0), 0u);
    const std::string dom = Dom(page);
    // Each comma ends one expected piece, and literals without a comma between them join. Pieces
    // are looked for separately, so their order in the page is not checked, only the order within
    // a piece.
    const char* expected[] = {
        "<head><title>Title</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"
        "<meta name=\"keywords\" content=\"k1, k2\"><link rel=\"next\" href=\"n.htm\"></head>",
        "<body bgcolor=\"#0080FF\" text=\"#FF0000\" background=\"back.gif\">",
        "<h2 align=\"center\">Heading</h2>",
        "<blockquote><p align=\"right\"><b>bold</b> <font color=\"#FF0000\">red</font> "
        "<font size=\"5\" face=\"MS Mincho\">big</font></p></blockquote>",
        "<p><a href=\"x.htm\" target=\"main\">link</a></p>",
        "<ol type=\"a\"><li>one</li><li>two</li></ol>",
        "<dl><dt>term</dt><dd>def</dd></dl>",
        "<img src=\"a.gif\" width=\"40\" align=\"right\" usemap=\"#m\"><map name=\"m\">"
        "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"r.htm\"></map>",
        "<a name=\"top\"></a><br>pic",
        "<applet code=\"A.class\" width=\"10\" height=\"20\"><param name=\"p\" value=\"1\"></applet>",
        "<div align=\"center\"><embed src=\"e.mid\"></div>",
        "<marquee behavior=\"alternate\" bgcolor=\"#FF0000\">moving</marquee>",
        "<hr width=\"50%\" size=\"2\" noshade=\"\" color=\"#102030\">",
        "m<script>go()</script><style>P {color: red}</style><form></form><!--NOTE:a - - b-->q",
    };
    for (const char* part : expected) EXPECT_NE(dom.find(part), std::string::npos) << part << "\nin " << dom;
    // The picture's unit and the two control units are fillers the export removes.
    EXPECT_EQ(std::count(page.begin(), page.end(), u'\x01'), 3);
}

// Every place that takes text gets characters that would close a tag or an attribute: the body, a
// font face, a link, the title, the keywords, an anchor name and a marquee.
TEST_F(HtmlModelMake, DocumentTextNeverBecomesMarkup) {
    const std::u16string text = u"</p><script>alert(1)</script>&amp; \"q\"\nlink\n";
    const std::u16string hostileUrl = u"x.htm\" onclick=\"evil()", hostileTarget = u"_top'><script>", face = u"a\"b<c>";
    const std::u16string title = u"</title><script>t()</script>", keywords = u"\"><script>k()</script>";
    // The first paragraph is units 0 to 37, with its newline at 38, and "link" is 39 to 42.
    Para(0, 37, 1);
    ASSERT_EQ(Hte("HteSetCharFontFaceName", {handle_, 0, 3, W(face.c_str())}), 1);
    Para(39, 42, 1);
    ASSERT_EQ(Hte("HteSetHyperLink", {handle_, 39, 42, W(hostileUrl.c_str()), W(hostileTarget.c_str())}), 1);
    ASSERT_EQ(Hte("HteSetTitleText", {handle_, W(title.c_str())}), 1);
    ASSERT_EQ(Hte("HteSetKeyWords", {handle_, W(keywords.c_str())}), 1);
    const std::u16string anchor = u"\"><b>", marquee = u"</marquee><i>";
    Solid(39, kSolidAnchor, {{solid_word::kAnchorName, W(anchor.c_str())}});
    // Position 44 equals the length of the text, so this solid stands after the last newline and
    // must still be written. With both colours at -1 the tag carries no attributes.
    Solid(44, kSolidMarquee, {{solid_word::kMarqueeBackColour, -1}, {solid_word::kMarqueeForeColour, -1},
                              {solid_word::kMarqueeText, W(marquee.c_str())}});
    const std::string dom = Dom(Make(text));
    // The DOM text writes "<" in texts and quotes in attribute values as entities. A bare
    // "<script" or onclick with a real quote can therefore only come from an actual element or
    // attribute.
    for (const char* element : {"<script", "<i>", "<b>", " onclick=\""}) EXPECT_EQ(dom.find(element), std::string::npos) << element << "\nin " << dom;
    // The text's own "&amp;" must survive as five characters, so it shows as "&amp;amp;" and not
    // as a single ampersand.
    for (const char* part : {"<title>&lt;/title>&lt;script>t()&lt;/script></title>", "content=\"&quot;>&lt;script>k()&lt;/script>\"",
                             "<font face=\"a&quot;b&lt;c>\">&lt;/p></font>&lt;script>alert(1)&lt;/script>&amp;amp; \"q\"</p>",
                             "<a name=\"&quot;>&lt;b>\"></a><a href=\"x.htm&quot; onclick=&quot;evil()\" target=\"_top'>&lt;script>\">link</a>",
                             "<marquee>&lt;/marquee>&lt;i></marquee>"}) {
        EXPECT_NE(dom.find(part), std::string::npos) << part << "\nin " << dom;
    }
}

// The export's inserts and deletes move what it described before them.
TEST_F(HtmlModelMake, EditsMoveTheRangesAndSolids) {
    // The heading starts as 0 to 2, the italic as 1 to 2 and the break at 3.
    Para(0, 2, 3);
    Style(1, 2, &HtmlCharStyle::italic);
    Solid(3, kSolidLineBreak, {{1, 1}});
    // An insert at the first unit of a range grows the range: the heading becomes 0 to 3, the
    // italic 2 to 3 and the break moves to 4.
    ASSERT_EQ(Hte("HteInsertText", {handle_, 0, 1, 1}), 1);  // an ideographic space before the text joins it
    // Deleting unit 2 shrinks both ranges, leaving the heading 0 to 2, the italic only 2 and the
    // break at 3.
    ASSERT_EQ(Hte("HteDeleteText", {handle_, 2, 1}), 1);     // the unit after it goes
    // An insert just past the heading's last unit does not grow it, but the break at that same
    // position moves on to 5, in front of "z".
    ASSERT_EQ(Hte("HteInsertText", {handle_, 3, 2, 1}), 1);  // two units after the range stay outside it
    // "XYz" was never described and still comes out as an ordinary paragraph. The html, head and
    // body tags are gumbo's, since only the body's markup was made.
    EXPECT_EQ(Dom(Make(u"\u3000abXYz", true)), "<html><head></head><body><h1>\u3000a<i>b</i></h1><p>XY<br>z</p></body></html>");
    // A negative position and a negative count are both refused.
    EXPECT_EQ(Hte("HteInsertText", {handle_, -1, 1, 1}), 0);
    EXPECT_EQ(Hte("HteDeleteText", {handle_, 0, -1}), 0);
}

TEST_F(HtmlModelMake, EmptyBodyKeepsInformationAndPlaceholdersPassWhole) {
    // Black has the value 0 and must still be written, not be taken for a colour that was never
    // set.
    ASSERT_EQ(Hte("HteSetBackColor", {handle_, 0x000000}), 1);
    const std::u16string back = u"b.png";
    ASSERT_EQ(Hte("HteSetBackImage", {handle_, W(back.c_str())}), 1);
    const std::u16string title = u"T";
    ASSERT_EQ(Hte("HteSetTitleText", {handle_, W(title.c_str())}), 1);
    const std::string dom = Dom(Make(u""));
    EXPECT_NE(dom.find("<title>T</title>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<body bgcolor=\"#000000\" background=\"b.png\"></body>"), std::string::npos) << dom;
    // No character set was chosen in this test, so this is the default.
    EXPECT_NE(dom.find("charset=Shift_JIS"), std::string::npos) << dom;

    // A placeholder passes through whole, units 1 and '<' included; another item is text.
    const std::u16string placeholder = std::u16string(u"\x1C\0\x0C\0\x49\x01<\0\x0C\0\0\x1F", 12);
    // Differs from the placeholder only in its second unit. The length of 12 is given because a
    // string built from the literal alone would stop at the first zero unit.
    const std::u16string other = std::u16string(u"\x1C\x10\x0C\0\x49\x01<\0\x0C\0\0\x1F", 12);
    // The text is 1 + 12 + 12 + 1 = 26 units, so the last one is 25. Element 20 is written as DIV.
    Para(0, 25, 20);
    const std::u16string part = Make(u"a" + placeholder + other + u"b", true);
    // Compares the raw markup, not the DOM, so that each unit counts. In the second item "<"
    // becomes the four units of "&lt;", which makes its 12 units 15.
    EXPECT_EQ(part, u"<DIV>a" + placeholder + std::u16string(u"\x1C\x10\x0C\0\x49\x01&lt;\0\x0C\0\0\x1F", 15) + u"b</DIV>\n");
}

TEST_F(HtmlModelMake, CharacterSetNames) {
    const std::pair<ModuleWord, const char*> cases[] = {{0, "Shift_JIS"}, {1, "Shift_JIS"}, {2, "ISO-2022-JP"}, {3, "EUC-JP"}, {4, "UTF-8"}};
    // All codes go through the same model, so each new choice must replace the one before. Codes 0
    // and 1 give the same name.
    for (const auto& [code, name] : cases) {
        ASSERT_EQ(Hte("HteSetCharSet", {handle_, code}), 1);
        EXPECT_NE(Dom(Make(u"")).find(std::string("charset=") + name), std::string::npos) << code;
    }
    // The codes run from 0 to 4, and the values just outside both ends are refused.
    EXPECT_EQ(Hte("HteSetCharSet", {handle_, 5}), 0);
    EXPECT_EQ(Hte("HteSetCharSet", {handle_, -1}), 0);
}

// Covers bad handles, ranges, values and pointers, each answered with 0, and then who owns a solid
// record and its texts.
TEST_F(HtmlModelMake, RefusesBadArgumentsAndFreesSolidRecords) {
    HtmlParaRecord record;
    HtmlCharStyle style;
    EXPECT_EQ(Hte("HteSetParaStyle", {handle_ + 100, 0, 1, W(&record)}), 0);
    EXPECT_EQ(Hte("HteSetParaStyle", {handle_, -1, 1, W(&record)}), 0);
    EXPECT_EQ(Hte("HteSetParaStyle", {handle_, 0, 1, 0}), 0);
    EXPECT_EQ(Hte("HteSetCharStyle", {handle_, 0, 1, 0}), 0);
    EXPECT_EQ(Hte("HteSetCharStyle", {handle_, 0, -2, W(&style)}), 0);
    // HTML font sizes run from 1 to 7, so 8 is the first one too large.
    EXPECT_EQ(Hte("HteSetCharSize", {handle_, 0, 1, 8}), 0);
    EXPECT_EQ(Hte("HteSetCharColor", {handle_, 0, 1, -1}), 0);
    EXPECT_EQ(Hte("HteSetCharFontFaceName", {handle_, 0, 1, W(u"")}), 0);
    EXPECT_EQ(Hte("HteSetHyperLink", {handle_, 0, 1, 0, 0}), 0);
    EXPECT_EQ(Hte("HteIndependentSolid", {handle_, 0, kSolidPicture, kAlignCentre}), 0);  // no solid there
    EXPECT_EQ(Hte("HteSetClickableMapData", {handle_, 0, 0}), 0);
    HtmlMapData map;
    EXPECT_EQ(Hte("HteSetClickableMapData", {handle_, 0, W(&map)}), 0);  // no picture there
    HtmlSolidRecord other;
    other.words[0] = 12345;
    // Record and argument agree here, so the refusal is for the unknown type itself. The next call
    // passes a known type that the record contradicts.
    EXPECT_EQ(Hte("HteAddSolid", {handle_, 0, 12345, W(&other)}), 0);
    EXPECT_EQ(Hte("HteAddSolid", {handle_, 0, kSolidPicture, W(&other)}), 0);  // the record is another type
    HtmlDataBlock block;
    // A null text with a length of 3 is refused. The next call has a valid empty text and fails
    // for its missing first block.
    EXPECT_EQ(Hte("HteMakeHTML", {handle_, 0, 3, 0, W(&block), W(&block), W(&block)}), 0);
    EXPECT_EQ(Hte("HteMakeHTML", {handle_, W(u""), 0, 0, 0, W(&block), W(&block)}), 0);
    char16_t* out = nullptr;
    int32_t length = 0;
    EXPECT_EQ(Hp("HP_MakePartHtml", {parser_ + 100, W(&block), W(&out), W(&length)}), 0);
    // A block that claims 5 units but has no text must be refused before anything is read from it.
    HtmlDataBlock lying{nullptr, 5, {}};
    EXPECT_EQ(Hp("HP_MakePartHtml", {parser_, W(&lying), W(&out), W(&length)}), 0);

    // A record of the C heap goes with its texts (the leak checker sees any left).
    auto* record509 = static_cast<HtmlSolidRecord*>(std::calloc(1, sizeof(HtmlSolidRecord)));
    // The record is zeroed by calloc, so the words not set here are null and hold no stray
    // pointers when its texts are freed.
    record509->words[0] = kSolidPicture;
    const std::u16string source = u"p.gif";
    // One unit more than the length makes room for the terminator, which the copy below includes.
    auto* copy = static_cast<char16_t*>(std::malloc((source.size() + 1) * sizeof(char16_t)));
    std::copy(source.c_str(), source.c_str() + source.size() + 1, copy);
    record509->words[solid_word::kPictureSource] = W(copy);
    ASSERT_EQ(Hte("HteAddSolid", {handle_, 0, kSolidPicture, W(record509)}), 1);
    // The refused call must leave the record whole, because the next call frees it together with
    // its text.
    EXPECT_EQ(Hte("HteFreeTagData", {kSolidAnchor, W(record509), 1}), 0);  // not a record of that type
    EXPECT_EQ(Hte("HteFreeTagData", {kSolidPicture, W(record509), 1}), 1);
    EXPECT_NE(Dom(Make(u"\uFFFC")).find("<img src=\"p.gif\">"), std::string::npos);  // the model kept its own copy
}


// The import's own round trip: a page read into a model, described again through the export's
// entries from what the model answers, made and read once more, keeps its paragraphs, character
// attributes, links and the texts of its table cells.
class HtmlModelRoundTrip : public HtmlModelMake {
protected:
    // A new model of the page and its body text.
    std::pair<ModuleWord, std::u16string> Read(const std::u16string& page) {
        // The parser gets its rule file before it parses the page.
        const std::u16string rules(InstalledParserRuleFile());
        EXPECT_EQ(Hp("HP_SetRuleFile", {parser_, W(rules.c_str())}), 1);
        EXPECT_EQ(Hp("HP_ParseHtml", {parser_, W(page.c_str())}), 1);
        HtmlDataBlock blocks[3];
        // The same order in which HteSetupDocument takes the blocks below: head, body attributes,
        // body text.
        const uint32_t names[3] = {kHeadBlock, kBodyAttributesBlock, kBodyTextBlock};
        for (int i = 0; i < 3; ++i) {
            // Choosing a block decides what the next HP_GetHtmlData returns, so the two calls stay
            // paired.
            EXPECT_EQ(Hp("HP_ChangeBlock", {parser_, names[i]}), 1);
            EXPECT_EQ(Hp("HP_GetHtmlData", {parser_, W(&blocks[i])}), 1);
        }
        const ModuleWord model = Hte("HteInitialize", {});
        EXPECT_EQ(Hte("HteSetupDocument", {model, 1, W(&blocks[0]), W(&blocks[1]), W(&blocks[2])}), 1);
        // The text is copied out before the blocks are freed. A block without text gives an empty
        // string.
        std::u16string text(blocks[2].text != nullptr ? blocks[2].text : u"", blocks[2].length);
        for (auto& block : blocks) testing::FreeHtmlTestBlock(block);
        // The caller owns the returned model and has to end it with HteTerminate.
        return {model, std::move(text)};
    }
    // The font names in the returned record belong to the caller, who frees them with free.
    HtmlCharRecord Chars(ModuleWord model, ModuleWord position) {
        HtmlCharRecord record;
        EXPECT_EQ(Hte("HteGetExtractCharAttr", {model, position, W(&record)}), 1);
        return record;
    }
    static bool SameChars(const HtmlCharRecord& a, const HtmlCharRecord& b) {
        // Font names are compared by their text, since each answer carries its own copy. A missing
        // name equals only another missing name.
        return std::memcmp(&a.style, &b.style, sizeof a.style) == 0 && a.size == b.size && a.colour == b.colour &&
               (a.faces == nullptr) == (b.faces == nullptr) && (a.faces == nullptr || std::u16string_view(a.faces) == b.faces);
    }
    // Describes the model's text to the export's model (handle_) from what the model answers.
    void Describe(ModuleWord model, const std::u16string& text) {
        for (size_t start = 0; start < text.size();) {
            // A last paragraph without a newline has no match, and the minimum then puts its end
            // at the end of the text.
            const size_t end = std::min(text.find(u'\n', start), text.size());
            HtmlParaInfo info;
            ASSERT_EQ(Hte("HteGetParaStyle", {model, static_cast<ModuleWord>(start), W(&info)}), 1);
            // An empty paragraph has no last unit, and end - 1 would fall before its start, so it
            // is not described.
            if (end > start) ASSERT_EQ(Hte("HteSetParaStyle", {handle_, static_cast<ModuleWord>(start), static_cast<ModuleWord>(end - 1), W(&info.record)}), 1);
            // Joins neighbouring units with equal attributes into one run. "Centre bold both big"
            // gives five runs: "Centre ", "bold ", "both", the space after it, and "big".
            for (size_t run = start; run < end;) {
                const HtmlCharRecord chars = Chars(model, static_cast<ModuleWord>(run));
                size_t last = run;
                while (last + 1 < end) {
                    HtmlCharRecord next = Chars(model, static_cast<ModuleWord>(last + 1));
                    const bool same = SameChars(chars, next);
                    // Freed before the test below so that the names are released whether the run
                    // goes on or ends.
                    std::free(next.faces);
                    if (!same) break;
                    ++last;
                }
                const ModuleWord first = static_cast<ModuleWord>(run), final = static_cast<ModuleWord>(last);
                ASSERT_EQ(Hte("HteSetCharStyle", {handle_, first, final, W(&chars.style)}), 1);
                // Size, colour and font are passed on only when set. The colour setter, for one,
                // refuses -1.
                if (chars.size > 0) ASSERT_EQ(Hte("HteSetCharSize", {handle_, first, final, chars.size}), 1);
                if (chars.colour >= 0) ASSERT_EQ(Hte("HteSetCharColor", {handle_, first, final, chars.colour}), 1);
                if (chars.faces != nullptr) ASSERT_EQ(Hte("HteSetCharFontFaceName", {handle_, first, final, W(chars.faces)}), 1);
                std::free(chars.faces);
                run = last + 1;
            }
            // Steps over the newline. After the last paragraph start passes the text's length,
            // which ends the loop.
            start = end + 1;
        }
        const ModuleWord links = Hte("HteGetHyperLinkCount", {model});
        for (ModuleWord i = 0; i < links; ++i) {
            int32_t start = 0, last = 0;
            char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
            // The three strings belong to the caller and are freed below. The base is fetched only
            // because the entry hands it back too; it is not passed on.
            ASSERT_EQ(Hte("HteGetHyperLinkData", {model, i, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 1);
            EXPECT_EQ(Hte("HteSetHyperLink", {handle_, start, last, W(target), W(frame)}), 1);
            std::free(target);
            std::free(frame);
            std::free(base);
        }
        char16_t* title = nullptr;
        if (Hte("HteGetTitleText", {model, W(&title)}) == 1) EXPECT_EQ(Hte("HteSetTitleText", {handle_, W(title)}), 1);
        // The pointer stays null when there is no title, and freeing null does nothing.
        std::free(title);
        EXPECT_EQ(Hte("HteSetBackColor", {handle_, Hte("HteGetBackColor", {model})}), 1);
    }
};

TEST_F(HtmlModelRoundTrip, PageReadAndWrittenAgainKeepsItsContent) {
    // The list items, term and definition have no end tags, so the first reading has to close
    // them, while the second reads what the writer made.
    const std::u16string page =
        u"<html><head><title>Round &amp; trip</title></head><body bgcolor=#102030>"
        u"<h1>Head</h1><p align=center>Centre <b>bold <i>both</i></b> <font size=5 color=#00FF00 face=\"Gothic\">big</font></p>"
        u"<p><em>em</em> <strong>strong</strong> <tt>tt</tt> <sub>sub</sub><sup>sup</sup> <u>u</u> <s>s</s></p>"
        u"<p><a href=\"x.htm?a=1&amp;b=2\" target=f>a &lt;link&gt;</a> after</p>"
        u"<ol type=i><li>one<li>two</ol><dl><dt>term<dd>def</dl><blockquote><p>quoted</p></blockquote>"
        u"<address>addr</address><h6 align=right>six</h6>"
        u"<table border=1><tr><td>c11</td><td>c12</td></tr><tr><td>c21</td><td>c22</td></tr></table></body></html>";
    const auto [first, text] = Read(page);
    Describe(first, text);
    const auto [again, againText] = Read(Make(text));
    EXPECT_EQ(againText, text);
    // Positions mean the same in both models only while their texts are equal, so a differing text
    // skips the loop instead of adding misleading failures.
    for (size_t start = 0; start < text.size() && againText == text;) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        const auto position = static_cast<ModuleWord>(start);
        HtmlParaInfo before, after;
        ASSERT_EQ(Hte("HteGetParaStyle", {first, position, W(&before)}), 1);
        ASSERT_EQ(Hte("HteGetParaStyle", {again, position, W(&after)}), 1);
        const std::string paragraph = Utf16ToUtf8(text.substr(start, end - start));
        if (Hte("HteIsParaInnerTable", {first, position}) == 0) {  // cells are the table writer's
            EXPECT_EQ(after.record.element, before.record.element) << paragraph;
            EXPECT_EQ(after.record.alignment, before.record.alignment) << paragraph;
            EXPECT_EQ(after.record.leftIndent, before.record.leftIndent) << paragraph;
            EXPECT_EQ(after.listCounter, before.listCounter) << paragraph;
        }
        // Characters are compared unit by unit, also inside table cells, where the paragraph's own
        // style is not compared.
        for (size_t unit = start; unit < end; ++unit) {
            HtmlCharRecord a = Chars(first, static_cast<ModuleWord>(unit)), b = Chars(again, static_cast<ModuleWord>(unit));
            EXPECT_TRUE(SameChars(a, b)) << paragraph << " at " << unit - start << ": bold " << a.style.bold << b.style.bold << " size " << a.size << b.size << " colour " << a.colour << "/" << b.colour << " faces " << (a.faces != nullptr) << (b.faces != nullptr);
            std::free(a.faces);
            std::free(b.faces);
        }
        start = end + 1;
    }
    ASSERT_EQ(Hte("HteGetHyperLinkCount", {again}), 1);
    int32_t start = 0, last = 0;
    char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
    ASSERT_EQ(Hte("HteGetHyperLinkData", {again, 0, W(&start), W(&last), W(&target), W(&frame), W(&base)}), 1);
    // The last position is part of the link, hence the + 1. The text must hold the real "<" and
    // ">" and not their entities.
    EXPECT_EQ(againText.substr(static_cast<size_t>(start), static_cast<size_t>(last - start + 1)), u"a <link>");
    EXPECT_EQ(std::u16string(target), u"x.htm?a=1&b=2");
    EXPECT_EQ(std::u16string(frame), u"f");
    std::free(target);
    std::free(frame);
    std::free(base);
    char16_t* title = nullptr;
    ASSERT_EQ(Hte("HteGetTitleText", {again, W(&title)}), 1);
    EXPECT_EQ(std::u16string(title), u"Round & trip");
    std::free(title);
    EXPECT_EQ(Hte("HteGetBackColor", {again}), Hte("HteGetBackColor", {first}));
    EXPECT_EQ(Hte("HteGetTableCount", {again}), 0);  // tables are written by the table converter
    // Read created these two models. TearDown ends only the fixture's own.
    EXPECT_EQ(Hte("HteTerminate", {first}), 1);
    EXPECT_EQ(Hte("HteTerminate", {again}), 1);
}

}  // namespace
}  // namespace plat::html::make_test
