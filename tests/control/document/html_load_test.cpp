// The HTML load through the file layer: the reader's answers mapped to load codes, the page
// rebuilt in the body.

#include <gtest/gtest.h>

#include <string>

#include "control/document/document_model.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/html_format_handler.h"
#include "control/html/html_held_marks.h"
#include "control/html/html_options.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/scoped_registry.h"

namespace vlk::html_load_test {
namespace {

namespace fr = file_result;
using Bytes = std::vector<uint8_t>;

// BodyText ends with this unit, so a comparison of the whole body has to append it to the expected
// text.
constexpr std::u16string_view kEndOfText = u"\uFFFF";

// Pages are written as UTF-16 literals but loaded as code page 932 bytes. A page may therefore
// hold only characters which that code page has, as value() needs a successful conversion.
Bytes Cp932(std::u16string_view text) {
    const std::string bytes = plat::Utf16ToCp932(text).value();
    return Bytes(bytes.begin(), bytes.end());
}

// Every test starts with a rule file named in a registry of its own, since a load fails without
// one. The registry is declared before the object that installs it, so it is still there when that
// object is destroyed.
class HtmlLoadTest : public ::testing::Test {
protected:
    void SetUp() override { SetRule(plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))); }
    // Writes the one value the load looks up, so a later call in a test replaces what SetUp
    // stored.
    void SetRule(plat::RegistryValue value) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue, std::move(value)),
                  plat::RegStatus::Success);
    }
    // Loads the page with a fresh handler attached to the document's converter and returns the
    // load code. The document is the caller's, so a second call loads into the text left by the
    // first.
    uint16_t Load(document_test::FiledDocument& document, std::u16string_view page, uint32_t flags = 0) {
        CHtmlFormatHandler html;
        EXPECT_EQ(html.Attach(document.file.Converter(), nullptr), fr::kOk);
        test::ByteStream data(Cp932(page));
        return html.LoadFromData(&data, format_code::kHtml, flags, nullptr);
    }

    document_test::FixedDocumentEnvironment environment_;
    plat::Registry registry_;
    test_support::ScopedRegistry installed_{registry_};
};

TEST_F(HtmlLoadTest, TheReadersAnswersBecomeLoadCodes) {
    struct Case {
        const char* name;
        std::u16string_view page;
        uint16_t code;
        std::u16string_view body;  // before the end of text
    };
    // Success does not mean that anything was converted: plain text and a frame set both answer
    // kOk with their source as the body. Only the empty file fails, and it leaves nothing but the
    // end of text.
    const Case cases[] = {
        {"paragraphs", u"<html><body><p>一 &amp; 二</p><p>三</p></body></html>", fr::kOk, u"一 & 二\n三\n"},
        {"not HTML stays as it is", u"plain text a < b", fr::kOk, u"plain text a < b"},
        {"a frame set converts nothing",
         u"<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset></html>", fr::kOk,
         u"<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset></html>"},
        {"an empty file fails", u"", fr::kUnhandledClass, u""},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so no text is carried over from the case before.
        document_test::FiledDocument document;
        EXPECT_EQ(Load(document, c.page), c.code) << c.name;
        EXPECT_EQ(document.BodyText(), std::u16string(c.body) + std::u16string(kEndOfText)) << c.name;
    }
}

TEST_F(HtmlLoadTest, ATableBecomesARuledLineTableWithItsCellTexts) {
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, u"<html><body><p>前</p><table border=\"1\"><tr><th>一</th><td>二</td></tr></table>"
                             u"<p>後</p></body></html>"),
              fr::kOk);
    const std::u16string body = document.BodyText();
    for (const std::u16string_view text : {u"前", u"一", u"二", u"後"}) {
        EXPECT_NE(body.find(text), std::u16string::npos) << plat::Utf16ToUtf8(text);
    }
    // U+FFFC, the object replacement character, must not be left where the table was built.
    EXPECT_EQ(body.find(u'\uFFFC'), std::u16string::npos);
}

