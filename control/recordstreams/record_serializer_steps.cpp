/*
 * Builds the steps a serializer holds before its tables are joined. The calls that return a code
 * answer kRecordStepNotBuilt and leave the stream or storage they are given untouched, and the
 * queries for text or entries answer false.
 */
#include "control/recordstreams/record_serializer_steps.h"

namespace vlk {

namespace {

// One table stream whose table is not joined yet.
RecordTableStream NotBuiltTable(uint16_t kind) {
    // With hasEntries false, a writer that asks it first skips this stream instead of failing on
    // the -32 of write.
    return {kind, [] { return false; }, [](plat::IStream*) { return kRecordStepNotBuilt; }, [](plat::IStream*) { return kRecordStepNotBuilt; }};
}

}  // namespace

RecordSerializerSteps NotBuiltRecordSteps() {
    const StorageStep storageStep = [](plat::IStorage*) { return kRecordStepNotBuilt; };
    const StreamPass streamStep = [](plat::IStream*) { return kRecordStepNotBuilt; };
    const PassStep passStep = [] { return kRecordStepNotBuilt; };
    namespace kind = record_stream_kind;
    // The three vectors not named here start empty, so no document record is replaced and no extra
    // step runs. The tables must keep the kind order the header sets.
    return {
        .readStoredTexts = storageStep,
        .writeStoredTexts = storageStep,
        .storedTextsHoldText = [] { return false; },
        .readSettings = streamStep,
        .writeSettings = streamStep,
        .readSettingsRecord = [](plat::IStream*, uint16_t, uint32_t) { return kRecordStepNotBuilt; },
        .settleSettings = passStep,
        .prepareSettings = passStep,
        .buildStyleTables = passStep,
        .registerStyles = passStep,
        .finishFrameRecords = passStep,
        .tables = {NotBuiltTable(kind::kFrameTable), NotBuiltTable(kind::kEmbeddedObjects),
                   NotBuiltTable(kind::kObjectTable), NotBuiltTable(kind::kBodyRuledObjects),
                   NotBuiltTable(kind::kFootnoteRuledObjects)},
        .readFontPaths = streamStep,
        .readGroupingFiles = streamStep,
        .writeGroupingFiles = streamStep,
        .saveFrameFigures = storageStep,
    };
}

}  // namespace vlk
