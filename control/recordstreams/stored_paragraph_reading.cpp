// The readings of the stored-paragraph reader: which stored text, how long, with whose
// attribute state; the line layout itself runs in ReadParagraphs.
#include "control/frames/doc_frame_table.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {

// Only one context pointer is set for the reading, so direction 0 runs with the import context and
// no export one. The extents of the frames are finished for area kind 0 alone, and after Read,
// when the entry tables are filled but the attribute state is already detached.
int32_t CStoredParagraphReader::ReadForImport(CTextImportContext& context, int32_t areaKind, int32_t frameIndex,
                                              uint32_t start, StoredAttrState* attrs) {
    importContext_ = &context;
    exportContext_ = nullptr;
    const int32_t count = Read(0, areaKind, frameIndex, start, attrs);
    if (areaKind == 0) {
        FinishFrameExtents();
    }
    return count;
}

int32_t CStoredParagraphReader::ReadForExport(CTextExportContext& context, int32_t areaKind, int32_t frameIndex,
                                              uint32_t start, StoredAttrState* attrs) {
    // A null state counts as a skip. The early return comes before the context pointers change, so
    // a skipped call leaves the reader as it was.
    const bool callerSkips = attrs == nullptr || (attrs->flags & StoredAttrState::kAttrCallerBit) != 0;
    if (items_.empty() && context.HasPendingTables() == 0 && callerSkips) {
        return 0;
    }
    importContext_ = nullptr;
    exportContext_ = &context;
    return Read(1, areaKind, frameIndex, start, attrs);
}

int32_t CStoredParagraphReader::ReadForCells(CTextExportContext& context, uint32_t start, int32_t areaKind,
                                             int32_t frameIndex, const StoredTextBuffers* cellText,
                                             std::vector<uint16_t>* fontKeys) {
    if (cellText == nullptr) {
        return 0;
    }
    importContext_ = nullptr;
    exportContext_ = &context;
    // Both cell values must be set before Read, which takes the text length from cellText. They
    // are reset afterwards, or the next body reading would still measure against the cell's text.
    scope_.cells = 1;
    scope_.cellText = cellText;
    // Emptied so that the keys copied out below come from this reading alone.
    usedFonts_.Clear();
    const int32_t count = Read(1, areaKind, frameIndex, start, nullptr);
    scope_.cells = 0;
    scope_.cellText = nullptr;
    if (fontKeys != nullptr) {
        *fontKeys = usedFonts_.Keys();
    }
    return count;
}

int32_t CStoredParagraphReader::Read(int32_t direction, int32_t areaKind, int32_t frameIndex, uint32_t start,
                                     StoredAttrState* attrs) {
    scope_.direction = direction;
    scope_.areaKind = areaKind;
    scope_.frameIndex = frameIndex;
    scope_.start = start;
    // A cell text wins over the area kind. Next, an export of area 3 reads the frame source given
    // to Reset, and the rest reads the pass's texts. A missing source gives length 0.
    if (scope_.cellText != nullptr) {
        scope_.textLength = scope_.cellText->length;
    } else if (direction == 1 && areaKind == 3) {
        scope_.textLength = scope_.frameSource != nullptr ? scope_.frameSource->Text(StoredTextWhich::kMain).length : 0;
    } else {
        const StoredTextWhich which = areaKind == 1 ? StoredTextWhich::kFootnote : StoredTextWhich::kMain;
        scope_.textLength = pass_.texts != nullptr ? pass_.texts->Text(which).length : 0;
    }
    SetReadingAttrs(attrs);
    if (direction == 0 && areaKind == 0 && pass_.serializer != nullptr) {
        // Frames met in the body text are numbered after the document's own.
        pass_.serializer->FrameBodies().SetFrameNumberBases(
            pass_.frames != nullptr ? pass_.frames->GetSlotCount() : 0,
            pass_.frameObjects != nullptr ? pass_.frameObjects->ObjectCount() : 0);
    }
    // A zero result from ReadParagraphs drops the count, even when entries were already made.
    const int32_t count = ReadParagraphs(start) != 0 ? ParagraphCount() : 0;
    FinishReading();
    return count;
}

// The attribute state belongs to the caller, so the pointer must not outlive the reading. Index -1
// makes the next MeasureParagraph measure afresh, while the paragraph and item tables stay for
// later queries.
void CStoredParagraphReader::FinishReading() {
    SetReadingAttrs(nullptr);
    measuredIndex_ = -1;
    measuredCount_ = 0;
    measured_.clear();
}

}  // namespace vlk
