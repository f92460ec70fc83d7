// An embedded object on paper: a document whose body anchors an embedded-object frame holding an
// object of the stand-in picture server is saved, loaded by a second control and its first paper drawn through a printer canvas into a PDF. The PDF holds
// the object's stored picture at the item's extent; with the OLE frames' display record hiding
// frames, it holds nothing of it. An object shown as its icon prints its icon after the save and
// the load, and its content once it is shown as content again.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "control/document/document_model.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/view_settings.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/colour.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/print/printer_info.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/embedded_picture_frame.h"
#include "tests/support/first_paper_pdf.h"
#include "tests/support/pdf_pixels.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr plat::gfx::Size kPictureExtent{4000, 3000};

TEST(EmbeddedPicturePrint, TheStoredPictureOfAnEmbeddedObjectPrintsAtItsExtentAfterASaveAndALoad) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
    test_support::TempFolder folder("embedded-picture-print");
    const fs::path file = folder.Path() / "picture.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"一行目の本文です\n二行目\n");
        ASSERT_GE(test_support::AddEmbeddedPicture(*writer.GetControl(), kPictureExtent), 0);
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    ASSERT_NE(test_support::LayOutWhole(*reader.GetControl()), nullptr);
    CVireClientDoc* items = GetDocumentModel(*reader.GetControl())->GetFrameTable()->GetClientDocument();
    ASSERT_EQ(items->GetItemCount(), 1);

    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    const fs::path shown = folder.Path() / "shown.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, shown));
    const plat::gfx::Colour panel = plat::gfx::ColourOfPixel(test_support::kPicturePanelRgb);
    const test_support::ColourPatch patch = test_support::PixelsNear(shown, panel);
    if (patch.count < 0) GTEST_SKIP() << "pdftoppm is not installed";
    // 40 x 30 mm at 72 dots an inch: 113 x 85 dots, the panel's ring three quarters of it.
    EXPECT_GT(patch.count, 113 * 85 / 2);
    EXPECT_NEAR(patch.right - patch.left, 113, 3);
    EXPECT_NEAR(patch.bottom - patch.top, 85, 3);
    EXPECT_FALSE(items->GetItem(0)->HasObject()) << "the stored picture prints without the object";

    // A display record without the shown flag hides the object's picture.
    settings.Print().oleFrame.flags &= ~kFrameShown;
    const fs::path hidden = folder.Path() / "hidden.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, hidden));
    EXPECT_EQ(test_support::PixelsNear(hidden, panel).count, 0);
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    (void)plat::InstallRegistry(previous);
}

// The generic icon's text lines.
constexpr uint32_t kGenericIconLinesRgb = 0x2050A0;
constexpr int kIconDotsPerInch = 300;

TEST(EmbeddedPicturePrint, AnObjectShownAsItsIconPrintsTheIconAfterASaveAndALoadAndItsContentWhenSwitchedBack) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
    test_support::TempFolder folder("iconic-picture-print");
    const fs::path file = folder.Path() / "iconic.qkd";
    {
        document_test::FiledDocument writer;
        writer.InsertIntoBody(u"一行目の本文です\n");
        ASSERT_GE(test_support::AddEmbeddedPicture(*writer.GetControl(), kPictureExtent), 0);
        auto* item = dynamic_cast<CVadFrameInfo*>(
            GetDocumentModel(*writer.GetControl())->GetFrameTable()->GetClientDocument()->GetItem(0));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->GetIconData(), nullptr);
        item->GetIconData()->SetIconFile(u"OLE2.DLL");
        item->GetIconData()->SetLabel(u"Kelto Picture");
        ASSERT_TRUE(item->SetDisplayAsIcon(true));
        ASSERT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    }
    document_test::FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(file), file_result::kOk);
    ASSERT_NE(test_support::LayOutWhole(*reader.GetControl()), nullptr);
    auto* item = dynamic_cast<CVadFrameInfo*>(GetDocumentModel(*reader.GetControl())->GetFrameTable()->GetClientDocument()->GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsDisplayAsIcon());
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_ICON);
    ASSERT_NE(item->GetIconData(), nullptr);
    EXPECT_EQ(item->GetIconData()->GetIconFile(), u"OLE2.DLL");
    EXPECT_EQ(item->GetIconData()->GetLabel(), u"Kelto Picture");

    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    const plat::gfx::Colour panel = plat::gfx::ColourOfPixel(test_support::kPicturePanelRgb);
    const plat::gfx::Colour iconLines = plat::gfx::ColourOfPixel(kGenericIconLinesRgb);
    const fs::path iconic = folder.Path() / "iconic.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, iconic));
    const test_support::ColourPatch lines = test_support::PixelsNear(iconic, iconLines, kIconDotsPerInch);
    if (lines.count < 0) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_GT(lines.count, 0) << "the icon is on paper";
    EXPECT_EQ(test_support::PixelsNear(iconic, panel, kIconDotsPerInch).count, 0) << "the content is not";

    ASSERT_TRUE(item->SetDisplayAsIcon(false));
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_CONTENT);
    const fs::path content = folder.Path() / "content.pdf";
    ASSERT_TRUE(test_support::DrawFirstPaper(*reader.GetControl(), settings, content));
    EXPECT_GT(test_support::PixelsNear(content, panel, kIconDotsPerInch).count, 0);
    EXPECT_EQ(test_support::PixelsNear(content, iconLines, kIconDotsPerInch).count, 0);
    plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
