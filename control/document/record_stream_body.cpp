// The whole document in the record streams of a storage (format codes 3 and 4), and the
// formats-only load of them: one pass of the record serializer over the document model, with
// the body and footnote texts exported into stored text before the streams are written and
// imported after they were read, the texts of chained layout boxes as nested documents, and
// the document's macro data block.

#include <memory>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_macro_stream.h"
#include "control/document/document_model.h"
#include "control/document/document_pagination.h"
#include "control/document/document_record_pass.h"
#include "control/document/record_box_chains.h"
#include "control/document/record_frame_layout.h"
#include "control/document/record_tables_document.h"
#include "control/fileio/document_io_flags.h"
#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/macro_data_block.h"
#include "control/recordstreams/stream_of_kind.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

namespace io = document_io;
namespace result = engine_result;

// Empties the body and the footnote text down to their end marks.
void ClearTexts(CDocTextStores& stores) {
    for (const uint16_t storeId : {CDocTextStores::kBodyStoreId, CDocTextStores::kFootnoteStoreId}) {
        CTextStore* store = nullptr;
        if (!stores.FindStore(storeId, store) || store == nullptr || store->GetCount() <= 1) continue;
        static_cast<void>(store->DeleteChars(0, store->GetCount() - 1));
    }
}

// The macro data block of the storage into block (null when the storage has none): 1, or the
// block's failure.
int32_t ReadMacroData(plat::IStorage* storage, std::unique_ptr<CMacroDataBlock>& block) {
    block.reset();
    auto read = std::make_unique<CMacroDataBlock>();
    bool present = false;
    const int32_t code = ReadStreamOfKind(storage, kMacroDataStreamKind, [&](plat::IStream* stream) {
        present = true;
        return read->Read(stream);
    });
    if (code == result::kOk && present) block = std::move(read);
    return code;
}

int32_t WriteMacroData(plat::IStorage* storage, const CMacroDataBlock* block) {
    if (block == nullptr) return result::kOk;
    return WriteStreamOfKind(storage, kMacroDataStreamKind,
                             [block](plat::IStream* stream) { return block->Write(stream); });
}

}  // namespace

int32_t CDocumentModel::SaveRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    // A selection is saved elsewhere: nothing is written here.
    if (io::ModeOf(flags) == io::kSaveRange) return result::kOtherFailure;
    if (storage == nullptr || textStores_ == nullptr) return result::kWriteFailed;
    // The format keeps the macro data block alone: macros of the engine refuse the save.
    if (control_ != nullptr) {
        if (const int32_t macros = CheckMacrosForRecordStreams(*this, *control_); macros != result::kOk) return macros;
    }
    const RecordSerializerDocument bound = BindRecordSerializer();
    CDocumentRecordPass pass(*this, bound, MainRecordPass(formatCode, flags, true), storage);
    CRecordSerializer& serializer = pass.Serializer();
    int32_t saved = serializer.PrepareSave();
    if (saved == result::kOk) saved = serializer.CheckFramesForSave();
    if (saved == result::kOk) saved = pass.ExportTexts(*this);
    if (saved == result::kOk) saved = SaveBoxChainTexts(*this, bound, serializer);
    if (saved == result::kOk) saved = serializer.Steps().finishFrameRecords();
    if (saved == result::kOk) saved = serializer.WriteAll();
    if (saved == result::kOk) saved = serializer.OverallResult();
    if (saved == result::kOk) saved = WriteMacroData(storage, furtherParts_.macroData.get());
    return saved;
}

int32_t CDocumentModel::LoadRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (io::ModeOf(flags) != io::kWholeDocument) return result::kOtherFailure;
    if (storage == nullptr || textStores_ == nullptr) return result::kBadData;
    const RecordSerializerDocument bound = BindRecordSerializer();
    CDocumentRecordPass pass(*this, bound, MainRecordPass(formatCode, flags, false), storage);
    CRecordSerializer& serializer = pass.Serializer();
    if (const int32_t read = serializer.ReadAll(); read != result::kOk) return read;
    // Read before the document changes: damaged macro data leaves the open document as it was.
    std::unique_ptr<CMacroDataBlock> macroData;
    if (const int32_t read = ReadMacroData(storage, macroData); read != result::kOk) return read;
    if (const int32_t cleared = ClearForWholeLoad(); cleared != result::kOk) return cleared;
    furtherParts_.macroData = std::move(macroData);
    ClearTexts(*textStores_);
    int32_t loaded = serializer.FinishLoad();
    if (loaded == result::kOk) loaded = pass.ImportTexts(*this);
    // An embedded object that could not be made fails the load.
    if (loaded == result::kOk) loaded = serializer.OverallResult();
    if (loaded == result::kOk) loaded = LoadBoxChainTexts(*this, bound, serializer);
    // A load that fails part way leaves an empty document, not a part of the file: the frames
    // made so far go with their items.
    if (loaded != result::kOk) {
        ClearTexts(*textStores_);
        if (frameTable_ != nullptr) static_cast<void>(frameTable_->Reset());  // only figure memories can fail
    }
    RestartPaginationAfterLoad(*this);
    return loaded;
}

int32_t CDocumentModel::LoadRecordStyles(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr) return result::kBadData;
    CDocumentRecordPass pass(*this, BindRecordSerializer(), MainRecordPass(formatCode, flags, false), storage);
    const int32_t read = pass.Serializer().ReadStyleRecords();
    // The page setting may have changed even when a later record failed.
    RestartPaginationAfterLoad(*this);
    return read;
}

RecordSerializerDocument CDocumentModel::BindRecordSerializer() {
    RecordSerializerDocument document;
    document.frames = [this] { return GetFrameTable(); };
    document.notes = [this](bool create) { return GetNoteTable(create ? 1 : 0); };
    document.namedRanges = [this](bool create) { return GetNamedRangeTable(create ? 1 : 0); };
    document.frameLayout = FrameLayoutLookupOf(GetLayoutManager());
    document.specialTextStyle = SpecialTextStyleOf(GetStyleSheet());
    return document;
}

}  // namespace vlk
