// The whole document in the record streams of a storage (format codes 3 and 4), and the
// formats-only load of them: one pass of the record serializer over the document model, with
// the body and footnote texts exported into stored text before the streams are written and
// imported after they were read.

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/document/document_pagination.h"
#include "control/document/document_settings_model.h"
#include "control/document/record_frame_layout.h"
#include "control/document/record_tables_document.h"
#include "control/document/stored_range_marks.h"
#include "control/fileio/document_io_flags.h"
#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/ruled_line_record_steps.h"
#include "control/recordstreams/ruled_line_records.h"
#include "control/recordstreams/settings_text_steps.h"
#include "control/recordstreams/stored_frame_creation.h"
#include "control/recordstreams/stored_frame_storing.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/recordstreams/text_export_context.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"
#include "control/recordstreams/style_frame_link_steps.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The load's answer when the stored-text import raised the class library's exception.
constexpr int32_t kImportFailed = 238;

// Whether a text of the document holds more than its end.
bool TextHoldsText(CDocTextStores& stores, uint16_t storeId) {
    CTextStore* store = nullptr;
    return stores.FindStore(storeId, store) && store != nullptr && store->GetCount() > 1;
}

// Whether a frame's own text (a layout box chain's) holds more than its end.
bool FramesHoldText(CDocumentModel& model) {
    const CDocFrameTable* frames = model.GetFrameTable();
    if (frames == nullptr) return false;
    for (int32_t index = 0; index < frames->GetSlotCount(); ++index) {
        const int32_t storeId = frames->GetFrame(index) != nullptr ? frames->GetFrameTextStoreId(index) : -1;
        if (storeId >= 0 && storeId <= 0xFFFF && TextHoldsText(*model.GetTextStores(), static_cast<uint16_t>(storeId))) {
            return true;
        }
    }
    return false;
}

// Empties the body and the footnote text down to their end marks.
void ClearTexts(CDocTextStores& stores) {
    for (const uint16_t storeId : {CDocTextStores::kBodyStoreId, CDocTextStores::kFootnoteStoreId}) {
        CTextStore* store = nullptr;
        if (!stores.FindStore(storeId, store) || store == nullptr || store->GetCount() <= 1) continue;
        static_cast<void>(store->DeleteChars(0, store->GetCount() - 1));
    }
}

