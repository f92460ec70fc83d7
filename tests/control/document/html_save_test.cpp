// The HTML save assembled: the document's writer makes the page from the body, leaves the
// document's modified state as it was, refuses a stream that fails with nothing copied, and its
// page reads back through the HTML load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/document/html_settings_stream.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_transfer.h"
#include "control/fileio/html_format_handler.h"
#include "control/html/html_options.h"
#include "control/html/html_writer.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/html/refusing_stream.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace vlk::html_save_test {
namespace {

namespace fr = file_result;
using document_test::FiledDocument;

// The two top bits of the state flags. The test runs with neither set, both set, and only the
// upper one set.
constexpr uint32_t kModifiedBits = 0xC0000000u;

// Gives each test a rule file in its own registry and a temporary folder for the page's address.
// The page itself is written to the stream a test passes in, so its bytes can be examined or
// loaded again.
class HtmlSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                     plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))),
                  plat::RegStatus::Success);
    }
    std::u16string PagePath() const { return plat::Utf8ToUtf16((folder_.Path() / "page.html").string()); }
    // The document's writer opened on the page's "file:" URL (a document without a file cannot
    // tell a local path's output kind) and written to the stream.
    int32_t Save(FiledDocument& document, plat::IStream* stream) const {
        // The answer is -1 when no writer was made or it did not open; otherwise it is the code
        // from Write.
        IFormatTransfer* transfer = GetDocumentModel(*document.GetControl())->GetFormatTransfer();
        std::unique_ptr<IHtmlExport> writer = transfer->NewHtmlWriter(nullptr);
        if (!writer || !writer->Open(u"file://" + PagePath())) return -1;
        return writer->Write(stream);
    }
    static std::u16string Text(const std::vector<uint8_t>& bytes) {
        return plat::Cp932ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).value_or(u"");
    }

    document_test::FixedDocumentEnvironment environment_;
    plat::Registry registry_;
    test_support::ScopedRegistry installed_{registry_};
    test_support::TempFolder folder_{"kelto-html-save"};
};

TEST_F(HtmlSaveTest, TheBodyBecomesAPageAndTheModifiedStateStaysAsItWas) {
    for (const uint32_t modified : {0u, kModifiedBits, 0x80000000u}) {
        FiledDocument document;
        document.InsertIntoBody(u"一 <二> & \"三\"\n\n四");
        CVireonControl& control = *document.GetControl();
        // Only the two bits are replaced, and the other flags keep their values. It is done after
        // the text went in, so the insertion cannot disturb the state that the save has to
        // preserve.
        control.SetDocumentStateFlags((control.GetDocumentStateFlags() & ~kModifiedBits) | modified);
        test::ByteStream page;
        ASSERT_EQ(Save(document, &page), html_write::kWritten);
        EXPECT_EQ(control.GetDocumentStateFlags() & kModifiedBits, modified);
        const std::u16string html = Text(page.bytes);
        for (const std::u16string_view part : {u"<HTML", u"<BODY", u"一 &lt;二&gt; &amp;", u"四", u"\r\n"}) {
            EXPECT_NE(html.find(part), std::u16string::npos) << plat::Utf16ToUtf8(part) << "\n" << plat::Utf16ToUtf8(html);
        }
        EXPECT_EQ(html.find(u"<二>"), std::u16string::npos) << "no document text becomes markup";
        EXPECT_EQ(html.find(u'\x1C'), std::u16string::npos) << "no placeholder is left";
        // The two line ends in a row make an empty paragraph, and the page must hold an
        // ideographic space for it.
        EXPECT_NE(html.find(u"\u3000"), std::u16string::npos) << "the empty paragraph keeps its line";
    }
}

