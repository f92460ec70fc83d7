#pragma once
// The steps of a serializer pass that the tables of the record streams carry out: the stored
// texts, the settings stream, the style tables, the frame, object and ruled-line tables, the
// external-character font paths and the grouping-file names. Each is a plain call over the
// table that owns it. A table not joined to the serializer yet keeps the step of
// NotBuiltRecordSteps: it answers "not implemented" (-32) and writes nothing, and its table has
// no entries to write.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/stream_of_kind.h"
#include "platform/storage/storage.h"

namespace vlk {

// The answer of a step or record whose table is not joined to the serializer yet.
inline constexpr int32_t kRecordStepNotBuilt = engine_result::kOtherFailure;

// A body table kept in a stream of its own (kinds 0x15, 0x0D, 0x16, 0x17, 0x18).
struct RecordTableStream {
    uint16_t kind = 0;
    std::function<bool()> hasEntries;  // written only with entries
    StreamPass read;
    StreamPass write;
};

using StorageStep = std::function<int32_t(plat::IStorage* storage)>;
using PassStep = std::function<int32_t()>;

struct RecordSerializerSteps {
    // Stored texts: kinds 0x02, 0x03, 0x0F (and on read 0x12, 0x13 when present).
    StorageStep readStoredTexts;
    StorageStep writeStoredTexts;
    // Whether the stored texts read hold text (the body's or the footnote text's).
    std::function<bool()> storedTextsHoldText;
    // The settings stream (kind 0x00) and one of its records by tag (for the style import).
    StreamPass readSettings;
    StreamPass writeSettings;
    RecordReader readSettingsRecord;
    PassStep settleSettings;   // the settings readers settle their tables
    PassStep prepareSettings;  // the style sheet and the settings writers before a save
    // Style tables: built from the style sheet before a save; registered after a load.
    PassStep buildStyleTables;
    PassStep registerStyles;
    // The frame records around the texts' export: completed, box references fixed, packed.
    PassStep finishFrameRecords;
    // Kinds 0x15, 0x0D, 0x16, 0x17, 0x18 in this order.
    std::array<RecordTableStream, 5> tables;
    StreamPass readFontPaths;  // kind 0x06
    StreamPass readGroupingFiles;  // kind 0x01
    StreamPass writeGroupingFiles;
    // The figures of one frame saved into a frame pass's storage.
    StorageStep saveFrameFigures;
    // The document records (kind 0x10) of the joined tables: each takes the place of the entry
    // with its tag, which answers -32 until then.
    std::vector<DocumentRecordEntry> documentRecords;
    // Run once after the document records were read (the settling of the numbering links).
    std::vector<PassStep> afterDocumentRecords;
    // Run when the serializer empties its tables.
    std::vector<std::function<void()>> resetTables;
};

// Every step not built yet.
RecordSerializerSteps NotBuiltRecordSteps();

}  // namespace vlk
