#include "control/document/record_box_chains.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/document/document_record_pass.h"
#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/nested_box_documents.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The nested document of the chain whose head is frame head, written by a frame pass.
int32_t WriteChainDocument(CDocumentModel& model, const RecordSerializerDocument& bound, const RecordPass& pass,
                           int32_t head, plat::IStorage* storage) {
    CDocumentRecordPass nested(model, bound, FrameRecordPass(pass, head), storage);
    CRecordSerializer& serializer = nested.Serializer();
    int32_t saved = serializer.PrepareSave();
    if (saved == result::kOk) saved = serializer.CheckFramesForSave();
    if (saved == result::kOk) saved = nested.ExportText(model, CTextExportContext::kAreaFrame, head);
    if (saved == result::kOk) saved = serializer.Steps().finishFrameRecords();
    if (saved == result::kOk) saved = serializer.WriteFrameDocument();
    if (saved == result::kOk) saved = serializer.OverallResult();
    return saved;
}

// Puts the nested document's index into the box record of every box of the chain from head.
int32_t MarkChainBoxes(const CDocFrameTable& frames, CRecordSerializer& outer, int32_t head, uint16_t document) {
    // A chain visits each frame once; the bound stops a damaged one that runs in a circle.
    int32_t box = head;
    for (int32_t step = 0; box >= 0 && step < frames.GetSlotCount(); ++step) {
        if (frames.GetFrameKind(box) != CDocFrame::kLayoutBox) return result::kOtherFailure;
        const int16_t record = outer.GetFrameState(box);
        if (record < 0 || outer.FrameBodies().SetBoxText(static_cast<uint16_t>(record), document) != 1) {
            return result::kOtherFailure;
        }
        box = frames.GetNextLink(box);
    }
    return result::kOk;
}

int32_t SaveBoxChain(CDocumentModel& model, const RecordSerializerDocument& bound, CRecordSerializer& outer,
                     int32_t head) {
    const plat::ComPtr<plat::IStorage> storage = CreateNestedDocument();
    if (storage.Get() == nullptr) return result::kNoMemory;
    if (const int32_t written = WriteChainDocument(model, bound, outer.Pass(), head, storage.Get());
        written != result::kOk) {
        return written;
    }
    const int32_t document = StoreNestedDocument(outer.FrameBodies(), storage.Get());
    if (document < 0) return result::kNoMemory;
    return MarkChainBoxes(*model.GetFrameTable(), outer, head, static_cast<uint16_t>(document));
}

// Reads the nested document into the text of the chain whose head is frame head.
int32_t ReadChainDocument(CDocumentModel& model, const RecordSerializerDocument& bound, const RecordPass& pass,
                          int32_t head, plat::IStorage* storage) {
    CDocumentRecordPass nested(model, bound, FrameRecordPass(pass, head), storage);
    CRecordSerializer& serializer = nested.Serializer();
    int32_t loaded = serializer.ReadAll();
    if (loaded == result::kOk) loaded = serializer.Steps().registerStyles();
    if (loaded == result::kOk) loaded = nested.ImportText(model, CTextExportContext::kAreaFrame, head);
    return loaded;
}

// The later boxes of the chain from box record k show the text store of its head.
void ShareChainText(CDocFrameTable& frames, CFrameRecordBodies& bodies, uint16_t k, int32_t textStoreId) {
    CUndoSuspension suspension(frames.GetJournal());
    const uint16_t records = bodies.LayoutBoxes().Fields().FieldCount();
    int32_t next = bodies.GetBoxNext(k);
    for (uint16_t step = 0; next >= 0 && next != kNoFrameLink && step < records; ++step) {
        const auto box = static_cast<uint16_t>(next);
        frames.SetBoxTextStoreId(bodies.BoxIndexToFrameNumber(box), textStoreId);
        next = bodies.GetBoxNext(box);
    }
}

int32_t LoadBoxChain(CDocumentModel& model, const RecordSerializerDocument& bound, CRecordSerializer& outer,
                     uint16_t k) {
    CFrameRecordBodies& bodies = outer.FrameBodies();
    const int32_t document = bodies.GetBoxText(k);
    const int32_t head = bodies.BoxIndexToFrameNumber(k);
    CDocFrameTable& frames = *model.GetFrameTable();
    // A box that names no nested document, or whose frame the body did not make, has no text.
    if (document < 0 || document == kNoFrameLink || head < 0 || frames.GetFrame(head) == nullptr) return result::kOk;
    const plat::ComPtr<plat::IStorage> storage = OpenNestedDocument(bodies, static_cast<uint16_t>(document));
    if (storage.Get() == nullptr) return result::kNoMemory;
    if (const int32_t read = ReadChainDocument(model, bound, outer.Pass(), head, storage.Get()); read != result::kOk) {
        return read;
    }
    ShareChainText(frames, bodies, k, frames.GetFrameTextStoreId(head));
    return result::kOk;
}

}  // namespace

int32_t SaveBoxChainTexts(CDocumentModel& model, const RecordSerializerDocument& bound, CRecordSerializer& outer) {
    CDocFrameTable* frames = model.GetFrameTable();
    if (frames == nullptr) return result::kOk;
    for (int32_t index = 0; index < frames->GetSlotCount(); ++index) {
        const CDocFrame* frame = frames->GetFrame(index);
        if (frame == nullptr || !TextStoreHoldsText(model, frames->GetFrameTextStoreId(index))) continue;
        // The earlier version's records keep no layout boxes, and no other frame's text is stored:
        // such a document is refused rather than saved without its text.
        if (frame->GetKind() != CDocFrame::kLayoutBox || outer.Pass().KeepsEarlierRecords()) {
            return result::kOtherFailure;
        }
        if (frame->GetPrevLink() != -1) continue;
        if (const int32_t saved = SaveBoxChain(model, bound, outer, index); saved != result::kOk) return saved;
    }
    return result::kOk;
}

int32_t LoadBoxChainTexts(CDocumentModel& model, const RecordSerializerDocument& bound, CRecordSerializer& outer) {
    if (model.GetFrameTable() == nullptr) return result::kOk;
    CFrameRecordBodies& bodies = outer.FrameBodies();
    const uint16_t records = bodies.LayoutBoxes().Fields().FieldCount();
    for (uint16_t k = 0; k < records; ++k) {
        if (bodies.HasBox(k) != 1 || bodies.HasPreviousBox(k) == 1) continue;
        if (const int32_t loaded = LoadBoxChain(model, bound, outer, k); loaded != result::kOk) return loaded;
    }
    return result::kOk;
}

}  // namespace vlk
