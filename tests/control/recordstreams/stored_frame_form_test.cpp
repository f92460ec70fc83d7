/*
 * Checks how a frame's storage form is chosen, written into an item and entered in the frame
 * table. StoredFrameFormOf picks a stored kind and type from a format code, the document's frame
 * kind and the linked flag. ApplyStoredFrameForm puts such a pair into a StoredFrameItem, and
 * EnterStoredFrame gives an item a table number or refuses it. Each test drives one of these steps
 * alone.
 */
#include "control/recordstreams/stored_frame_form.h"

#include <gtest/gtest.h>

#include "control/frames/doc_frame.h"

namespace vlk {
namespace {

TEST(StoredFrameForm, FormatCodeDecidesHowBoxesAreStored) {
    struct Case {
        int32_t code;
        uint16_t kind;
        bool linked;
        std::optional<std::pair<uint16_t, uint8_t>> form;
    };
    // The code outweighs the frame kind: a layout box is a simple box under 3, a layout box under
    // 4 and has no form at all under 5.
    const Case cases[] = {
        {3, CDocFrame::kLayoutBox, false, std::pair{stored_frame_kind::kSimpleBox, stored_frame_type::kSimpleBox}},
        {8, CDocFrame::kMergeField, false, std::pair{stored_frame_kind::kSimpleBox, stored_frame_type::kSimpleBox}},
        {4, CDocFrame::kLayoutBox, false, std::pair{stored_frame_kind::kLayoutBox, stored_frame_type::kLayoutBox}},
        {9, CDocFrame::kMergeField, false, std::pair{stored_frame_kind::kMergeField, stored_frame_type::kMergeField}},
        {3, CDocFrame::kEmbeddedObject, true,
         std::pair{stored_frame_kind::kLinkedObjectFrame, stored_frame_type::kLinkedObject}},
        {4, CDocFrame::kEmbeddedObject, false, std::pair{stored_frame_kind::kObjectFrame, stored_frame_type::kObject}},
        {4, CDocFrame::kFigure, false, std::nullopt},
        {5, CDocFrame::kLayoutBox, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<StoredFrameForm> form = StoredFrameFormOf(c.code, c.kind, c.linked);
        ASSERT_EQ(form.has_value(), c.form.has_value()) << c.code << " " << c.kind;
        if (!form) continue;
        EXPECT_EQ(form->storedKind, c.form->first) << c.code << " " << c.kind;
        EXPECT_EQ(form->type, c.form->second) << c.code << " " << c.kind;
        // Codes 4 and 9 keep a record for boxes, but the embedded object under code 4 does not.
        EXPECT_EQ(form->keepsRecord(), c.code == 4 || c.code == 9 ? c.kind != CDocFrame::kEmbeddedObject : false);
    }
}

TEST(StoredFrameForm, TypeSetsOnlyItsFlagBits) {
    struct Case {
        StoredFrameForm form;
        uint32_t flags;
        uint16_t boxByte;
        uint8_t margin;
    };
    const Case cases[] = {
        {{stored_frame_kind::kLayoutBox, stored_frame_type::kLayoutBox}, 0xF0F0FFFE, 64, 7},
        {{stored_frame_kind::kObjectFrame, stored_frame_type::kObject}, 0xF0F0FEFE, 64, 7},
        {{stored_frame_kind::kSimpleBox, stored_frame_type::kSimpleBox}, 0xF0F0FEE0, 0, 0},
    };
    for (const Case& c : cases) {
        StoredFrameItem item;
        // Both halves start with bits that must survive. The layout box turns the low five bits
        // from 00001 into 11110 (0xFFE1 to 0xFFFE); the object form also clears bit 8, giving
        // 0xFEFE.
        item.flags = 0xF0F0FFE1;
        item.margins = {7, 7};
        ApplyStoredFrameForm(c.form, item);
        EXPECT_EQ(item.flags, c.flags) << int{c.form.type};
        EXPECT_EQ(item.boxByte, c.boxByte);
        EXPECT_EQ(item.margins[1], c.margin);
        EXPECT_EQ(item.type, c.form.type);
    }
}

TEST(StoredFrameForm, OnlyItemsInTheLineEnterTheFrameTable) {
    CFrameObjectTables tables;
    StoredFrameItem item;
    // Refused placements use up no number: 0 gets entry 0, 3 is refused, and 2 still gets entry 1.
    for (const uint8_t placement : {0, 3, 2, 4, 9}) {
        item.placement = placement;
        const int32_t entered = EnterStoredFrame(tables, 10, item);
        EXPECT_EQ(entered, placement == 0 ? 0 : placement == 2 ? 1 : kFrameNotEntered) << int{placement};
    }
    EXPECT_EQ(tables.FrameEntryCount(), 2);
}

}  // namespace
}  // namespace vlk
