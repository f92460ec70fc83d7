/*
 * Drives the HTML parser library through the module table, looking entries up by name and passing
 * arguments as plain words. The fixture loads the module and opens one parser; a test then sets a
 * rule file, parses a source, selects a block and fetches its text and tag stream. Rules must be
 * set before a parse, and a parse must succeed before a block can be fetched. Render turns a
 * fetched block into one line of text, so layout, events and attributes are compared in a single
 * string. Other tests cover type checking, refused rule files, refused handles and very deep
 * pages.
 */
#include "platform/modules/html/html_parser_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_tag_data.h"
#include "platform/modules/html/html_tag_stream.h"
#include "platform/util/utf16_string.h"

namespace plat::html {
namespace {

// One block as handed out: its text and stream (the handle released).
struct Block {
    std::u16string text;
    HtmlTagStream stream;
};

// What a block reads as: its text with its events where they stand; "|" for a paragraph end,
// "*" for a solid unit, "<name a=v>" and "</name>" for events, "{...}" for an event's content.
std::string Render(const Block& block) {
    // Merges two sequences by position: text up to an event, then the event itself. For
    // "x<div>y</div>z" the text is "x|y|z|" with the start at 2 and the end at 4, which gives
    // "x|<div>y|</div>z|".
    std::string out;
    size_t at = 0;
    // The cursor is shared by all calls and only moves forward, so no text is written twice. The
    // check against the text size keeps an event placed past the end from reading outside the
    // string.
    const auto putText = [&](size_t upTo) {
        for (; at < upTo && at < block.text.size(); ++at) {
            const char16_t unit = block.text[at];
            if (unit == kParagraphEnd)
                out += '|';
            else if (unit == kSolidUnit)
                out += '*';
            else
                out += Utf16ToUtf8(std::u16string_view(&block.text[at], 1));
        }
    };
    for (const HtmlTagEvent& event : block.stream.events) {
        putText(event.position);
        if (event.kind == HtmlTagEventKind::kEnd) {
            out += "</" + event.name + ">";
            continue;
        }
        out += "<" + event.name;
        for (uint32_t i = 0; i < event.attributeCount; ++i) {
            // Attributes of all events lie in one array of the stream; an event names its own run
            // by first index and count.
            const HtmlAttribute& attribute = block.stream.attributes[event.firstAttribute + i];
            out += " " + attribute.name + "=" + Utf16ToUtf8(attribute.value);
        }
        out += ">";
        // The content field is an index into the stream's contents, and a negative value means the
        // event has none. Index 0 is a real entry, hence the comparison with zero rather than a
        // truth test.
        if (event.content >= 0) out += "{" + Utf16ToUtf8(block.stream.contents[event.content]) + "}";
    }
    // Text after the last event, such as the paragraph end that follows a closing inline element
    // at the end of a page.
    putText(block.text.size());
    return out;
}

// Events in document order, properly nested, at positions within the text.
void ExpectWellFormed(const Block& block) {
    // Names of the elements still open, innermost last. An end event has to match the last one, so
    // overlapping elements fail here even when starts and ends balance in number.
    std::vector<std::string> open;
    uint32_t last = 0;
    for (const HtmlTagEvent& event : block.stream.events) {
        // Equal positions are allowed: an empty element starts and ends at the same place, as in
        // "<p></p>".
        EXPECT_GE(event.position, last);
        EXPECT_LE(event.position, block.text.size());
        last = event.position;
        if (event.kind == HtmlTagEventKind::kStart) {
            open.push_back(event.name);
        } else {
            // Fatal on purpose: it leaves the function before back() is called on an empty vector.
            ASSERT_FALSE(open.empty());
            EXPECT_EQ(open.back(), event.name);
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());
}

// Gives each test a freshly opened parser and wraps the entries, so that the tests deal in strings
// and blocks instead of words.
class HtmlParserLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureParserLibraryRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kParserLibraryName);
        ASSERT_NE(module_, nullptr);
        parser_ = Call("HP_InitializeParser", {});
        ASSERT_NE(parser_, 0);
    }
    void TearDown() override {
        // The parser is ended while its module is still loaded, since the entry is looked up
        // through the module handle. The expected 1 also means that a test must not terminate this
        // parser itself.
        EXPECT_EQ(Call("HP_TerminateParser", {parser_}), 1);
        static_cast<void>(TheModuleTable().Free(module_));
    }

