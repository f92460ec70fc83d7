#pragma once
// One pass of the record serializer over the document model, with every joined table: the
// stored texts, settings, fonts and link formats, and the style, frame and link tables, which
// take the fonts and what the settings read from the first. A main pass moves the body and the
// footnote text; a frame pass moves the text of one chain of layout boxes as a document of its
// own.

#include <cstdint>

#include "control/document/document_settings_model.h"
#include "control/document/record_tables_document.h"
#include "control/document/stored_range_marks.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/ruled_line_records.h"
#include "control/recordstreams/settings_text_steps.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/recordstreams/style_frame_link_steps.h"

namespace vlk {

class CDocumentModel;

// The main pass of a whole save or load: format code, the flags' mode, save or load.
RecordPass MainRecordPass(int32_t formatCode, uint32_t flags, bool saving);
// The frame pass of the chain whose head is frame, in the same format and mode as pass.
RecordPass FrameRecordPass(const RecordPass& pass, int32_t frame);

class CDocumentRecordPass {
public:
    CDocumentRecordPass(CDocumentModel& model, RecordSerializerDocument document, const RecordPass& pass,
                        plat::IStorage* storage);
    CDocumentRecordPass(const CDocumentRecordPass&) = delete;
    CDocumentRecordPass& operator=(const CDocumentRecordPass&) = delete;

    CRecordSerializer& Serializer() { return serializer_; }

    // What the stored-text import and export of this pass reach.
    StoredTextPass TextPass(CDocumentModel& model);

    // One text as stored text: the body or footnote text (frame -1), or the text of the chain
    // whose head is frame. 1 or the export's failure.
    [[nodiscard]] int32_t ExportText(CDocumentModel& model, int32_t areaKind, int32_t frame);
    // The body and, when it holds text, the footnote text: 1 or the export's failure.
    [[nodiscard]] int32_t ExportTexts(CDocumentModel& model);

    // The stored text of the area kind into the document (frame: the chain's head for kind 3):
    // 1, -2 for damaged stored text, -7 when memory runs out, or the class library's failure
    // code.
    [[nodiscard]] int32_t ImportText(CDocumentModel& model, int32_t areaKind, int32_t frame);
    // The stored body and footnote text into the document's texts.
    [[nodiscard]] int32_t ImportTexts(CDocumentModel& model);

private:
    static RecordSerializerSteps BoundSteps(CSettingsTextSteps& settingsText);

    CDocumentSettingsModel settingsModel_;
    RecordTablesDocument document_;
    CSettingsTextSteps settingsText_;
    CRecordSerializer serializer_;
    StyleFrameLinkTables tables_;
    CRuledLineRecords ruledLines_;
    CStoredRangeMarks rangeMarks_;
};

// Whether the text store holds more than its end mark.
bool TextStoreHoldsText(CDocumentModel& model, int32_t storeId);

}  // namespace vlk
