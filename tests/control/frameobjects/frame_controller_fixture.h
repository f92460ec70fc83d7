#pragma once
// A laid-out document with its frame table and frame controller, for the controller's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {

class FrameControllerFixture : public LineFlowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(4, 30)));
        ASSERT_EQ(document.manager->LayoutPagesTo(0), 1);
        auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        frames = model->GetFrameTable();
        controller = model->GetFrameController();
        ASSERT_NE(controller, nullptr);
    }

    // A page frame placed on page 0, in front of the text or behind it.
    int32_t PlacedFrame(bool front) {
        const int32_t index = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
        EXPECT_GE(index, 0);
        frames->SetType(index, 2);
        frames->SetSize(index, 1000, 1000);
        if (front) {
            EXPECT_EQ(frames->BringInFrontOfText(index), 1);
        }
        EXPECT_EQ(document.manager->PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }

    FlowDocument document;
    CDocFrameTable* frames = nullptr;
    CFrameController* controller = nullptr;
};

}  // namespace vlk::testing