    // A missing entry or a call without a result is reported as a test failure and returns -1,
    // which differs from the 0 and 1 that the tests expect as refusal and success.
    ModuleWord Call(std::string_view entry, std::initializer_list<ModuleWord> arguments) const {
        const ModuleEntry* found = TheModuleTable().GetEntry(module_, entry);
        EXPECT_NE(found, nullptr) << entry;
        if (!found) return -1;
        const auto result = found->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size()));
        EXPECT_TRUE(result.has_value()) << entry;
        return result.value_or(-1);
    }
    // Only the address travels in the word, so the object pointed to must stay alive until the
    // call has returned.
    static ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

    ModuleWord SetRules(const std::u16string& path) const {
        return Call("HP_SetRuleFile", {parser_, Word(path.c_str())});
    }
    void UseInstalledRules() const { ASSERT_EQ(SetRules(std::u16string(InstalledParserRuleFile())), 1); }

    ModuleWord Check(const std::u16string& source, int32_t& type) const {
        return Call("HP_CheckHtmlType", {parser_, Word(source.c_str()), Word(&type)});
    }

    // The block of a page just parsed: its text and its stream, the handle released.
    Block Get(uint32_t which) const {
        // Selecting and fetching are two calls: the parser remembers the chosen block, and
        // HP_GetHtmlData takes no block argument.
        EXPECT_EQ(Call("HP_ChangeBlock", {parser_, which}), 1);
        HtmlDataBlock data;
        EXPECT_EQ(Call("HP_GetHtmlData", {parser_, Word(&data)}), 1);
        Block block;
        // The text buffer is the caller's to free, so it is copied first. The length comes from
        // the record, not from a terminator, and freeing a null pointer does nothing.
        if (data.text) block.text.assign(data.text, data.length);
        std::free(data.text);
        // The first tag data slot holds a handle to the stream. The stream is copied out before
        // the handle is released, so the returned block does not depend on the table.
        const auto* datum = TheHtmlTagData().FindAs<HtmlTagStreamDatum>(data.tagData[0]);
        EXPECT_NE(datum, nullptr);
        if (datum) block.stream = datum->stream;
        EXPECT_TRUE(TheHtmlTagData().Release(data.tagData[0]));
        // A block uses the first slot alone; the rest must stay zero, otherwise there would be
        // handles that nobody releases here.
        for (size_t i = 1; i < data.tagData.size(); ++i) EXPECT_EQ(data.tagData[i], 0u);
        ExpectWellFormed(block);
        return block;
    }

    // The body text block of a page (with the installed rules).
    Block Body(const std::string& page) const {
        // The source is kept in a local variable because the parser receives just its address.
        // Dropping the contents at the end lets one parser serve a whole table of pages, and the
        // returned block is a copy that outlives the parse.
        UseInstalledRules();
        const std::u16string source = Utf8ToUtf16(page);
        EXPECT_EQ(Call("HP_ParseHtml", {parser_, Word(source.c_str())}), 1);
        Block block = Get(kBodyTextBlock);
        EXPECT_EQ(Call("HP_DeleteContents", {parser_}), 1);
        return block;
    }

    ModuleTable::Handle module_ = nullptr;
    // Handle of the open parser; zero means that none was created.
    ModuleWord parser_ = 0;
};

struct FlattenCase {
    const char* name;
    const char* page;
    const char* body;  // Render of the body text block
};

