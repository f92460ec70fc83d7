#pragma once
// One pass of the record serializer: it moves a document body between the document model and
// the record streams of a storage. The caller makes one for a pass, sets it up, and runs the
// drivers: ReadAll fills the serializer's tables from the streams without touching the
// document, FinishLoad hands them to the document; PrepareSave and CheckFramesForSave ready a
// save, WriteAll writes the tables and the document records. Results are engine codes: 1, -1 a
// stream that cannot be made, -2 no storage on read or bad data, -3 a failed write, -7 memory,
// -18 frame or figure data missing, -32 a step not implemented, or a frame's refusal.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/frame_save_check.h"
#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/note_record.h"
#include "control/recordstreams/record_pass.h"
#include "control/recordstreams/record_serializer_steps.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrameTable;
class CNamedRangeTable;
class CNoteTable;

namespace record_result {
inline constexpr int32_t kFrameDataMissing = -18;  // frame table or figures missing or unreadable
}  // namespace record_result

// What a pass reaches of the document model; the tables are fetched (and made on demand) when a
// step needs them.
struct RecordSerializerDocument {
    std::function<CDocFrameTable*()> frames;
    std::function<CNoteTable*(bool create)> notes;
    std::function<CNamedRangeTable*(bool create)> namedRanges;
    // The page layout's object of a frame, for the save check.
    FrameLayoutLookup frameLayout;
    // The style-sheet id of a special text style (0xFFDF-0xFFFD), found or made; -1 when it
    // cannot be had.
    std::function<int32_t(uint16_t styleId)> specialTextStyle;
};

class CRecordSerializer {
public:
    explicit CRecordSerializer(RecordSerializerDocument document, RecordSerializerSteps steps = NotBuiltRecordSteps());
    CRecordSerializer(const CRecordSerializer&) = delete;
    CRecordSerializer& operator=(const CRecordSerializer&) = delete;

    // The pass (kind, format code, flags code, print view, save) and the storage it moves.
    void Setup(const RecordPass& pass, plat::IStorage* storage);
    const RecordPass& Pass() const { return pass_; }
    plat::IStorage* Storage() const { return storage_; }
    // Empties the tables a read or a write filled.
    void ResetTables();

    [[nodiscard]] int32_t ReadAll();
    [[nodiscard]] int32_t WriteAll();
    // The frame pass's counterpart of WriteAll.
    [[nodiscard]] int32_t WriteFrameDocument();
    // The style import's read of the settings stream (flags code 3), then FinishLoad.
    [[nodiscard]] int32_t ReadStyleRecords();
    // Before a save: the named ranges, the settings and the style tables.
    [[nodiscard]] int32_t PrepareSave();
    // After ReadAll: the figures, the settings, the styles and the notes go into the document.
    [[nodiscard]] int32_t FinishLoad();
    // Fills the per-frame states; 1 or the first frame's refusal.
    [[nodiscard]] int32_t CheckFramesForSave();

    // The state of frame index; 0 out of range.
    int16_t GetFrameState(int32_t index) const;
    // Refused (false) out of range and for a frame left out of the pass.
    bool SetFrameState(int32_t index, int16_t state);

    // 0xFFFE - id for the special ids 0xFFDF-0xFFFD, else 0; in a save, ids from 0xFFF7 on
    // mark their style as used by the text.
    int32_t SpecialStyleIndex(uint16_t id);
    // Whether a save marked the special style 0xFFFE - index as used.
    bool IsSpecialStyleUsed(int32_t index) const;
    // The style-sheet id of the special text style 0xFFFE - index; -1 for index 0 or when it
    // cannot be had. The first eight indexes are looked up once.
    int32_t SpecialStyleId(int32_t index);
    // count ids, all -1; nullopt when memory runs out.
    static std::optional<std::vector<int32_t>> NewIdMap(size_t count);

    // The texts' builders store their failure here; a save stops on it.
    int32_t OverallResult() const { return overallResult_; }
    void SetOverallResult(int32_t result) { overallResult_ = result; }
    // The chain entries the text export counted for record 0x40B1.
    void SetChainCount(int32_t count) { chainCount_ = count; }
    int32_t ChainCount() const { return chainCount_; }

    // The settings records of the pass.
    CDocSerializer& Settings() { return settings_; }
    // The kept bodies of records 0x4101, 0x4102, 0x4103 and 0x4111.
    CFrameRecordBodies& FrameBodies() { return frameBodies_; }
    const RecordSerializerSteps& Steps() const { return steps_; }
    // The steps, for the tables that join the pass after its setup.
    RecordSerializerSteps& Steps() { return steps_; }
    // The per-frame states CheckFramesForSave filled.
    std::span<const int16_t> FrameStates() const { return frameStates_; }

private:
    // The document record stream's table: one entry per tag, in write order.
    std::vector<DocumentRecordEntry> DocumentRecordTable();
    // The document's frame table, fetched again for every step; null when it has none.
    CDocFrameTable* FrameTable() const;
    [[nodiscard]] int32_t ReadTableStreams();
    [[nodiscard]] int32_t WriteTableStreams();
    [[nodiscard]] int32_t WriteFiguresOfDocument();
    [[nodiscard]] int32_t LoadFigures();
    [[nodiscard]] int32_t ApplyNotes();
    [[nodiscard]] int32_t ReadNamedRanges(plat::IStream* stream, uint16_t recordTag, uint32_t length) const;
    // The document's named-range table when this pass writes its records: the main pass, with names.
    const CNamedRangeTable* NamedRangesToWrite() const;
    // Records 0x4081 and 0x4082, both or neither.
    [[nodiscard]] int32_t WriteNamedRanges(plat::IStream* stream, uint32_t* total) const;
    [[nodiscard]] int32_t WriteChain(plat::IStream* stream, uint32_t* total);
    // The write drivers' common start: the stored texts, the settings and the document records.
    [[nodiscard]] int32_t WriteTextsAndRecords();
    [[nodiscard]] int32_t ReadSettingsTags(std::initializer_list<uint16_t> tags);

    RecordSerializerDocument document_;
    RecordSerializerSteps steps_;
    RecordPass pass_;
    plat::IStorage* storage_ = nullptr;
    CDocSerializer settings_;
    CFrameRecordBodies frameBodies_;
    NoteRecord notes_;
    std::vector<int16_t> frameStates_;
    std::array<bool, 7> specialStylesUsed_{};
    std::array<std::optional<int32_t>, 8> specialStyleIds_{};
    int32_t overallResult_ = 1;
    int32_t chainCount_ = 0;
};

}  // namespace vlk
