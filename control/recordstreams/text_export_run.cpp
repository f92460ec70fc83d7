// The export's line walk: each laid-out line of the text becomes stored text, with the
// paragraph headers and deferred items in front of it.
#include <algorithm>
#include <limits>
#include <new>

#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Exports one text area in three steps: StartRun picks the area and its store and resets the
// shared state, ExportLines walks the laid-out lines, and FinishRun writes what is still pending
// and records the length. The steps share the reader, the writer, the area and the current line
// and page, so they work only in that order. Failures travel as exceptions up to Run, which turns
// them into a result code. PlaceFigureAnchors is a separate pass over anchors_ that needs a run
// whose result is 1.
[[noreturn]] void MissingExportObject() { throw plat::CException(); }

StoredTextWhich TextOfArea(int32_t areaKind) {
    return areaKind == CTextExportContext::kAreaFootnote ? StoredTextWhich::kFootnote : StoredTextWhich::kMain;
}

}  // namespace

int32_t CTextExportContext::Run(CStoredParagraphReader& paragraphs, int32_t areaKind, int32_t frameIndex) {
    try {
        StartRun(paragraphs, areaKind, frameIndex);
        ExportLines();
        FinishRun();
    } catch (const plat::CMemoryException&) {
        result_ = -7;
    } catch (const std::bad_alloc&) {
        result_ = -7;
    } catch (...) {
        // The class library's exceptions and any other: the code recorded, refined for the area.
        RefineExportError();
        // StartRun sets result_ to 1 before the lines are walked, so a failure that left no code
        // of its own would read as success without this fallback.
        if (result_ == 1) {
            result_ = -3;
        }
    }
    return result_;
}

CAAreaLayout* CTextExportContext::AreaOfStore(uint16_t storeId) const {
    // The area that the box of the chain's head shows. The list of frame areas is no guide: an
    // area of a box that gave its own store up to join a chain may still be listed, over a
    // store that is gone.
    const int32_t head = pass_.frames != nullptr ? pass_.frames->FindChainHeadOfTextStore(storeId) : -1;
    // A store without a chain head gives -1 here and so a null area, which StartRun rejects.
    const CALayoutObject* box =
        head >= 0 ? pass_.layout->FindFrameObjectAnywhere(pass_.layout->MakeFrameKey(head)) : nullptr;
    return box != nullptr ? box->GetAreaLayout() : nullptr;
}

void CTextExportContext::StartRun(CStoredParagraphReader& paragraphs, int32_t areaKind, int32_t frameIndex) {
    paragraphs_ = &paragraphs;
    areaKind_ = areaKind;
    frameIndex_ = frameIndex;
    if (pass_.document == nullptr || pass_.texts == nullptr || pass_.layout == nullptr ||
        pass_.document->GetTextStores() == nullptr) {
        MissingExportObject();
    }
    // The layout is completed first because the areas, their line tables and the last laid-out
    // line are all read from it below.
    pass_.layout->LayoutAll();
    // The body kinds leave this at 0, so they read store 0.
    int32_t storeId = 0;
    switch (areaKind) {
        case kAreaBody:
        case kAreaBodyStore:
            area_ = pass_.layout->GetMainArea();
            break;
        case kAreaFootnote:
            area_ = pass_.layout->GetFootnoteArea();
            if (area_ == nullptr || area_->Table().TextStore() == nullptr) {
                MissingExportObject();
            }
            storeId = area_->Table().TextStore()->GetId();
            break;
        case kAreaFrame:
            storeId = pass_.frames != nullptr ? pass_.frames->GetFrameTextStoreId(frameIndex) : -1;
            // The range is checked before the narrowing cast: an id of 65536 would otherwise
            // become 0 and select the body's store.
            if (storeId < 0 || storeId > std::numeric_limits<uint16_t>::max()) {
                MissingExportObject();
            }
            area_ = AreaOfStore(static_cast<uint16_t>(storeId));
            break;
        default:
            MissingExportObject();
    }
    storeId_ = static_cast<uint16_t>(storeId);
    CollectLayoutBoxes(storeId_);
    if (area_ == nullptr || !pass_.document->GetTextStores()->GetStore(storeId_, store_) || store_ == nullptr) {
        MissingExportObject();
    }
    StoredTextBuffers* buffers = pass_.texts->PrepareTextBuffers(TextOfArea(areaKind));
    if (buffers == nullptr) {
        throw plat::CMemoryException();
    }
    if (!writer_.Attach(buffers->bytes.get(), buffers->words.get()) || !reader_.Attach(store_, 0)) {
        MissingExportObject();
    }
    fieldAccess_.Init(store_, pass_.document);
    ruledLines_.Reset();
    BuildRuledLineList();
    pendingFrames_.ClearFrames();
    pendingFrames_.ClearGroups();
    anchors_.Clear();
    columnMap_.Clear();
    headerState_.Reset();
    result_ = 1;
    currentLine_ = 0;
    currentPage_ = 0;
    // -1 means that the last line of the current page has not been looked up yet.
    pageLastLine_ = -1;
    if (areaKind == kAreaFrame && FrameTextOverflows()) {
        Raise(-201);
    }
}