// The second load goes in ahead of the first one's text, with its tags unconverted: the page is 3
// + 1 + 4 = 8 units long, and these are the first 8 units of the body.
TEST_F(HtmlLoadTest, AnInsertionKeepsThePageAsText) {
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, u"<p>a</p>"), fr::kOk);
    ASSERT_EQ(Load(document, u"<p>x</p>", load_flag::kModeInsertion), fr::kOk);
    EXPECT_EQ(document.BodyText().substr(0, 8), u"<p>x</p>");
}

// There are two ways to fail. A value that is not a plain string, whether an expandable string or
// a number, gives kUnhandledClass; a plain string naming a file that does not exist gets as far as
// the parser library and gives kLibraryRefused.
TEST_F(HtmlLoadTest, WithoutTheRuleOptionTheLoadFails) {
    for (const plat::RegistryValue& rule :
         {plat::RegistryValue::ExpandString(u"%TEMP%\\vlhp.rules"), plat::RegistryValue::Dword(1)}) {
        SetRule(rule);
        document_test::FiledDocument document;
        EXPECT_EQ(Load(document, u"<p>a</p>"), fr::kUnhandledClass);
    }
    SetRule(plat::RegistryValue::String(u"/no/such/rule/file"));
    document_test::FiledDocument document;
    EXPECT_EQ(Load(document, u"<p>a</p>"), fr::kLibraryRefused);
}

TEST_F(HtmlLoadTest, ListItemsGetTheirNumbersAndHeadingsTheirStyles) {
    std::u16string page = u"<h1>見出し</h1><ol type=\"a\">";
    // One item more than the alphabet has letters: items 1 to 26 take a to z, and item 27 goes on
    // with aa.
    for (int i = 0; i < 27; ++i) page += u"<li>x</li>";
    page += u"</ol><ul><li>y</li></ul>";
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, page), fr::kOk);
    const std::u16string body = document.BodyText();
    EXPECT_NE(body.find(u"a.x"), std::u16string::npos) << "the first item";
    EXPECT_NE(body.find(u"aa.x"), std::u16string::npos) << "item 27";
    EXPECT_NE(body.find(u"・y"), std::u16string::npos);
    CLayoutStyleSheet* styles = GetDocumentModel(*document.GetControl())->GetStyleSheet();
    uint16_t id = 0;
    // The heading's style is found under the name of its tag.
    EXPECT_NE(styles->GetTextStyleByName(u"H1", &id, nullptr), 0);
}

