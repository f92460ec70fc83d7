#pragma once
// Serializer steps that read and write nothing and succeed, for tests and fuzzing that join
// some tables and keep the rest quiet; no table has entries.

#include "control/recordstreams/record_serializer_steps.h"

namespace vlk::record_serializer_test {

inline RecordSerializerSteps QuietSteps() {
    RecordSerializerSteps steps = NotBuiltRecordSteps();
    const StorageStep storageStep = [](plat::IStorage*) { return 1; };
    const StreamPass streamStep = [](plat::IStream*) { return kRecordNothingToWrite; };
    const PassStep passStep = [] { return 1; };
    steps.readStoredTexts = steps.writeStoredTexts = storageStep;
    steps.readSettings = steps.writeSettings = streamStep;
    steps.readSettingsRecord = [](plat::IStream*, uint16_t, uint32_t) { return 1; };
    steps.settleSettings = steps.prepareSettings = steps.buildStyleTables = steps.registerStyles = passStep;
    steps.finishFrameRecords = passStep;
    for (RecordTableStream& table : steps.tables) table.read = table.write = streamStep;
    steps.readFontPaths = steps.readGroupingFiles = steps.writeGroupingFiles = streamStep;
    steps.saveFrameFigures = storageStep;
    return steps;
}

}  // namespace vlk::record_serializer_test