// Expected strings show repairs as well as layout. In the last but one row the stray </i> is
// ignored, </p> closes the open b, and b is opened again around "c", so the result holds two b
// elements.
TEST_F(HtmlParserLibrary, BodyTextAndEvents) {
    // Some literals are split before a "b", because a hex escape would otherwise swallow that
    // letter as another digit. In that row a solid unit typed in the page comes out as the
    // replacement character, so it cannot pass for one set by the parser.
    const FlattenCase cases[] = {
        {"headings and paragraphs", "<h1>Title</h1><p align=center>Centred  text</p><p>Next",
         "<h1>Title|</h1><p align=center>Centred text|</p><p>Next|</p>"},
        {"nested inline", "<p>a <em>b <strong>c</strong></em> d</p>",
         "<p>a <em>b <strong>c</strong></em> d|</p>"},
        {"white space collapses, none at the ends", "<p>\n  one\t\n two  </p>\n\n<p> three </p>",
         "<p>one two|</p><p>three|</p>"},
        {"line ends between full-width characters vanish", "<p>\xE6\x97\xA5\xE6\x9C\xAC\n\xE8\xAA\x9E a\nb</p>",
         "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E a b|</p>"},
        {"a space stays outside elements and ends no paragraph",
         "<p>a <a href=x>link</a> <span> </span></p>b <i></i>",
         "<p>a <a href=x>link</a><span></span>|</p>b<i></i>|"},
        {"inline text around a block", "x<div>y</div>z", "x|<div>y|</div>z|"},
        {"empty blocks leave no paragraph", "<p></p><div><p>a</p></div>", "<p></p><div><p>a|</p></div>"},
        {"lists", "<ol type=a><li>one<li>two<ul><li>inner</ul></ol>",
         "<ol type=a><li>one|</li><li>two|<ul><li>inner|</li></ul></li></ol>"},
        {"definition list", "<dl><dt>term<dd>meaning</dl>", "<dl><dt>term|</dt><dd>meaning|</dd></dl>"},
        {"pre keeps its lines", "<pre>\n a  b\n\tc\n</pre>after", "<pre> a  b|\tc|</pre>after|"},
        {"br ends a paragraph", "one<br>two<br><br>three", "one<br>|</br>two<br>|</br><br>|</br>three|"},
        {"character references", "<p>&lt;&amp;&gt; &copy;&#x3042;&nbsp;</p>",
         "<p><&> \xC2\xA9\xE3\x81\x82\xC2\xA0|</p>"},
        {"image", "<p>see <img src=\"a.gif\" width=10> here</p>",
         "<p>see <img src=a.gif width=10>*</img> here|</p>"},
        {"anchor is a solid, a link is not", "<a name=top>Top</a> <a href=\"#top\">up</a>",
         "<a name=top>*Top</a> <a href=#top>up</a>|"},
        {"rule", "a<hr size=2>b", "a|<hr size=2>*|</hr>b|"},
        {"table of 2 x 2", "<table border=1><tr><td>a<td></tr><tr><th>b<td>c</table>",
         "<table border=1><tbody><tr><td>a|</td><td>|</td></tr><tr><th>b|</th><td>c|</td></tr></tbody></table>"},
        {"nested table flattens into its cell",
         "<table><tr><td>x<table><tr><td>y</td></tr></table></td></tr></table>",
         "<table><tbody><tr><td>x|<table><tbody><tr><td>y|</td></tr></tbody></table></td></tr></tbody></table>"},
        {"script and style in the body",
         "a<script type=\"text/javascript\">if (a < b) run();</script><style>p{}</style>b",
         "a<script type=text/javascript>{if (a < b) run();}*</script><style>{p{}}*</style>b|"},
        {"comment kept", "a<!-- note -->b", "a<#comment>{ note }*</#comment>b|"},
        {"kept control with its source", "<p>x<select name=s><option>1</select></p>",
         "<p>x<select name=s>{<option>1}*</select>|</p>"},
        {"marquee text is its content", "<marquee loop=2>moving  text</marquee>",
         "<marquee loop=2>{moving text}*</marquee>|"},
        {"applet with its params, its fallback hidden", "<applet code=A.class><param name=p value=1>alt</applet>",
         "<applet code=A.class>*<param name=p value=1></param></applet>|"},
        {"unknown elements show their text", "<p><blah x=1>text</blah></p>", "<p><blah x=1>text</blah>|</p>"},
        {"solid unit and controls in the page text", "a\xEF\xBF\xBC\x01" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b|"},
        {"unclosed and stray tags", "<p>a<b>b</i></p>c</td></b>", "<p>a<b>b</b>|</p><b>c</b>|"},
        {"empty body", "<html><body></body></html>", ""},
    };
    for (const FlattenCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Render(Body(test.page)), test.body);
    }
}