RecordPass MainPass(int32_t formatCode, uint32_t flags, bool saving) {
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    pass.formatCode = formatCode;
    pass.flagsCode = static_cast<int32_t>(document_io::ModeOf(flags));
    pass.saving = saving;
    return pass;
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
          tables_(pass),
          rangeMarks_(model) {
        serializer_.Setup(pass, storage);
        settingsText_.Attach(serializer_);
        StyleFrameLinkPeers peers{settingsText_.FontMapping(), settingsText_.FootnoteSettingsRead(),
                                  [this] { return settingsText_.Texts().HasFootnoteText(serializer_.Pass()); }};
        BindStyleFrameLinkSteps(serializer_, tables_, document_, std::move(peers));
        BindRuledLineRecordSteps(serializer_.Steps(), ruledLines_);
    }
    CDocumentRecordPass(const CDocumentRecordPass&) = delete;
    CDocumentRecordPass& operator=(const CDocumentRecordPass&) = delete;

    CRecordSerializer& Serializer() { return serializer_; }

    // What the stored-text import and export of this pass reach.
    StoredTextPass TextPass(CDocumentModel& model) {
        StoredTextPass text;
        text.serializer = &serializer_;
        text.texts = &settingsText_.Texts();
        text.settings = settingsText_.Settings();
        text.fonts = &settingsText_.Fonts();
        text.frameObjects = &tables_.frameObjects;
        text.document = &model;
        text.frames = model.GetFrameTable();
        text.layout = model.GetLayoutManager();
        text.keisen = model.GetKeisenManager();
        text.styleTables = &tables_.styles;
        text.styleSheet = model.GetStyleSheet();
        text.printerFonts = &tables_.printerFonts;
        text.links = &tables_.links;
        text.linkLooks = &tables_.links;
        text.ruledLineRecords = &ruledLines_;
        rangeMarks_.Bind(text);
        if (CDocFrameTable* frames = model.GetFrameTable()) {
            text.createStoredFrame = [frames, this](const StoredFrameItem& item, const FrameLineWidths& line) {
                return CreateStoredFrame(*frames, serializer_.FrameBodies(), item, line);
            };
            text.storeFrame = [frames, this](FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth,
                                             int32_t frame) {
                return StoreFrame(serializer_, tables_.frameObjects, *frames, entry, columnWidth, lineWidth, frame);
            };
        }
        return text;
    }

    // The body and, when it holds text, the footnote text as stored text: 1 or the export's
    // failure.
    int32_t ExportTexts(CDocumentModel& model) {
        // The texts of frames are not stored yet: a document whose frames hold text is refused
        // rather than saved without it.
        if (FramesHoldText(model)) return result::kOtherFailure;
        const StoredTextPass text = TextPass(model);
        const RecordPass& pass = serializer_.Pass();
        for (const int32_t area : {CTextExportContext::kAreaBody, CTextExportContext::kAreaFootnote}) {
            if (area == CTextExportContext::kAreaFootnote &&
                !TextHoldsText(*model.GetTextStores(), CDocTextStores::kFootnoteStoreId)) {
                continue;
            }
            CStoredParagraphReader paragraphs(text);
            CTextExportContext exporter(text, pass.formatCode, pass.flagsCode);
            if (const int32_t exported = exporter.Run(paragraphs, area, -1); exported != result::kOk) return exported;
            // The stored paragraphs the walk wrote take the text's ruled-line objects.
            static_cast<void>(paragraphs.ReadForExport(exporter, area, -1, 0, nullptr));
            if (exporter.CollectRuledLineObjects() != 1) return result::kNoMemory;
        }
        if (CDocumentSettings* settings = settingsText_.Settings()) {
            settings->SetBodyTextLength(settingsText_.Texts().Text(StoredTextWhich::kMain).length);
        }
        return result::kOk;
    }

    // The stored body and footnote text into the document's texts: 1, -2 for damaged stored
    // text, -7 when memory runs out, or the class library's failure code.
    int32_t ImportTexts(CDocumentModel& model) {
        const StoredTextPass text = TextPass(model);
        try {
            CTextImportContext importer(text);
            for (const int32_t area : {0, 1}) {
                const StoredTextWhich which = area == 0 ? StoredTextWhich::kMain : StoredTextWhich::kFootnote;
                if (settingsText_.Texts().Text(which).length == 0) continue;
                CStoredParagraphReader paragraphs(text);
                if (paragraphs.ReadForImport(importer, area, -1, 0, nullptr) == 0) return result::kBadData;
                importer.ImportText(paragraphs, 0, 1);
                importer.RestoreRuledLineObjects(paragraphs);
                if (area != 0) {
                    rangeMarks_.DropMarks();
                } else if (const int32_t ranges = rangeMarks_.RegisterBodyRanges(); ranges != result::kOk) {
                    return ranges;
                }
            }
        } catch (const plat::CMemoryException&) {
            return result::kNoMemory;
        } catch (const std::bad_alloc&) {
            return result::kNoMemory;
        } catch (const plat::CArchiveException&) {
            return result::kBadData;
        } catch (const plat::COleException& failure) {
            return failure.GetCode() == plat::E_NOTIMPL ? result::kOtherFailure : kImportFailed;
        } catch (const plat::CException&) {
            return kImportFailed;
        }
        return result::kOk;
    }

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
    CRuledLineRecords ruledLines_;
    CStoredRangeMarks rangeMarks_;
};

}  // namespace

int32_t CDocumentModel::SaveRecordStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr) return result::kWriteFailed;
    CDocumentRecordPass pass(*this, BindRecordSerializer(), MainPass(formatCode, flags, true), storage);
    CRecordSerializer& serializer = pass.Serializer();
    int32_t saved = serializer.PrepareSave();
    if (saved == result::kOk) saved = serializer.CheckFramesForSave();
    if (saved == result::kOk) saved = pass.ExportTexts(*this);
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
    if (const int32_t cleared = ClearForWholeLoad(); cleared != result::kOk) return cleared;
    ClearTexts(*textStores_);
    int32_t loaded = serializer.FinishLoad();
    if (loaded == result::kOk) loaded = pass.ImportTexts(*this);
    // A load that fails part way leaves an empty document, not a part of the file.
    if (loaded != result::kOk) ClearTexts(*textStores_);
    RestartPaginationAfterLoad(*this);
    return loaded;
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
