#pragma once
// The document settings stream (record stream kind 0x00) of one serializer pass: the length of
// the stored body text, the caret, the state flags, the pane settings, the page-setting blocks
// (kept in the serializer's settings slots), the font list, the layout-box anchors, the
// numbering, page-reference and footnote settings, the side notes, the page-index link file and
// the print-merge source. The tables of the font list and the link settings belong to others:
// their records come in as handlers.
//
// Results are engine codes: reading 1, -2 bad data, -7 memory, -20 no stream; writing 1, -3 a
// missing block or failed write, -7 memory, -32 a record without a writer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/layout_box_anchors.h"
#include "control/recordstreams/record_pass.h"
#include "control/recordstreams/settings_block_table.h"
#include "control/recordstreams/settings_stream_model.h"
#include "control/settingsrecords/page_setting.h"

namespace vlk {

class CLayoutStyleSheet;

// A record of the settings stream whose table lives elsewhere. present answers whether a
// conditional record is written (an unset one: never); the writer writes the body and its
// length.
struct LinkedSettingsRecord {
    RecordReader read;
    std::function<bool()> present;
    RecordBodyWriter write;
};

struct LinkedSettingsRecords {
    LinkedSettingsRecord fontList;       // 0x30A1, always written
    LinkedSettingsRecord numbering;      // 0x30E1 (the reader selects the pass's format)
    LinkedSettingsRecord pageReference;  // 0x30F1
    LinkedSettingsRecord footnote;       // 0x3101
};

class CDocumentSettings {
public:
    CDocumentSettings(CDocSerializer& serializer, const RecordPass& pass, ISettingsStreamModel& model)
        : serializer_(serializer), pass_(pass), model_(model) {}

    void SetLinkedRecords(LinkedSettingsRecords records) { linked_ = std::move(records); }

    // The byte length of the stored body text: read from the stream (or, when the stream gives
    // none in a main pass, the measured length), written from what the text export set.
    uint32_t BodyTextLength() const { return bodyTextLength_; }
    void SetBodyTextLength(uint32_t length) { bodyTextLength_ = length; }
    // The length measured while the stored-text streams were read.
    void SetMeasuredTextLength(uint32_t length) { measuredTextLength_ = length; }
    // The word that the stream carries unchanged (0 in a save pass).
    uint16_t CarriedWord() const { return carriedWord_; }

    CLayoutBoxAnchors& Anchors() { return anchors_; }

    // The merge record number that the stored-text import finds in the body text: with format
    // codes 3 and 8 (which store no merge record of their own) the merge list moves to it, 1 or
    // 0 as the list answers; with the other codes nothing happens and the format code is
    // returned.
    [[nodiscard]] int32_t SetMergeRecordForEarlierFormat(int32_t number);

    // Opens kind 0x00 of the storage and reads it (-20 when it cannot be opened).
    [[nodiscard]] int32_t ReadFromStorage(plat::IStorage* storage);
    // Reads the stream's records until it ends (the total length is not relied on). A tag
    // without a reader, and the main document's records in a frame pass, are skipped by length.
    // The caret, select-list levels, side data, page-index file and merge source go to the
    // document only when the whole stream has read; the pane records and the linked records
    // go to their owners as they come.
    [[nodiscard]] int32_t Read(plat::IStream* stream);
    // The two readings of a style import: the page-setting blocks only, then the font list and
    // the link settings only.
    [[nodiscard]] int32_t ReadStyleBlocks(plat::IStream* stream);
    [[nodiscard]] int32_t ReadStyleLinks(plat::IStream* stream);
    // One record of either reading, taken from a record list whose lengths were checked: 1 when
    // it read a page-setting block or a linked record, 0 for any other tag (skipped), else -2 or
    // -7.
    [[nodiscard]] int32_t ReadStyleRecord(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);

    // Writes the whole stream into a created stream. Every required block must have been filled.
    [[nodiscard]] int32_t Write(plat::IStream* stream);

    // Fills every page-setting block from the sheet's document page layout (the area font
    // records for format codes 4 and 9 only): 1, -32 when the layout cannot be read, or the
    // converter's code.
    [[nodiscard]] int32_t FillBlocks(const CLayoutStyleSheet& sheet,
                                     const settings_records::PageSettingDocument* document);
    // Builds the document page layout from the blocks present and hands it to the sheet: 1,
    // -12 when the sheet refuses it, or the converter's code (the sheet then unchanged).
    [[nodiscard]] int32_t ApplyBlocks(CLayoutStyleSheet& sheet, const settings_records::PageSettingDocument* document);

private:
    enum class Reading { kAll, kStyleBlocks, kStyleLinks };
    [[nodiscard]] int32_t ReadRecords(plat::IStream* stream, Reading reading);
    [[nodiscard]] int32_t ReadRecord(plat::IStream* stream, uint16_t tag, uint32_t bodyLength, Reading reading,
                                     bool bodyInStream);
    [[nodiscard]] int32_t ReadBlock(plat::IStream* stream, const SettingsBlockRecord& block, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadOwnRecord(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadSelectListLevels(plat::IStream* stream, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadSideNotes(plat::IStream* stream, int32_t id, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadPageIndexFile(plat::IStream* stream, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadMergeSource(plat::IStream* stream, uint32_t bodyLength);
    [[nodiscard]] int32_t ReadMergeRecord(plat::IStream* stream, uint32_t bodyLength);
    // Hands the document what the records gave it, in the stream's order of records.
    [[nodiscard]] int32_t ApplyPending();

    [[nodiscard]] int32_t WriteRecords(plat::IStream* stream, uint32_t* total);
    [[nodiscard]] int32_t WriteHead(plat::IStream* stream, uint32_t* total);
    [[nodiscard]] int32_t WriteBlocks(plat::IStream* stream, uint32_t* total, uint16_t firstTag, uint16_t lastTag);
    [[nodiscard]] int32_t WriteLinked(plat::IStream* stream, uint16_t tag, const LinkedSettingsRecord& linked,
                                      bool always, uint32_t* total);
    [[nodiscard]] int32_t WriteSideNotes(plat::IStream* stream, uint16_t tag, int32_t id, uint32_t* total);
    [[nodiscard]] int32_t WritePageIndexFile(plat::IStream* stream, uint32_t* total);
    [[nodiscard]] int32_t WriteMergeSource(plat::IStream* stream, uint32_t* total);

    bool Format4or9() const { return !pass_.KeepsEarlierRecords(); }

    CDocSerializer& serializer_;
    const RecordPass& pass_;
    ISettingsStreamModel& model_;
    LinkedSettingsRecords linked_;
    CLayoutBoxAnchors anchors_;
    // What a reading gives the document, kept until the whole stream has read.
    struct PendingSettings {
        std::optional<std::pair<uint16_t, uint16_t>> caret;  // paragraph, line
        std::optional<SelectListLevels> levels;
        std::vector<std::pair<int32_t, std::vector<uint8_t>>> sideData;  // id, blob
        std::optional<std::u16string> pageIndexName;
        std::optional<MergeSourceSetting> mergeSource;
        std::optional<int32_t> mergeRecord;
    };
    PendingSettings pending_;
    uint32_t bodyTextLength_ = 0;
    uint32_t measuredTextLength_ = 0;
    uint16_t carriedWord_ = 0;
};

}  // namespace vlk