TEST_F(HtmlParserLibrary, HeadAndBodyAttributeBlocks) {
    UseInstalledRules();
    const std::u16string source = Utf8ToUtf16(
        "<html><head><title> The  title </title><meta name=keywords content=\"a, b\"><base href=\"http://x/\">"
        "<script>var a = '<p>';</script><style>h1 {}</style><link rel=stylesheet href=s.css><!-- c --></head>"
        "<body bgcolor=\"#ff0000\" text=blue background=b.gif link=green>x</body></html>");
    ASSERT_EQ(Call("HP_ParseHtml", {parser_, Word(source.c_str())}), 1);
    // Head elements leave no text in the block; titles, scripts and styles travel as the content
    // of their events, without the solid unit they get in the body.
    const Block head = Get(kHeadBlock);
    EXPECT_TRUE(head.text.empty());
    EXPECT_EQ(Render(head),
              "<title>{The title}</title><meta name=keywords content=a, b></meta><base href=http://x/></base>"
              "<script>{var a = '<p>';}</script><style>{h1 {}}</style><link rel=stylesheet href=s.css></link>"
              "<#comment>{ c }</#comment>");
    const Block attributes = Get(kBodyAttributesBlock);
    EXPECT_TRUE(attributes.text.empty());
    EXPECT_EQ(Render(attributes), "<body bgcolor=#ff0000 text=blue background=b.gif link=green></body>");
    EXPECT_EQ(Render(Get(kBodyTextBlock)), "x|");
    // Every block can be had again until the parse is dropped.
    EXPECT_EQ(Render(Get(kBodyTextBlock)), "x|");
    EXPECT_EQ(Call("HP_DeleteContents", {parser_}), 1);
    HtmlDataBlock data;
    // A value other than zero beforehand, so that the zero expected below proves the failed call
    // has cleared the record.
    data.length = 7;
    EXPECT_EQ(Call("HP_GetHtmlData", {parser_, Word(&data)}), 0);
    EXPECT_EQ(data.length, 0u);
    EXPECT_EQ(data.text, nullptr);
}

// A page needs markup that is recognised: "x<y>z" has the shape of a tag but still counts as text.
// A frameset gives its own type with the same result of 1.
TEST_F(HtmlParserLibrary, CheckHtmlType) {
    const struct {
        const char* source;
        ModuleWord result;
        int32_t type;
    } cases[] = {
        {"just some text", 0, 0},
        {"", 0, 0},
        {"if a < b and c>d then x<y>z", 0, 0},
        {"<p>a paragraph", 1, kHtmlTypePage},
        {"<!DOCTYPE html>text", 1, kHtmlTypePage},
        {"<html><head><title>t</title></head><body>b</body></html>", 1, kHtmlTypePage},
        {"<html><head></head><frameset cols=\"50%,50%\"><frame src=a.htm><frame src=b.htm></frameset></html>", 1,
         kHtmlTypeFrameSet},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.source);
        // Starts at -1 so that an expected type of 0 shows the entry wrote it, even where it
        // returns 0.
        int32_t type = -1;
        EXPECT_EQ(Check(Utf8ToUtf16(test.source), type), test.result);
        EXPECT_EQ(type, test.type);
    }
    int32_t type = -1;
    // A null source is refused with 0 and still sets the type to 0.
    EXPECT_EQ(Call("HP_CheckHtmlType", {parser_, 0, Word(&type)}), 0);
    EXPECT_EQ(type, 0);
}

