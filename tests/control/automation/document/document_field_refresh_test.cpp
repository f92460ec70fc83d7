// The document brings its fields up to date at its moments: the kinds that a load, a save,
// RenewField and a print hand to the value side.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fileio/file_results.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using automation_test::HostedDocument;
using test::Missing;
using test::Short;
using test::Text;

// Stands in for the value side: it notes the kinds in the order they are handed over and reports
// success without touching the text.
class RecordingRefresher final : public IFieldValueRefresher {
public:
    bool RefreshField(CTextFieldAccess&, int32_t, uint16_t kind) override {
        kinds.push_back(kind);
        return true;
    }
    // Taking the list also empties it, so each check sees the kinds of one moment and nothing from
    // the moment before.
    std::vector<uint16_t> TakeKinds() { return std::exchange(kinds, {}); }
    std::vector<uint16_t> kinds;
};

class DocumentFieldRefreshTest : public ::testing::Test {
protected:
    // A document-information field, a date taking the current date (input way 2) and a time
    // taking the last print's (way 3), in the body.
    static void PutFields(HostedDocument& document) {
        document.Type(u"abc");
        CTextFieldAccess fields(&document.Body(), nullptr);
        // The input way is stored one bit up in the field's data unit: way 3 becomes 6 and way 2
        // becomes 4.
        const char16_t way3 = 3 << 1, way2 = 2 << 1;
        constexpr uint32_t kParams = CTextFieldAccess::kHasParams;
        // The fields go in from back to front, at 3, 2 and 1, so that no insertion shifts a
        // position still to be used. In the text they end up as kinds 54, 51 and 52.
        ASSERT_GT(fields.InsertField(3, 52, kParams, 0, &way3, 1, 0, 1, 2, u"t3", nullptr, nullptr), 0);
        ASSERT_GT(fields.InsertField(2, 51, kParams, 0, &way2, 1, 0, 1, 2, u"d2", nullptr, nullptr), 0);
        ASSERT_GT(fields.InsertField(1, 54, kParams, 0, nullptr, 0, 0, 1, 4, u"info", nullptr, nullptr), 0);
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-field-refresh"};
};

TEST_F(DocumentFieldRefreshTest, EachMomentHandsItsKindsToTheValueSide) {
    const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "fields.qkd").string());
    RecordingRefresher values;
    {
        HostedDocument writer;
        PutFields(writer);
        // The document is handed a plain pointer; the recorder is declared before both documents
        // and so outlives them.
        writer.document->SetFieldValueRefresher(&values);
        kelto::CMacroValue result;
        const auto noArgs = test::MakeFrame({});
        writer.document->CallRenewField(*noArgs, result);
        EXPECT_EQ(values.TakeKinds(), (std::vector<uint16_t>{54})) << "RenewField";
        writer.document->RefreshFieldsForPrint();
        // A print adds the time field that takes the last print's time. The date field, kind 51,
        // is left out here and comes up at the load.
        EXPECT_EQ(values.TakeKinds(), (std::vector<uint16_t>{54, 52})) << "print";
        const auto save = test::MakeFrame({Text(path.c_str()), Missing(), Missing(), Missing(), Short(0)});
        ASSERT_EQ(writer.document->SaveAs(*save).code, 0u);
        EXPECT_EQ(values.TakeKinds(), (std::vector<uint16_t>{54})) << "save";
        // After the three moments no renewal may be left standing in the document.
        EXPECT_EQ(writer.document->FieldRenewal(), field_renewal::kNone);
    }
    HostedDocument reader;
    // The refresher is set before Load because the fields are handed over during the load itself.
    // The writer was destroyed with its block, so the file is no longer held by it.
    reader.document->SetFieldValueRefresher(&values);
    const auto load = test::MakeFrame({Text(path.c_str())});
    ASSERT_EQ(reader.document->Load(*load), 0);
    EXPECT_EQ(values.TakeKinds(), (std::vector<uint16_t>{54, 51})) << "load";
}

}  // namespace
}  // namespace vlk
