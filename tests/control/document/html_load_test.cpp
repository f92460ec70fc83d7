// The HTML load through the file layer: the reader's answers mapped to load codes, the page
// rebuilt in the body.

#include <gtest/gtest.h>

#include <string>

#include "control/document/document_model.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/html_format_handler.h"
#include "control/html/html_options.h"
#include "control/styles/layout_style_sheet.h"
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

constexpr std::u16string_view kEndOfText = u"\uFFFF";

Bytes Cp932(std::u16string_view text) {
    const std::string bytes = plat::Utf16ToCp932(text).value();
    return Bytes(bytes.begin(), bytes.end());
}

class HtmlLoadTest : public ::testing::Test {
protected:
    void SetUp() override { SetRule(plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))); }
    void SetRule(plat::RegistryValue value) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue, std::move(value)),
                  plat::RegStatus::Success);
    }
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
    const Case cases[] = {
        {"paragraphs", u"<html><body><p>一 &amp; 二</p><p>三</p></body></html>", fr::kOk, u"一 & 二\n三\n"},
        {"not HTML stays as it is", u"plain text a < b", fr::kOk, u"plain text a < b"},
        {"a frame set converts nothing",
         u"<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset></html>", fr::kOk,
         u"<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset></html>"},
        {"an empty file fails", u"", fr::kUnhandledClass, u""},
    };
    for (const Case& c : cases) {
        document_test::FiledDocument document;
        EXPECT_EQ(Load(document, c.page), c.code) << c.name;
        EXPECT_EQ(document.BodyText(), std::u16string(c.body) + std::u16string(kEndOfText)) << c.name;
    }
}

TEST_F(HtmlLoadTest, AnInsertionKeepsThePageAsText) {
    document_test::FiledDocument document;
    ASSERT_EQ(Load(document, u"<p>a</p>"), fr::kOk);
    ASSERT_EQ(Load(document, u"<p>x</p>", load_flag::kModeInsertion), fr::kOk);
    EXPECT_EQ(document.BodyText().substr(0, 8), u"<p>x</p>");
}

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
    EXPECT_NE(styles->GetTextStyleByName(u"H1", &id, nullptr), 0);
}

}  // namespace
}  // namespace vlk::html_load_test