TEST_F(HtmlParserLibrary, ParseAfterCheckReadsTheCheckedPageOnce) {
    UseInstalledRules();
    const std::u16string first = u"<p>first";
    const std::u16string second = u"<p>second";
    int32_t type = 0;
    // The check comes first and a different source is parsed after it, so a result kept from the
    // check must not be used for the second page. Below, the same string is checked and parsed,
    // the case in which such a result may be used.
    ASSERT_EQ(Check(first, type), 1);
    // Another source than the one checked is parsed as itself.
    ASSERT_EQ(Call("HP_ParseHtml", {parser_, Word(second.c_str())}), 1);
    EXPECT_EQ(Render(Get(kBodyTextBlock)), "<p>second|</p>");
    ASSERT_EQ(Check(first, type), 1);
    ASSERT_EQ(Call("HP_ParseHtml", {parser_, Word(first.c_str())}), 1);
    EXPECT_EQ(Render(Get(kBodyTextBlock)), "<p>first|</p>");
}

TEST_F(HtmlParserLibrary, RuleFileRefusedWhenMissingOrInvalid) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "html_parser_rules";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of its statement, so the file is complete before
    // its path is handed on. Binary mode keeps the line ends as given, which matters for the file
    // with \r\n.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return Utf8ToUtf16((folder / name).string());
    };
    // Each bad file has one defect: no signature line, an unknown list word, a capital in an
    // element name, an unclosed condition, or sheer size (13 + 70000 bytes).
    const std::u16string noSignature = write("no_signature.rules", "block p\n");
    const std::u16string badList = write("bad_list.rules", "vlhp rules 1\nblok p\n");
    const std::u16string badName = write("bad_name.rules", "vlhp rules 1\nblock P\n");
    const std::u16string badCondition = write("bad_condition.rules", "vlhp rules 1\nsolid a[name\n");
    const std::u16string tooLarge = write("large.rules", "vlhp rules 1\n" + std::string(70000, '#'));
    // Accepted although it starts with a byte order mark, ends its lines with \r\n and has a
    // comment line.
    const std::u16string good = write("good.rules", "\xEF\xBB\xBFvlhp rules 1\r\n# only paragraphs\r\nblock p\r\n");
    const std::u16string source = u"<p>a<div>b</div>";
    // Without rules nothing is parsed.
    EXPECT_EQ(Call("HP_ParseHtml", {parser_, Word(source.c_str())}), 0);
    for (const std::u16string& path : {Utf8ToUtf16((folder / "missing.rules").string()), Utf8ToUtf16(folder.string()),
                                       std::u16string(), noSignature, badList, badName, badCondition, tooLarge}) {
        SCOPED_TRACE(Utf16ToUtf8(path));
        EXPECT_EQ(SetRules(path), 0);
    }
    // Called directly because SetRules takes a string and so cannot pass a null path.
    EXPECT_EQ(Call("HP_SetRuleFile", {parser_, 0}), 0);
    ASSERT_EQ(SetRules(good), 1);
    // A refused file leaves the rules as they were.
    EXPECT_EQ(SetRules(badList), 0);
    ASSERT_EQ(Call("HP_ParseHtml", {parser_, Word(source.c_str())}), 1);
    // The good file names p as the sole block element, so div is treated as inline and the
    // paragraph end falls after </div>. With div as a block it would stand before the end tag.
    EXPECT_EQ(Render(Get(kBodyTextBlock)), "<p>a|</p><div>b</div>|");
}

