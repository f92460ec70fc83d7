#pragma once
// The selection in the undo journal. When a step opens, the caret writes its current range
// (record 71, with the caret's range mode in bit 3 of its flags), then every listed range from
// the last to the first (record 72), then the closing record 74. A replay hands these back here:
// they are collected, and once the text has been laid out again after the replay the edit root
// object lists them again, so that an undo gives back the selection its step began with. The
// replay's own step opens with the selection as it stood, which a redo gives back in turn. The
// control's undo site owns the one object of a control.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"

namespace vlk {

class CEditCaret;
class CEditPublic;
class CRangeUnit;
class CVireonControl;

// The journal codes of the records (undo_journal_codes.def).
namespace range_record_code {
inline constexpr uint32_t kCaretRange = undo_code::kCaretRangeRecord;
inline constexpr uint32_t kListedRange = undo_code::kListedRangeRecord;
inline constexpr uint32_t kEnd = undo_code::kRangeRecordsEnd;
}  // namespace range_record_code

// One range as the records keep it: 80 bytes of little-endian 32-bit words (text, type, flags,
// start, end, anchor and extent character indices), the rest 0.
struct CRangeJournalRecord {
    static constexpr uint32_t kSize = 80;
    // The caret's range mode in the flags of record 71.
    static constexpr uint32_t kRangeModeFlag = 0x8;

    int32_t textId = 0;
    int32_t type = 0;
    uint32_t flags = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t anchor = 0;
    int32_t extent = 0;

    static CRangeJournalRecord Of(const CRangeUnit& unit);
    void Encode(uint8_t (&bytes)[kSize]) const;
    // False for a record of another length or one whose words cannot name a range.
    [[nodiscard]] static bool Decode(const uint8_t* bytes, uint32_t length, CRangeJournalRecord& record);
};

class CRangeJournal final : public IUndoReplayHandler {
public:
    // The records of the control's journal: registered for them with the first write.
    explicit CRangeJournal(CVireonControl& control) : control_(control) {}
    // Unregisters from the journal while the control still has it.
    ~CRangeJournal();
    CRangeJournal(const CRangeJournal&) = delete;
    CRangeJournal& operator=(const CRangeJournal&) = delete;

    // Appends the records of the caret's range and of the listed ranges of the edit root object,
    // then the end record (alone when there are no ranges). 1 when every record went in; the
    // first failed append ends with 0.
    [[nodiscard]] int32_t Write(CEditPublic& root, CUndoJournal& journal);

    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;
    void OnReplayEnd() override;

    // Gives the caret back the range that the last replay handed back and lists its listed
    // ranges, in place of the caret's range and the ranges listed now (none when its step began
    // without ranges); nothing changes when the replay held no range records. The caret's range,
    // and the list, stay as they are when they stand as recorded (a host's IRange objects of
    // them stay valid); a caret's range that is replaced takes the pending ranges with it.
    // A range whose span is no longer in its text, and a box range, are not listed again.
    void RestoreReplayed(CEditPublic& root);

private:
    bool Register(CUndoJournal& journal);
    // Whether a unit is set up over the record's span.
    static bool Matches(const CRangeUnit* unit, const CRangeJournalRecord& record);
    // The caret's range set up again from its record; false when it cannot be.
    static bool RestoreCaretRange(CEditCaret& caret, const CRangeJournalRecord& record);

    CVireonControl& control_;
    CUndoJournal* registered_ = nullptr;
    // Collected during a replay, in list order.
    std::optional<CRangeJournalRecord> current_;
    std::vector<CRangeJournalRecord> listed_;
    bool replaying_ = false;  // a range record was handed back in the replay that runs
    bool ready_ = false;      // the last replay ended with range records collected
};

}  // namespace vlk
