#pragma once
// The stored texts, the document settings stream, the stored-font map and the number formats of
// the settings stream, joined to one pass of the record serializer. The object owns their tables
// for the pass; Bind hands the serializer its steps over them, Attach gives the tables the
// serializer's pass and settings slots once the serializer is set up (steps run before Attach
// answer -32).
//
// A load changes nothing of the document while the streams are read: the settings model keeps
// what the stream gives it, and the bodies of the numbering, page-reference and footnote formats
// are kept whole. The serializer's settling of the settings (after the document was cleared for
// the load) applies the page-setting blocks, then the kept formats, then what the model kept.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/link_entries.h"
#include "control/recordstreams/link_format_records.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/record_tables_document.h"
#include "control/recordstreams/settings_stream_model.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/stored_texts.h"
#include "control/settingsrecords/header_footer_codes.h"

namespace vlk {

class CSettingsTextSteps {
public:
    CSettingsTextSteps(ISettingsStreamModel& model, RecordTablesDocument document);
    CSettingsTextSteps(const CSettingsTextSteps&) = delete;
    CSettingsTextSteps& operator=(const CSettingsTextSteps&) = delete;

    // Replaces the steps and document records of the stored texts and the settings stream.
    void Bind(RecordSerializerSteps& steps);
    // After the serializer's Setup: the tables take its pass and settings slots, and the
    // stored-font map becomes the numbering of the settings records.
    void Attach(CRecordSerializer& serializer);

    // The stored-font map as the link records take it.
    StoredFontMapping FontMapping();
    // Whether the settings stream read gave whole footnote settings (known once it was read).
    std::function<bool()> FootnoteSettingsRead() const;

    CStoredTexts& Texts() { return texts_; }
    CStoredFontMap& Fonts() { return fonts_; }
    // Null before Attach.
    CDocumentSettings* Settings() { return settings_ ? &*settings_ : nullptr; }

private:
    // A number format record kept whole while the stream is read, applied when the load settles.
    struct KeptFormat {
        uint16_t tag = 0;
        std::vector<uint8_t> body;
    };

    [[nodiscard]] int32_t ReadStoredTexts(plat::IStorage* storage);
    [[nodiscard]] int32_t WriteStoredTexts(plat::IStorage* storage);
    bool StoredTextsHoldText() const;
    [[nodiscard]] int32_t ReadSettings(plat::IStream* stream);
    [[nodiscard]] int32_t WriteSettings(plat::IStream* stream);
    [[nodiscard]] int32_t SettleSettings();
    [[nodiscard]] int32_t PrepareSettings();
    LinkedSettingsRecords LinkedRecords();
    [[nodiscard]] int32_t KeepFormat(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    [[nodiscard]] int32_t ApplyKeptFormat(const KeptFormat& format);
    settings_records::PageSettingDocument PageDocument() const;
    std::vector<DocumentRecordEntry> FootnoteTextRecords();

    ISettingsStreamModel& model_;
    RecordTablesDocument document_;
    CRecordSerializer* serializer_ = nullptr;
    CStoredTexts texts_;
    CStoredFontMap fonts_;
    std::optional<CLinkFormatRecords> formats_;
    std::optional<CDocumentSettings> settings_;
    std::vector<KeptFormat> keptFormats_;
    bool footnoteSettingsKept_ = false;
};

}  // namespace vlk