// The lists of a rule file decide the layout, conditions on attributes included.
TEST_F(HtmlParserLibrary, RuleListsDecideTheLayout) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "layout.rules";
    // The condition on b asks for an id and no class: the first b has just an id and gets a solid
    // unit, the second has a class too and gets none. The unknown element keeps its source as
    // content, s vanishes with its text, and q turns its text into content without a solid unit.
    std::ofstream(path, std::ios::binary)
        << "vlhp rules 1\nblock p\nsolid b[id,!class]\nkept #unknown\nskip s\ncontent q\n";
    ASSERT_EQ(SetRules(Utf8ToUtf16(path.string())), 1);
    const std::u16string source = Utf8ToUtf16(
        "<p>x<b id=1>bold</b><b id=2 class=c>plain</b><blah>hidden <i>it</i></blah><s>gone</s><q>quoted  words</q>"
        "<!-- not kept --></p>");
    ASSERT_EQ(Call("HP_ParseHtml", {parser_, Word(source.c_str())}), 1);
    EXPECT_EQ(Render(Get(kBodyTextBlock)),
              "<p>x<b id=1>*bold</b><b id=2 class=c>plain</b><blah>{hidden <i>it</i>}*</blah>"
              "<q>{quoted words}</q>|</p>");
}

TEST_F(HtmlParserLibrary, RefusesUnknownHandlesBlocksAndTheWriterEntries) {
    const std::u16string source = u"<p>a";
    // An offset from the real handle gives one that this test never opened.
    EXPECT_EQ(Call("HP_ParseHtml", {parser_ + 1000, Word(source.c_str())}), 0);
    EXPECT_EQ(Call("HP_ChangeBlock", {parser_, 0x7f000002}), 0);
    EXPECT_EQ(Call("HP_DeleteContents", {parser_ + 1000}), 0);
    EXPECT_EQ(Call("HP_TerminateParser", {parser_ + 1000}), 0);
    // The writer entries must exist, since Call reports a missing name as a failure, but they
    // answer 0.
    EXPECT_EQ(Call("HP_MakeHtmlEx", {parser_, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(Call("HP_MakePartHtml", {parser_, 0, 0, 0}), 0);
    // A source whose terminator lies beyond the bound is not read.
    UseInstalledRules();
    // One unit more than the bound, so the terminator is the first thing out of reach. Both the
    // check and the parse must refuse it.
    const std::u16string tooLong(kMaxHtmlSourceUnits + 1, u'a');
    int32_t type = -1;
    EXPECT_EQ(Check(tooLong, type), 0);
    EXPECT_EQ(Call("HP_ParseHtml", {parser_, Word(tooLong.c_str())}), 0);
    // Selected but not parsed: nothing to hand out.
    EXPECT_EQ(Call("HP_ChangeBlock", {parser_, kBodyTextBlock}), 1);
    HtmlDataBlock data;
    EXPECT_EQ(Call("HP_GetHtmlData", {parser_, Word(&data)}), 0);
}

// Pages whose tree would be deep or whose tags would make the tree builder's work grow with
// depth: each parses in time linear in its length, and the text deep inside is kept.
TEST_F(HtmlParserLibrary, DeepAndMalformedPagesStayBounded) {
    // Each page is its unit repeated count times, then a marker text. Nested divs give 5 * 40000
    // characters of tags, with the marker inside the innermost one.
    const struct {
        const char* name;
        std::string unit;
        size_t count;
    } cases[] = {
        {"nested divs", "<div>", 40000},
        {"unclosed fonts", "<font color=red>x", 20000},
        {"nested tables", "<table><tr><td>", 10000},
        {"misnested formatting", "<b><i></b></i>x", 10000},
        {"unclosed paragraphs and items", "<p>x<li>y", 20000},
        {"stray end tags", "</div></td></tr>x", 20000},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::string page;
        for (size_t i = 0; i < test.count; ++i) page += test.unit;
        page += "deep end";
        const auto started = std::chrono::steady_clock::now();
        // Fetching through Body also runs the nesting check on the events, so a page cut short
        // must still close what it opened.
        const Block body = Body(page);
        // A wide bound meant to catch work that grows with depth, not to measure speed.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        // The pages are plain ASCII, so their text cannot exceed their length, plus one for a
        // closing paragraph end that has no character in the source.
        EXPECT_LE(body.text.size(), page.size() + 1);
        EXPECT_NE(body.text.find(u"deep end"), std::u16string::npos);
    }
}

}  // namespace
}  // namespace plat::html