bool CTextExportContext::FrameTextOverflows() const {
    const int32_t last = area_->GetLastLaidOutLine();
    const CALayoutLine* line = last >= 0 ? area_->GetLine(last) : nullptr;
    // True when text is left after the last laid-out line: NextStart 40 with TextEnd 55 overflows.
    // A frame with no laid-out line, or a negative NextStart, does not count as overflowing.
    return line != nullptr && line->NextStart >= 0 && line->NextStart < area_->Table().TextEnd();
}

void CTextExportContext::ExportLines() {
    const int32_t lineCount = std::min(area_->Table().LineCount(), area_->GetLastLaidOutLine() + 1);
    for (int32_t i = 0; i < lineCount; ++i) {
        // The tab code finds its line through currentLine_, so it has to be set before the line is
        // exported.
        currentLine_ = i;
        ExportLine(i);
    }
}

void CTextExportContext::AdvancePage(int32_t line) {
    const int32_t pages = pass_.layout->GetPageCount();
    while (currentPage_ < pages) {
        if (pageLastLine_ < 0) {
            pageLastLine_ = pass_.layout->LastLineOfPage(currentPage_);
        }
        if (pageLastLine_ >= line) {
            return;
        }
        ++currentPage_;
        pageLastLine_ = -1;
    }
}

void CTextExportContext::ExportLine(int32_t index) {
    const CALayoutLine* line = area_->GetLine(index);
    if (line == nullptr || line->NextStart < 0 || line->StartPos() < 0) {
        return;
    }
    if (areaKind_ == kAreaBody) {
        AdvancePage(index);
    }
    if ((line->Flags & line_flag::kHasShownText) != 0 && area_->Table().LoadItems(index) > 0) {
        const CALineItemArray* items = area_->GetItemArray();
        if (items != nullptr && items->InlineObjects > 0 && pass_.lineHasObjects) {
            pass_.lineHasObjects(index);
            reader_.Reset();
        }
    }
    // The end mark closes the text: it is not exported.
    const int32_t textEnd = std::max(store_->GetCount() - 1, 0);
    // A store of 21 units has its text end at 20, so a last line with NextStart 21 is cut to 20;
    // an empty store gives 0.
    const int32_t end = std::min(line->NextStart, textEnd);
    reader_.Seek(line->StartPos());
    lineStart_ = writer_.Tell();
    ExportFramesAbove(*line);
    if ((line->Flags & line_flag::kParagraphStart) != 0) {
        TakeParagraphItems();
    }
    // Cleared for each line so that a choice made for an earlier line cannot turn this one into a
    // row.
    lineAsRow_ = false;
    ExportFramesBeside(*line);
    BeginParagraph(*line);
    ExportDeferredItems();
    if (line->Cells != nullptr || rowOpen_ != 0) {
        ExportTableRow(*line);
    } else if (lineAsRow_) {
        ExportRuledLineRow(*line);
    } else if (end > reader_.Tell()) {
        // Counted from where the reader now stands, not from the line's start, so units already
        // passed by the steps above are not exported twice: end 50 with the reader at 42 gives 8.
        ExportSpan(end - reader_.Tell());
    }
    // Only the body kind follows pages; for the other kinds the frames wait for the call in
    // FinishRun.
    if (areaKind_ == kAreaBody && index == pageLastLine_) {
        ExportFramesAtEnd(line);
    }
}

