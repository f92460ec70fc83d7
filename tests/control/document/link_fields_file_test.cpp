// Footnotes, numbering fields and a numbering reference saved in a document file and loaded
// again: the streams "FootnoteLink", "NumberingLink", "NumberingReferenceLink" and the settings
// records come back, and the results recomputed after the load equal those before. With
// KELTO_LINK_FIXTURE set, the file goes to that path for the end-to-end test that loads it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "control/fileio/format_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

class LinkedBody {
public:
    explicit LinkedBody(FiledDocument& document)
        : model_(*GetDocumentModel(*document.GetControl())), fields_(Body(), &model_) {}

    void Text(std::u16string_view text) {
        ASSERT_EQ(Body()->InsertChars(End(), static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }
    void Field(uint16_t kind, int16_t id) {
        const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
        const char16_t placeholder = u'?';
        ASSERT_GT(fields_.InsertField(End(), kind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF,
                                      data.data(), 2, 0, CTextFieldAccess::kVisibleParam, 1, &placeholder, nullptr, nullptr),
                  0);
    }
    void Footnote() {
        CFootnoteManager& footnotes = *model_.GetFootnoteSettings(0);
        const int16_t id = footnotes.AllocLinkId();
        ASSERT_EQ(footnotes.CreateLink(id, 0, 0, 0), 1);
        Field(CFootnoteManager::kMarkKind, id);
    }
    int16_t Numbering(int16_t level) {
        CNumberingSettings& numbering = *model_.GetNumberingSettings(0);
        const int16_t id = numbering.AllocLinkId();
        EXPECT_EQ(numbering.CreateLink(level, -1, id), 1);
        Field(CNumberingSettings::kNumberingKind, id);
        return id;
    }
    void Reference(int16_t target) {
        CNumberingSettings& numbering = *model_.GetNumberingSettings(0);
        const int16_t id = numbering.AllocReferenceId();
        ASSERT_EQ(numbering.CreateReference(id, target), 1);
        Field(CNumberingSettings::kReferenceKind, id);
    }
    // Every field's result recomputed, then the text as it shows (results in place of fields).
    std::u16string Shown() {
        for (int32_t pos = 0; fields_.NextFieldAt(pos, -1) != 0; ++pos) {
            FieldResultReport report;
            report.page = 1;
            static_cast<void>(fields_.UpdateFieldResult(pos, report));
        }
        std::u16string shown;
        int32_t pos = 0;
        while (pos < End()) {
            if (fields_.IsFieldAt(pos)) {
                std::array<char16_t, 64> text{};
                const int32_t n = fields_.GetParamText(pos, 0, text.data(), 64, nullptr);
                shown.append(text.data(), static_cast<size_t>(std::max(n, 0)));
                pos = fields_.SkipFieldAndParams(pos);
                continue;
            }
            char16_t unit = 0;
            static_cast<void>(Body()->GetChars(pos, 1, &unit));
            shown.push_back(unit);
            ++pos;
        }
        return shown;
    }

private:
    CTextStore* Body() {
        CTextStore* body = nullptr;
        EXPECT_TRUE(model_.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        return body;
    }
    int32_t End() { return Body()->GetCount() - 1; }

    CDocumentModel& model_;
    CTextFieldAccess fields_;
};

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