TEST_F(HtmlLoadTest, ParagraphAndCharacterAttributesComeFromTheModel) {
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, u"<h1>h</h1><p align=\"center\">c</p><p><em><strong>s</strong></em><font size=\"3\">t</font></p>"),
              fr::kOk);
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CTextStore* body = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    // The body text holds attribute blocks as ordinary units, so an index found in this string is
    // also a position in the store. All the positions below rely on that.
    const std::u16string text = document.BodyText();
    // The centred paragraph starts with its block: key 36 (alignment) 1.
    CAttrBlock block(body);
    const size_t centred = text.find(u"c");
    ASSERT_NE(centred, std::u16string::npos);
    // The centred paragraph begins two units after the h: with h at 10, its line end is at 11 and
    // the block starts at 12.
    const int32_t blockStart = static_cast<int32_t>(text.find(u'h')) + 2;
    ASSERT_EQ(block.Attach(blockStart), 1) << "no block at the centred paragraph";
    // The block ends exactly where the paragraph's text begins, with no unit between them.
    ASSERT_EQ(blockStart + block.Length(), static_cast<int32_t>(centred));
    char16_t value[4] = {};
    int32_t count = 0;
    // The buffer has room for 4 units; count tells how many the value really takes, here one.
    ASSERT_EQ(block.GetValue(36, value, 4, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(value[0], 1);
    // The strong run: character style STRONG, italic from EM; the FONT SIZE=3 run 370.
    const size_t strong = text.find(u's');
    const size_t sized = text.find(u't');
    ASSERT_NE(strong, std::u16string::npos);
    ASSERT_NE(sized, std::u16string::npos);
    uint16_t strongId = 0;
    ASSERT_NE(model.GetStyleSheet()->GetTextStyleByName(u"STRONG", &strongId, nullptr), 0);
    CTextAttrRecord record;
    ASSERT_TRUE(body->GetCharAttr(static_cast<int32_t>(strong), record));
    // Both tags leave their trace on the same character: STRONG as the style's id, EM as the
    // italic switch.
    EXPECT_EQ(record.StyleFormatId, strongId);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    ASSERT_TRUE(body->GetCharAttr(static_cast<int32_t>(sized), record));
    EXPECT_EQ(record.CharSize, 370);
}

TEST_F(HtmlLoadTest, AnItemTakesTheCharacterAttributesAtItsFirstUnit) {
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, u"<p>a</p><p align=\"center\"><font size=\"3\">c</font></p>"), fr::kOk);
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CTextStore* body = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    const std::u16string text = document.BodyText();
    // The centred paragraph's attribute block stands before its text and answers as it.
    const int32_t blockStart = static_cast<int32_t>(text.find(u'a')) + 2;
    CAttrBlock block(body);
    ASSERT_EQ(block.Attach(blockStart), 1);
    CTextAttrRecord record;
    // Three positions are compared: the block's first unit answers with the size of the text it
    // introduces, the unit after it does not, and the text behind the block has the size again.
    // Spreading the size over the whole block would break the middle check.
    ASSERT_TRUE(body->GetCharAttr(blockStart, record));
    EXPECT_EQ(record.CharSize, 370);
    ASSERT_TRUE(body->GetCharAttr(blockStart + 1, record));
    EXPECT_NE(record.CharSize, 370) << "the run reaches into the item";
    ASSERT_TRUE(body->GetCharAttr(blockStart + block.Length(), record));
    EXPECT_EQ(record.CharSize, 370);
}

// What the table step does with a placeholder: the range is deleted and the table built there;
// a mark of the range ends where the table begins, the mark behind it behind the table.
TEST_F(HtmlLoadTest, MarksOfAReplacedRangeEndWhereTheReplacementBegins) {
    document_test::FiledDocument document;
    document.InsertIntoBody(u"ab0123456789cd");
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CTextStore* body = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    CTextPositionTable* marks = model.GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    struct Mark {
        std::u16string_view name;
        int32_t before;
        int32_t after;
    };
    // The range [2, 12) becomes "XYZ".
    const Mark cases[] = {{u"start", 2, 2}, {u"inside", 7, 2}, {u"last", 11, 2}, {u"behind", 12, 5}, {u"ahead", 1, 1}};
    for (const Mark& mark : cases) ASSERT_EQ(marks->AddOrUpdateMarkByName(body->GetId(), mark.before, mark.name), 0u);
    // The marks are taken while the range is still there. Once ten units are deleted, 2, 7, 11 and
    // 12 all come down to 2, and the mark behind the range could no longer be told from those
    // inside it.
    CHtmlHeldMarks held(marks, body->GetId(), 2, 10);
    ASSERT_EQ(body->DeleteChars(2, 10), 10);
    ASSERT_EQ(body->InsertChars(2, 3, u"XYZ"), 3);
    // Called only after the new text is in. Marks of the range go back to 2, while the one behind
    // ends at 12 - 10 + 3 = 5 and the one ahead stays at 1.
    held.PlaceAt(2);
    for (const Mark& mark : cases) {
        TextMark found;
        ASSERT_EQ(marks->GetMarkByName(mark.name, found), 0u) << plat::Utf16ToUtf8(mark.name);
        EXPECT_EQ(found.position, mark.after) << plat::Utf16ToUtf8(mark.name);
    }
}

}  // namespace
}  // namespace vlk::html_load_test
