/*
 * Checks that ReadHtmlBodyArea gives usable line measures for a model opened without a file, and
 * that it answers false once the model is closed, even when handed an area filled earlier.
 */
#include <gtest/gtest.h>

#include "control/document/document_model.h"
#include "control/document/html_import_site_provider.h"

namespace vlk {
namespace {

TEST(HtmlImportSiteTables, TheBodyAreaGivesTheLineOfTheFirstParagraph) {
    CDocumentModel model;
    ASSERT_EQ(model.Open(nullptr), 1);
    IHtmlImportSite::BodyArea area;
    ASSERT_TRUE(ReadHtmlBodyArea(model, area));
    EXPECT_GT(area.charsPerLine, 0);
    EXPECT_GT(area.charHeight, 0);
    // The characters of a line fit in it.
    EXPECT_GE(area.lineLength, area.charsPerLine * area.charHeight / 2);
    model.Close();
    EXPECT_FALSE(ReadHtmlBodyArea(model, area));
}

}  // namespace
}  // namespace vlk
