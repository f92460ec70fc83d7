/*
 * Runs the whole export over a laid-out body and checks which layout boxes end up as anchors in
 * the document settings. The pass supplies the boxes through a callback, the walk notes the stored
 * position of each box's start as it goes by, and the settings keep the result. Seven anchors fit;
 * a further box is counted as dropped without failing the run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/layout_box_anchors.h"
#include "control/recordstreams/record_pass.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "tests/control/recordstreams/echo_settings_model.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

// Layout boxes whose chain flows through the exported body become the settings' anchors.
class TextExportLayoutBoxes : public ::testing::Test {
protected:
    TextExportLayoutBoxes() {
        EXPECT_EQ(engine.Create(), 1);
        pass.document = GetDocumentModel(engine.Control());
        pass.layout = GetLayoutManager(engine.Control());
        pass.texts = &texts;
        pass.settings = &settings;
    }

    // The settings refer to the serializer, record pass and model, so those are declared before
    // them.
    testing::FixedEngine engine;
    CStoredTexts texts;
    RecordPass recordPass;
    CDocSerializer serializer;
    record_test::EchoSettingsModel model;
    CDocumentSettings settings{serializer, recordPass, model};
    StoredTextPass pass;
};

TEST_F(TextExportLayoutBoxes, AnEighthBoxIsDroppedAndCountedWhileTheSaveGoesOn) {
    engine.SetBodyText(u"ab\ncd\r");
    std::vector<StoredLayoutBox> boxes;
    // Four boxes start at unit 0 and four at unit 3, the 'c', because the line feed is unit 2.
    for (int32_t box = 0; box < 8; ++box) boxes.push_back({box, 0, box < 4 ? 0 : 3, "B" + std::to_string(box)});
    boxes.push_back({8, 1, 0, "footnote text"});
    pass.layoutBoxes = [&boxes] { return boxes; };
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext context(pass, 4, 0);
    ASSERT_EQ(context.Run(paragraphs, CTextExportContext::kAreaBody, -1), 1);

    const CLayoutBoxAnchors& anchors = settings.Anchors();
    ASSERT_EQ(anchors.Count(), 7u);
    // Only the eighth body box counts as dropped; the footnote's box is passed over without being
    // counted.
    EXPECT_EQ(anchors.DroppedCount(), 1);
    for (size_t i = 0; i < anchors.Count(); ++i) {
        const CLayoutBoxAnchors::Slot& slot = anchors.At(i);
        EXPECT_EQ(slot.flags, CLayoutBoxAnchors::kValid | CLayoutBoxAnchors::kExported | CLayoutBoxAnchors::kNamed);
        // A start is noted once the walk has passed it: after "a", and after "ab", 0xFE "A", "c".
        EXPECT_EQ(slot.position, slot.boxNumber < 4 ? 1 : 5) << "box " << slot.boxNumber;
        // The name is read up to its first zero byte, so the slot must keep it zero-terminated.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.name.data())), "B" + std::to_string(slot.boxNumber));
        EXPECT_NE(slot.boxNumber, 8) << "a box of the footnote text is not the body's";
    }
}

}  // namespace
}  // namespace vlk
