// Stocking the document's print settings with the print-settings library.

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/print/paper_table.h"
#include "platform/print/printer_info.h"
#include "tests/control/automation/kelto/kelto_host_fixture.h"
#include "tests/support/pane_fixture.h"

namespace vlk::test {
namespace {

using kelto::invoke_flag::kMethod;

// Printer setups are set through free functions and not held by the fixture, so TearDown resets
// them to keep them out of the next test.
class KeltoPrinterInformationTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        object_ = MakeKeltoAutomation(Control());
    }
    void TearDown() override {
        object_.Reset();
        plat::ResetPrinterSetups();
        PaneFixture::TearDown();
    }

    plat::ComPtr<kelto::CDispatchPart> object_;
};

TEST_F(KeltoPrinterInformationTest, TheDocumentsPrintSettingsAreStockedWithTheirPrintersSetup) {
    plat::PrinterSetup office;
    // 7 is a mark to recognise this setup by when it comes back in the stocked information.
    office.maxCopies = 7;
    plat::SetPrinterSetup("office", office);
    CLayoutStyleSheet& sheet = *GetDocumentModel(Control())->GetStyleSheet();
    CDocPageLayout layout{};
    ASSERT_EQ(sheet.GetDocPageLayout(layout), 1);
    // The settings are read from the layout's block, changed and written back into it, so fields
    // the test does not name keep their values.
    plat::PrintSettings settings = plat::ReadPrintSettings(layout.PrintSetup);
    settings.SetPrinterName("office");
    settings.paperCode = plat::kPaperB5;
    settings.orientation = 1;
    plat::WritePrintSettings(layout.PrintSetup, settings);
    ASSERT_EQ(sheet.SetDocPageLayout(layout, 0), 1);

    // Nothing may be stocked beforehand, or the check after the call could pass on old
    // information.
    ASSERT_FALSE(plat::StockedPrinterInformationNow());
    EXPECT_EQ(CallMember(*object_, u"xvlStockPrinterInformation", kMethod), "E");
    const auto stocked = plat::StockedPrinterInformationNow();
    ASSERT_TRUE(stocked);
    // The block must match the document's as a whole. The setup is the one registered under the
    // name in that block: "office" leads to maxCopies 7.
    EXPECT_EQ(stocked->block, layout.PrintSetup);
    EXPECT_EQ(stocked->setup.maxCopies, 7);
}

// The member still answers empty, as it does on success, so the stocked information is what tells
// the two cases apart.
TEST(KeltoPrinterInformation, AControlWithoutADocumentStocksNothing) {
    CVireonControl control;
    auto object = MakeKeltoAutomation(control);
    EXPECT_EQ(CallMember(*object, u"xvlStockPrinterInformation", kMethod), "E");
    EXPECT_FALSE(plat::StockedPrinterInformationNow());
}

}  // namespace
}  // namespace vlk::test
