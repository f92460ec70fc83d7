#pragma once
// A layout box with a text of its own in a document laid out by the control's engine.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk::testing {

// A page-anchored layout box holding `own` in a text of its own, placed on page 0: its frame.
inline int32_t AddBoxWithText(CVireonControl& control, CALayoutManager& manager, const std::u16string& own) {
    CDocumentModel& model = *GetDocumentModel(control);
    uint16_t store = 0;
    CTextStore* text = nullptr;
    EXPECT_TRUE(model.GetTextStores()->CreateStore(0, store, text));
    EXPECT_EQ(text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()), static_cast<int32_t>(own.size()));
    CDocFrameTable& frames = *model.GetFrameTable();
    const int32_t frame = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    EXPECT_GE(frame, 0);
    frames.SetType(frame, 2);
    frames.SetSize(frame, 3000, 2000);
    EXPECT_EQ(manager.PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
    return frame;
}

}  // namespace vlk::testing
