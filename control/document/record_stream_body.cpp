// The whole document in the record streams of a storage (format codes 3 and 4), and the
// formats-only load of them: one pass of the record serializer over the document model. The stored-text export and import of the texts
// are not built yet: a document or a storage whose texts hold text answers -32 and nothing
// changes.

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/document/document_pagination.h"
#include "control/document/document_settings_model.h"
#include "control/document/record_frame_layout.h"
#include "control/document/record_tables_document.h"
#include "control/fileio/document_io_flags.h"
#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/settings_text_steps.h"
#include "control/recordstreams/style_frame_link_steps.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The answer for what waits on the stored-text export and import.
constexpr int32_t kTextsNotConverted = result::kOtherFailure;

// Whether a text of the document holds more than its end.
bool TextHoldsText(CDocTextStores& stores, uint16_t storeId) {
    CTextStore* store = nullptr;
    return stores.FindStore(storeId, store) && store != nullptr && store->GetCount() > 1;
}

bool DocumentHoldsText(CDocTextStores& stores) {
    return TextHoldsText(stores, CDocTextStores::kBodyStoreId) || TextHoldsText(stores, CDocTextStores::kFootnoteStoreId);
}

RecordPass MainPass(int32_t formatCode, uint32_t flags, bool saving) {
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    pass.formatCode = formatCode;
    pass.flagsCode = static_cast<int32_t>(document_io::ModeOf(flags));
    pass.saving = saving;
    return pass;
}

// Records that a load would build frames from.
bool HoldsFrameRecords(CRecordSerializer& serializer) {
    CFrameRecordBodies& bodies = serializer.FrameBodies();
    return bodies.LayoutBoxes().Fields().FieldCount() != 0 || bodies.FrameTexts().Fields().FieldCount() != 0 ||
           bodies.MergeFields().Fields().FieldCount() != 0;
}

// One pass of the record serializer over the document model, with every joined table: the
// stored texts, settings, fonts and link formats, and the style, frame and link tables, which
// take the fonts and what the settings read from the first.
class CDocumentRecordPass {
public:
    CDocumentRecordPass(CDocumentModel& model, RecordSerializerDocument document, const RecordPass& pass,
                        plat::IStorage* storage)
        : settingsModel_(model, pass.saving),
          document_(RecordTablesDocumentOf(model, settingsModel_)),
          settingsText_(settingsModel_, document_),
          serializer_(std::move(document), BoundSteps(settingsText_)),
          tables_(pass) {
        serializer_.Setup(pass, storage);
        settingsText_.Attach(serializer_);
        StyleFrameLinkPeers peers{settingsText_.FontMapping(), settingsText_.FootnoteSettingsRead(),
                                  [this] { return settingsText_.Texts().HasFootnoteText(serializer_.Pass()); }};
        BindStyleFrameLinkSteps(serializer_, tables_, document_, std::move(peers));
    }
    CDocumentRecordPass(const CDocumentRecordPass&) = delete;
    CDocumentRecordPass& operator=(const CDocumentRecordPass&) = delete;

    CRecordSerializer& Serializer() { return serializer_; }

private:
    static RecordSerializerSteps BoundSteps(CSettingsTextSteps& settingsText) {
        RecordSerializerSteps steps = NotBuiltRecordSteps();
        settingsText.Bind(steps);
        return steps;
    }

    CDocumentSettingsModel settingsModel_;
    RecordTablesDocument document_;
    CSettingsTextSteps settingsText_;
    CRecordSerializer serializer_;
    StyleFrameLinkTables tables_;
};

}  // namespace

int32_t CDocumentModel::SaveRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr) return result::kWriteFailed;
    CDocumentRecordPass pass(*this, BindRecordSerializer(), MainPass(formatCode, flags, true), storage);
    CRecordSerializer& serializer = pass.Serializer();
    int32_t saved = serializer.PrepareSave();
    if (saved == result::kOk) saved = serializer.CheckFramesForSave();
    // The export of the body and footnote texts into stored text comes here.
    if (saved == result::kOk && DocumentHoldsText(*textStores_)) saved = kTextsNotConverted;
    if (saved == result::kOk) saved = serializer.Steps().finishFrameRecords();
    if (saved == result::kOk) saved = serializer.WriteAll();
    if (saved == result::kOk) saved = serializer.OverallResult();
    return saved;
}

int32_t CDocumentModel::LoadRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr) return result::kBadData;
    CDocumentRecordPass pass(*this, BindRecordSerializer(), MainPass(formatCode, flags, false), storage);
    CRecordSerializer& serializer = pass.Serializer();
    if (const int32_t read = serializer.ReadAll(); read != result::kOk) return read;
    // The import that would replace the document's texts and build its frames is still to come:
    // until then only an empty document takes an empty one, and the document stays as it is.
    if (serializer.Steps().storedTextsHoldText() || HoldsFrameRecords(serializer) || DocumentHoldsText(*textStores_)) {
        return kTextsNotConverted;
    }
    if (const int32_t cleared = ClearForWholeLoad(); cleared != result::kOk) return cleared;
    const int32_t finished = serializer.FinishLoad();
    RestartPaginationAfterLoad(*this);
    return finished;
}

int32_t CDocumentModel::LoadRecordStyles(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr) return result::kBadData;
    CDocumentRecordPass pass(*this, BindRecordSerializer(), MainPass(formatCode, flags, false), storage);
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