void CTextExportContext::FinishRun() {
    const int32_t lastLine = std::min(area_->Table().LineCount(), area_->GetLastLaidOutLine() + 1) - 1;
    // Has to come before the flush and the length below, since it can still add to the text.
    // Without any line it gets null.
    ExportFramesAtEnd(lastLine >= 0 ? area_->GetLine(lastLine) : nullptr);
    writer_.Flush();
    RegisterLayoutBoxes();
    pass_.texts->Text(TextOfArea(areaKind_)).length = writer_.Tell();
    if (pass_.serializer != nullptr) {
        pass_.serializer->SetChainCount(chainCount_);
    }
    if (ruledLines_.State() == CRuledLineList::kFirstPass || ruledLines_.State() == CRuledLineList::kSecondPass) {
        // The largest position makes the translation cover whatever lies behind the last exported
        // unit, mapped to the end of the stored text, before the pass is closed.
        ruledLines_.Translate(std::numeric_limits<int32_t>::max(), static_cast<int32_t>(writer_.Tell()));
        ruledLines_.EndPass();
    }
    // Frames or groups still waiting here have no place in the text, so the run fails although its
    // length is already recorded.
    if (pendingFrames_.FrameCount() > 0 || pendingFrames_.GroupCount() > 0) {
        MissingExportObject();
    }
}

int32_t CTextExportContext::PlaceFigureAnchors(CStoredParagraphReader& paragraphs, int32_t areaKind,
                                               int32_t areaIndex, int32_t firstParagraph, int32_t endFlag) {
    if (!pass_.placeFigure || result_ != 1) {
        return result_;
    }
    const int32_t count = paragraphs.ParagraphCount();
    for (int32_t n = std::max(firstParagraph, 0); n < count; ++n) {
        paragraphs.SelectParagraph(n);
        const StoredParagraphEntry& entry = paragraphs.Entry(n);
        const int64_t start = entry.start;
        const int64_t end = start + entry.length;
        const bool takesEnd = n == count - 1 || endFlag != 0;
        for (int32_t k = 0; k < anchors_.Count(); ++k) {
            const int64_t position = anchors_.SecondAt(k);
            // An anchor on the boundary of two paragraphs belongs to the later one: with start 100
            // and length 20, position 120 is passed over here unless this is the last paragraph or
            // endFlag is set.
            if (position < start || position > end || (position == end && !takesEnd)) {
                continue;
            }
            StoredFigureAnchor anchor;
            anchor.areaKind = areaKind;
            anchor.areaIndex = areaIndex;
            anchor.frameNumber = anchors_.FirstAt(k);
            anchor.position = static_cast<int32_t>(position);
            anchor.paragraph = n;
            anchor.placement = anchors_.ThirdAt(k) & 0xFF;
            // The third value packs the placement in its low byte and the height above it: 0x0A01
            // gives placement 1 and 10 * 5 / 2 = 25. The product is 64 bits wide so that it cannot
            // overflow.
            anchor.height = static_cast<int32_t>(int64_t{anchors_.ThirdAt(k) >> 8} * 5 / 2);
            pass_.placeFigure(anchor);
        }
    }
    return result_;
}

}  // namespace vlk
