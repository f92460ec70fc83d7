#pragma once
// A document engine with its page layout manager, and papers and pages set up by hand as the
// pagination would leave them.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::testing {

class LayoutPagesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control, site), 1);
        manager = GetLayoutManager(control);
        ASSERT_NE(manager, nullptr);
    }

    // Papers of the given page counts from paper 0, their pages with the given style; the
    // counts reach the last of them. The records are told to page numbering as the pagination
    // tells it of the records it writes.
    void LayOutPapers(std::initializer_list<int16_t> pagesPerPaper, uint8_t style = 0) {
        ASSERT_EQ(manager->CreateRecordArrays(), 1);
        int32_t paper = 0;
        int32_t page = 0;
        for (const int16_t count : pagesPerPaper) {
            CALayoutPaper* record = manager->GetOrAddPaper(paper);
            ASSERT_NE(record, nullptr);
            record->FirstPage = page;
            record->PageCount = count;
            for (int16_t i = 0; i < count; ++i, ++page) {
                CALayoutPage* pageRecord = manager->GetOrAddPage(page);
                ASSERT_NE(pageRecord, nullptr);
                pageRecord->Paper = paper;
                pageRecord->Style = style;
                pageRecord->Flags = CALayoutPage::kSetUp;
            }
            ++paper;
        }
        manager->NotePapersChanged(0);
        manager->NotePagesChanged(0);
        manager->SetPaperCount(paper - 1);
        manager->SetPageCount(page - 1);
    }

    test::FakeUndoControlSite site;
    CVireonControl control;
    CALayoutManager* manager = nullptr;
};

}  // namespace vlk::testing
