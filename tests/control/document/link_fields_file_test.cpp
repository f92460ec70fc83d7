// Footnotes, numbering fields and a numbering reference saved in a document file and loaded
// again: the streams "FootnoteLink", "NumberingLink", "NumberingReferenceLink" and the settings
// records come back, and the results recomputed after the load equal those before. With
// KELTO_LINK_FIXTURE set, the file goes to that path for the end-to-end test that loads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "control/fileio/format_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/document/linked_body.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;
using document_test::LinkedBody;

TEST(LinkFieldsFileTest, LinkedFieldsSurviveASaveAndALoad) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-link-fields"};
    const char* fixture = std::getenv("KELTO_LINK_FIXTURE");
    const std::string path = fixture != nullptr ? std::string(fixture) : (folder.Path() / "links.qkd").string();

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());

    FiledDocument writer;
    LinkedBody body(writer);
    const int16_t chapter = body.Numbering(0);
    body.Text(u"始め");
    body.Footnote();
    body.Numbering(1);
    body.Text(u"本文");
    body.Footnote();
    body.Numbering(1);
    body.Numbering(0);
    body.Text(u"参照");
    body.Reference(chapter);
    const std::u16string shown = body.Shown();
    EXPECT_EQ(shown, u"第１章始め*1第１節本文*2第２節第２章参照第１章");
    writer.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(writer.file.Save(plat::Utf8ToUtf16(path), SecretText(), format_code::kVersion8, 0x1000000, nullptr),
              file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.file.Load(plat::Utf8ToUtf16(path), SecretText(), format_code::kByConverterName, 0, nullptr),
              file_result::kOk);
    CDocumentModel& model = *GetDocumentModel(*reader.GetControl());
    ASSERT_NE(model.GetFootnoteSettings(1), nullptr);
    EXPECT_EQ(model.GetFootnoteSettings(1)->GetCount(), 2);
    ASSERT_NE(model.GetNumberingSettings(1), nullptr);
    EXPECT_EQ(model.GetNumberingSettings(1)->GetCount(), 4);
    EXPECT_EQ(model.GetNumberingSettings(1)->GetReferenceCount(), 1);
    LinkedBody loaded(reader);
    EXPECT_EQ(loaded.Shown(), shown);
}

}  // namespace
}  // namespace vlk
