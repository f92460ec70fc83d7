// The layout boxes whose chain flows through the exported text: their text starts become
// stored positions, which the settings' layout-box anchors keep.
#include <algorithm>
#include <cstdint>
#include <span>

#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/layout_box_anchors.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/util/saturate.h"

namespace vlk {

void CTextExportContext::CollectLayoutBoxes(uint16_t textId) {
    layoutBoxes_.clear();
    nextLayoutBox_ = -1;
    // Only the body and the footnote text hold layout-box anchors.
    if (textId > 1 || !pass_.layoutBoxes) {
        return;
    }
    for (const StoredLayoutBox& box : pass_.layoutBoxes()) {
        // Every box of the text is kept: the settings' anchors take seven and count the others.
        if (box.textId == textId) {
            layoutBoxes_.push_back(LayoutBoxStart{box.box, box.start, -1, box.name});
        }
    }
    // Earliest start last: the walk looks at the back.
    std::stable_sort(layoutBoxes_.begin(), layoutBoxes_.end(), [](const LayoutBoxStart& a, const LayoutBoxStart& b) {
        return a.documentPosition > b.documentPosition;
    });
    nextLayoutBox_ = static_cast<int32_t>(layoutBoxes_.size()) - 1;
}

void CTextExportContext::NoteLayoutBoxStarts() {
    const int32_t position = reader_.Tell();
    while (nextLayoutBox_ >= 0 && layoutBoxes_[nextLayoutBox_].documentPosition <= position) {
        layoutBoxes_[nextLayoutBox_].storedPosition = plat::SaturateInt32(int64_t{writer_.Tell()} + depthOffset_);
        --nextLayoutBox_;
    }
}

void CTextExportContext::RegisterLayoutBoxes() {
    if (pass_.settings == nullptr) {
        return;
    }
    const int32_t textMode = areaKind_ == kAreaFootnote ? CLayoutBoxAnchors::kFootnoteTextMode : 0;
    for (const LayoutBoxStart& box : layoutBoxes_) {
        if (box.storedPosition < 0) {
            continue;
        }
        const std::span<const uint8_t> name(reinterpret_cast<const uint8_t*>(box.name.data()), box.name.size());
        pass_.settings->Anchors().AddLayoutBoxAnchor(textMode, static_cast<uint16_t>(box.box), box.storedPosition,
                                                     name);
    }
}

}  // namespace vlk
