// The import context's lifecycle and its loop over the paragraphs of one text.
#include "control/recordstreams/text_import_context.h"

#include <algorithm>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Bit of runState_ that makes FinishText write one more end mark before the text is closed.
constexpr uint8_t kEndMarkPending = 0x80;

[[noreturn]] void MissingImportObject() { throw plat::CException(); }

}  // namespace

CTextImportContext::CTextImportContext(StoredTextPass pass) : pass_(pass) {}

CTextImportContext::~CTextImportContext() = default;

// Sets up the state of one text and attaches reader and writer to it. The members reset here start
// afresh with each text, while others, such as anchoredFrames_, are left alone and carry over from
// the text before.
void CTextImportContext::BindText(const CStoredParagraphReader& paragraphs) {
    if (pass_.document == nullptr || pass_.texts == nullptr || pass_.document->GetTextStores() == nullptr) {
        MissingImportObject();
    }
    areaKind_ = paragraphs.AreaKind();
    frameIndex_ = paragraphs.FrameIndex();
    int32_t storeId = 0;
    switch (areaKind_) {
        case 0:
            areaCode_ = 1;
            break;
        case 1:
            areaCode_ = 2;
            storeId = 1;
            break;
        case 3:
            areaCode_ = 4;
            storeId = pass_.frames != nullptr ? pass_.frames->GetFrameTextStoreId(frameIndex_) : -1;
            // Without a frame table the id is -1 and is refused here. The upper bound protects the
            // cast below: 0x10000 would wrap to 0, which is the body's store.
            if (storeId < 0 || storeId > 0xFFFF) {
                MissingImportObject();
            }
            break;
        default:
            MissingImportObject();
    }
    storeId_ = static_cast<uint16_t>(storeId);
    CTextStore* store = nullptr;
    if (!pass_.document->GetTextStores()->GetStore(storeId_, store) || store == nullptr) {
        MissingImportObject();
    }
    // Frame text is read from the main buffers like the body; footnotes have buffers of their own.
    StoredTextBuffers& text = pass_.texts->Text(areaKind_ == 1 ? StoredTextWhich::kFootnote : StoredTextWhich::kMain);
    // The smallest of the three lengths is used, so that the reader can run past neither the bytes
    // nor the words when they differ.
    const uint32_t length = std::min({text.length, text.ByteCount(), text.WordCount()});
    if (!reader_.Attach(text.bytes.get(), text.words.get(), length) ||
        !writer_.Attach(store, areaKind_ == 1 ? 0 : -1)) {
        MissingImportObject();
    }
    lastTableState_ = 0;
    columnMode_ = 0;
    runState_ = 0;
    numberedObjects_ = 0;
    if (pass_.beginFigureText) {
        pass_.beginFigureText(areaKind_, frameIndex_);
    }
}

void CTextImportContext::ImportText(CStoredParagraphReader& paragraphs, int32_t firstParagraph,
                                    int32_t lastParagraph) {
    BindText(paragraphs);
    SetParagraphSource(&paragraphs);
    const int32_t count = paragraphs.ParagraphCount();
    // lastParagraph is used only as a switch. With 5 paragraphs and 0, the loop takes 0 to 3 and
    // paragraph 4 follows with endOfText set; with any other value the loop takes 0 to 4 and none
    // is marked as the end.
    const int32_t walked = lastParagraph == 0 ? count - 1 : count;
    for (int32_t n = std::max(firstParagraph, 0); n < walked; ++n) {
        ImportParagraph(paragraphs, n, false);
    }
    // The count test keeps an empty text from asking for paragraph -1, and the last test skips a
    // final paragraph that lies before firstParagraph.
    if (lastParagraph == 0 && count > 0 && count - 1 >= firstParagraph) {
        ImportParagraph(paragraphs, count - 1, true);
    }
    FinishText();
}

void CTextImportContext::ImportParagraph(CStoredParagraphReader& paragraphs, int32_t n, bool endOfText) {
    paragraphs.SelectParagraph(n);
    StoredParagraphEntry& entry = paragraphs.Entry(n);
    // Noted before the paragraph writes anything; the ruled-line objects are later placed by these
    // positions.
    entry.writerPosition = writer_.Tell();
    if (entry.tableState != lastTableState_) {
        // Rows are laid out without columns; the text after them goes back to one column only
        // when columns were in force.
        if (entry.tableState == 0 && columnMode_ != 0) {
            EndTable();
        }
        lastTableState_ = entry.tableState;
    }
    // The paragraph must lie inside the stored text.
    if (entry.start < 0 || uint64_t{static_cast<uint32_t>(entry.start)} + entry.length > reader_.Length()) {
        // The sum is taken in 64 bits so that it cannot wrap: a start of 0x7FFFFFFF with a length
        // of 0x80000010 would come out as 15 in 32 bits and pass.
        throw plat::CArchiveException(plat::CArchiveException::genericException);
    }
    // Each paragraph starts from its own entry, so it does not matter where the conversion before
    // it left the reader.
    reader_.Seek(static_cast<uint32_t>(entry.start));
    AnchorPlacedFrames(paragraphs, n);
    ConvertParagraph(entry.length);
    if (pass_.figuresOfParagraph) {
        // These figures are anchored behind the paragraph's text, whereas AnchorPlacedFrames puts
        // its frames in front of it. The hook learns whether this is the end of the text.
        for (int32_t frame : pass_.figuresOfParagraph(n, endOfText)) {
            WriteFrameAnchor(frame, 0);
        }
    }
}

// The order matters: a pending end mark is written before the flush, and the remaining anchors are
// collected while the writer can still tell its position. Registering comes after collecting, and
// both cursors are let go last.
void CTextImportContext::FinishText() {
    if ((runState_ & kEndMarkPending) != 0) {
        WriteEndMark();
        runState_ &= static_cast<uint8_t>(~kEndMarkPending);
    }
    writer_.Flush();
    if (pass_.endFigureText) {
        pass_.endFigureText();
    }
    CollectRemainingAnchors();
    RegisterAnchors();
    // The count is handed over for the body alone, although it is reset for each text.
    if (areaKind_ == 0 && numberedObjects_ > 0 && pass_.numberedObjects) {
        pass_.numberedObjects(numberedObjects_);
    }
    writer_.Detach();
    reader_.Detach();
}

void CTextImportContext::SetFrameExtent(int32_t frame, int32_t value, int32_t which, int32_t onlyShrink) {
    CDocFrameTable* frames = FrameTable();
    if (frames == nullptr || frames->GetFrameKind(frame) == CDocFrame::kEmbeddedObject) {
        return;
    }
    const int32_t present = which == 1 ? frames->GetWidth(frame) : frames->GetHeight(frame);
    // An equal value counts as not smaller: with a present extent of 300 and onlyShrink set, 300
    // changes nothing and 250 is applied.
    if (onlyShrink != 0 && value >= present) {
        return;
    }
    if (which == 1) {
        frames->SetWidth(frame, value);
    } else {
        frames->SetHeight(frame, value);
    }
}

}  // namespace vlk