TEST_F(HtmlSaveTest, AStreamFailingOnTheSecondChunkGivesEightAndNothingIsCopied) {
    // The picture lies one folder below the page, so a copy made by the save would be noticed as a
    // new back.gif beside the page.
    const std::filesystem::path image = folder_.Path() / "source" / "back.gif";
    std::filesystem::create_directories(image.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before any save looks at it.
    std::ofstream(image, std::ios::binary) << "GIF89a";
    const auto documentWithImage = [&](FiledDocument& document) {
        std::u16string text;
        // Seven characters of two bytes each, 800 times, make 11200 bytes of text alone. That is
        // more than two chunks of 4096, so there is sure to be a second chunk to refuse.
        for (int i = 0; i < 800; ++i) text += u"段落の本文です\n";
        document.InsertIntoBody(text);
        // A reference into the model: the assignments below change the document's own settings,
        // which the save then uses.
        CHtmlSettings& settings = GetDocumentModel(*document.GetControl())->GetFurtherParts().html;
        settings.backImageFileName = plat::Utf8ToUtf16(image.string());
        settings.saveKind = 1;
        settings.uploadKind = 1;
    };
    {
        FiledDocument document;
        documentWithImage(document);
        const uint32_t flags = document.GetControl()->GetDocumentStateFlags();
        test::RefusingStream refusing;
        // Chunks are counted from 0, so the first one is taken and the second refused. That leaves
        // exactly 4096 bytes in the stream.
        refusing.refuseAt = 1;
        EXPECT_EQ(Save(document, &refusing), html_write::kStreamRefused);
        EXPECT_EQ(refusing.bytes.size(), 4096u);
        EXPECT_EQ(document.GetControl()->GetDocumentStateFlags(), flags);
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "back.gif")) << "no linked file is copied";
    }
    // With a stream that takes the page the save succeeds; the document's own file stays.
    FiledDocument document;
    documentWithImage(document);
    test::RefusingStream accepting;
    EXPECT_EQ(Save(document, &accepting), html_write::kWritten);
    EXPECT_GT(accepting.bytes.size(), 4096u * 2);
    EXPECT_TRUE(std::filesystem::exists(image));
}

// Takes one writer through its states: Write fails before a successful Open, a refused Open does
// not keep a later one from succeeding, and a successful Write uses up the Open before it.
TEST_F(HtmlSaveTest, AWriterNotOpenOrWrittenOnceAnswersThree) {
    FiledDocument document;
    document.InsertIntoBody(u"本文");
    IFormatTransfer* transfer = GetDocumentModel(*document.GetControl())->GetFormatTransfer();
    std::unique_ptr<IHtmlExport> writer = transfer->NewHtmlWriter(nullptr);
    ASSERT_TRUE(writer);
    test::ByteStream page;
    EXPECT_EQ(writer->Write(&page), html_write::kBuildFailed) << "not open";
    // A local path whose output kind a document without a file cannot tell.
    EXPECT_FALSE(writer->Open(PagePath()));
    ASSERT_TRUE(writer->Open(u"file://" + PagePath()));
    EXPECT_EQ(writer->Write(&page), html_write::kWritten);
    const size_t written = page.bytes.size();
    EXPECT_EQ(writer->Write(&page), html_write::kBuildFailed) << "one write per open";
    // The refused second write must not have added anything to the stream.
    EXPECT_EQ(page.bytes.size(), written);
}

// Saves one document and loads the page into another. The angle brackets and the ampersand have to
// come back as text, so what the save escapes the load must undo.
TEST_F(HtmlSaveTest, ThePageReadsBackIntoTheSameParagraphs) {
    FiledDocument document;
    document.InsertIntoBody(u"第一の段落 <a>\n第二の段落 & 続き\n");
    test::ByteStream page;
    ASSERT_EQ(Save(document, &page), html_write::kWritten);

    FiledDocument again;
    CHtmlFormatHandler html;
    ASSERT_EQ(html.Attach(again.file.Converter(), nullptr), fr::kOk);
    // The same stream serves for writing and reading, so it is set back to the first byte before
    // the load.
    page.position = 0;
    ASSERT_EQ(html.LoadFromData(&page, format_code::kHtml, 0, nullptr), fr::kOk);
    const std::u16string body = again.BodyText();
    // The last unit of the body is the end of text and is left out of the comparison.
    EXPECT_EQ(body.substr(0, body.size() - 1), u"第一の段落 <a>\n第二の段落 & 続き\n") << plat::Utf16ToUtf8(Text(page.bytes));
}

}  // namespace
}  // namespace vlk::html_save_test
