// The footnotes of a document saved as an HTML page: their block follows a rule at the end of
// the page, and their text takes the footnote area's character format, not the body's.

#include <gtest/gtest.h>

#include <string>

#include "control/document/document_model.h"
#include "control/fileio/format_transfer.h"
#include "control/html/html_options.h"
#include "control/html/html_writer.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/footnote_document.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace vlk::html_save_footnote_test {
namespace {

using document_test::FiledDocument;

// Saves a document with two footnotes under different footnote sizes and looks at how the size
// shows in the page. The registry must name a rule file first, and it is declared before the
// object that installs it because that object refers to it.
class HtmlSaveFootnoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                     plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))),
                  plat::RegStatus::Success);
    }
    // The page of a body with two footnotes, the footnote area's character size as given.
    std::u16string SavedPage(int32_t footnoteSize) {
        FiledDocument document;
        CVireonControl& control = *document.GetControl();
        EXPECT_TRUE(test_support::SetFootnotesAtPageFoot(control, 1, 400));
        CLayoutStyleSheet& sheet = *GetDocumentModel(control)->GetStyleSheet();
        // This is a copy of the sheet's layout, so the new size takes effect only when
        // SetDocPageLayout hands it back. That happens before the body and its notes are added.
        CDocPageLayout layout = sheet.DocPageLayout();
        layout.FootnoteArea.CharSize = footnoteSize;
        EXPECT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        EXPECT_TRUE(test_support::AddBodyWithFootnotes(control, {{u"本文一\n", u"注釈一"}, {u"本文二\n", u"注釈二"}}));
        std::unique_ptr<IHtmlExport> writer = GetDocumentModel(control)->GetFormatTransfer()->NewHtmlWriter(nullptr);
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "page.html").string());
        test::ByteStream page;
        // The tests run from left to right: a missing writer is not opened, and one that did not
        // open is not written. Any failure gives an empty page, which the caller notices because
        // it has no rule.
        if (!writer || !writer->Open(u"file://" + path) || writer->Write(&page) != html_write::kWritten) return {};
        const auto text = plat::Cp932ToUtf16(std::string_view(reinterpret_cast<const char*>(page.bytes.data()), page.bytes.size()));
        return text.value_or(u"");
    }

    document_test::FixedDocumentEnvironment environment_;
    plat::Registry registry_;
    test_support::ScopedRegistry installed_{registry_};
    test_support::TempFolder folder_{"kelto-html-footnotes"};
};

TEST_F(HtmlSaveFootnoteTest, FootnoteTextTakesTheFootnoteAreasSize) {
    struct Case {
        int32_t size;
        const char16_t* mark;  // how the footnote text's size shows; null: no size of its own
    };
    // The size given is turned into one of HTML's font sizes: 1111 comes out as 7 and 494 as 4,
    // while 0x7FFFFFFF leaves the notes without either.
    for (const Case& c : {Case{1111, u"SIZE=\"7\""}, Case{494, u"SIZE=\"4\""}, Case{0x7FFFFFFF, nullptr}}) {
        SCOPED_TRACE(c.size);
        const std::u16string html = SavedPage(c.size);
        // The last rule of the page is the one before the footnotes, so searching from the end
        // splits the page there: body text in front, notes from the rule on.
        const size_t rule = html.rfind(u"<HR");
        ASSERT_NE(rule, std::u16string::npos) << plat::Utf16ToUtf8(html);
        const std::u16string body = html.substr(0, rule);
        const std::u16string notes = html.substr(rule);
        EXPECT_NE(notes.find(u"注釈一"), std::u16string::npos) << plat::Utf16ToUtf8(html);
        EXPECT_NE(notes.find(u"注釈二"), std::u16string::npos);
        EXPECT_NE(body.find(u"本文一"), std::u16string::npos);
        // Both sizes are looked for in every case. With 494, the notes must have SIZE="4" and must
        // not have SIZE="7"; with the null mark they must have neither. The body has neither in
        // all three cases.
        for (const char16_t* size : {u"SIZE=\"7\"", u"SIZE=\"4\""}) {
            EXPECT_EQ(body.find(size), std::u16string::npos) << "the body keeps its size\n" << plat::Utf16ToUtf8(html);
            // The null test has to come first, since comparing a string view with a null pointer
            // would read through it.
            const bool expected = c.mark != nullptr && std::u16string_view(size) == c.mark;
            EXPECT_EQ(notes.find(size) != std::u16string::npos, expected) << plat::Utf16ToUtf8(notes);
        }
    }
}

}  // namespace
}  // namespace vlk::html_save_footnote_test
