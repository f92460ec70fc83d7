// The postcard auto-layout areas saved with a document and loaded back: the card kind, the
// status (through the edit styles) and every area with its slots; a document loaded with them and
// saved with the status cleared keeps no areas.
#include <gtest/gtest.h>

#include <string>

#include "control/frameobjects/auto_layout_objects.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

TEST(AutoLayoutFileTest, TheAreasComeBackWhileTheStatusIsSetAndGoWhenItIsCleared) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-auto-layout-file"};
    const std::string path = (folder.Path() / "postcard.qkd").string();

    FiledDocument writer;
    writer.InsertIntoBody(u"はがき");
    CAlAreas* areas = GetDocumentModel(*writer.GetControl())->GetAlAreas(1);
    ASSERT_NE(areas, nullptr);
    ASSERT_TRUE(areas->GetList().ApplyCardKind(306));
    const std::shared_ptr<CAlAreaRecord> name = areas->GetList().AddArea({209, 40, 25, 35, 47, 1, 0});
    ASSERT_NE(name, nullptr);
    name->FindFrameByType(107)->text = u"山田太郎";
    areas->SetStatus(CAlAreas::kStatusPostcard);
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    CAlAreas* loaded = GetDocumentModel(*reader.GetControl())->GetAlAreas(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStatus(), CAlAreas::kStatusPostcard);
    EXPECT_EQ(loaded->GetCardKind(), 306);
    ASSERT_EQ(loaded->GetList().GetCount(), 1u);
    EXPECT_EQ(loaded->GetList().FindAreaAt(1)->FindFrameByType(107)->text, u"山田太郎");

    // Saved again with the status cleared, the loaded stream is not carried into the new file.
    const std::string again = (folder.Path() / "again.qkd").string();
    loaded->SetStatus(0);
    ASSERT_EQ(reader.SaveAsVersion8(again), file_result::kOk);
    FiledDocument third;
    ASSERT_EQ(third.LoadSaved(again), file_result::kOk);
    CAlAreas* none = GetDocumentModel(*third.GetControl())->GetAlAreas(0);
    EXPECT_TRUE(none == nullptr || none->GetList().GetCount() == 0);
}

}  // namespace
}  // namespace vlk
