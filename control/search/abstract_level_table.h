#pragma once
// The document's abstract-level table: the levels of the select list. Each level is a search
// string (with its use-expression flag) that a paragraph must satisfy, on top of every level below
// it, to stay shown while the display is narrowed. Made by the document model, bound to the
// control; saved in the stream "AbstractLevel" and restored after loading.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/fileio/native_file_catalogue.h"
#include "platform/storage/storage.h"

namespace vlk {

class CAbstractLevelTable {
public:
    static constexpr const char* kStreamName = native_name::kAbstractLevel;
    static constexpr int32_t kMaxLevels = 9;
    // A longer level string is cut to this many units.
    static constexpr size_t kMaxStringUnits = 256;

    explicit CAbstractLevelTable(CVireonControl* control) : control_(control) {}
    CAbstractLevelTable(const CAbstractLevelTable&) = delete;
    CAbstractLevelTable& operator=(const CAbstractLevelTable&) = delete;

    // Empties the table: no levels, none current, status and flags 0. 1.
    int32_t Clear();

    CVireonControl* GetControl() const { return control_; }
    uint16_t GetLevelCount() const { return levelCount_; }
    uint16_t GetCurrentLevel() const { return currentLevel_; }
    void SetCurrentLevel(uint16_t level) { currentLevel_ = level; }
    // The last error code of a level operation.
    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }

    // The string of level 1..9, null for another level or an absent one.
    const std::u16string* GetLevelString(int32_t level) const;
    bool GetLevelFlag(int32_t level) const;
    // Stores the string (cut to kMaxStringUnits) and flag of level 1..9, replacing what was
    // there; the count covers the level. False for another level or on memory shortage.
    [[nodiscard]] bool StoreLevel(int32_t level, std::u16string_view text, bool useExpression);
    // Takes a level back as it was before StoreLevel (absent when `previous` is empty), and the
    // count with it.
    void RestoreLevel(int32_t level, std::optional<std::u16string> previous, bool useExpression, uint16_t count);
    // Frees the strings above `level`; the count becomes at most `level`.
    void DropLevelsAbove(int32_t level);

    // Stores a level string read from the older record format: 8-bit text in which 0xFE and the
    // byte behind it stand for a backslash and a search-expression character. 1, or 0 for a level
    // outside 1..9 or text that cannot be converted.
    [[nodiscard]] int32_t StoreByteLevelString(std::string_view bytes, int32_t level);

    // The "AbstractLevel" stream (abstract_level_stream.cpp). Save: 1 written, or removed when
    // there is no level; -1 the stream cannot be created; -3 a write failed. Load: 1; -2 a read
    // failed or the data are inconsistent; -21 the header is not 1, 4, 1, 1. A failed load leaves
    // the table as it was.
    [[nodiscard]] int32_t SaveLevels(plat::IStorage* storage) const;
    [[nodiscard]] int32_t LoadLevels(plat::IStream* stream);
    // The levels in the stream's layout, and back (false for bad data, nothing changed).
    [[nodiscard]] bool BuildLevelBytes(std::vector<uint8_t>& bytes) const;
    [[nodiscard]] bool RestoreLevelBytes(std::span<const uint8_t> bytes);

    // The undo journal (abstract_level_undo.cpp). An operation writes, once it has succeeded,
    // RecordRelayoutBegin, what it changed, then RecordRelayoutEnd; the replay of each record
    // writes its counterpart, so that redo replays the undo. Nothing without a journal; a journal
    // that fails clears itself and the change goes on.
    static constexpr uint32_t kCodeFirst = undo_code::kSelectListNarrowedOff;
    static constexpr uint32_t kCodeLast = undo_code::kSelectListCurrentLevel;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kAbstractLevels, kCodeFirst, kCodeLast));
    void RecordRelayoutBegin() const;
    void RecordRelayoutEnd() const;
    // The narrowed display was switched on (its undo switches it off) or off.
    void RecordNarrowedSwitched(bool on) const;
    // A level was pushed on top (its undo drops the top level).
    void RecordLevelPushed() const;
    // The top level, with this string (null: a level without one) and flag, was dropped (its undo
    // pushes it back). Dropping several levels records them from the top down.
    void RecordLevelDropped(const std::u16string* text, bool useExpression) const;
    // The current level before the change (its undo restores it).
    void RecordCurrentLevel(uint16_t level) const;
    // What the replay of a record asks of the display, besides the levels it restores.
    enum class ReplayEffect { kNone, kNarrowOn, kNarrowOff, kRelayout };
    // False for a record that is not the table's, bad record data or a level that cannot be
    // pushed (the journal then ends the replay).
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code, ReplayEffect& effect);

private:
    void TakeLevels(std::array<std::optional<std::u16string>, kMaxLevels>&& strings, uint16_t count, uint16_t current,
                    uint16_t flags);
    // Sets or clears the use-expression bit of level 1..9.
    void SetLevelFlag(int32_t level, bool useExpression);
    static bool IsLevel(int32_t level) { return level >= 1 && level <= kMaxLevels; }

    CVireonControl* control_;
    uint16_t levelCount_ = 0;
    uint16_t currentLevel_ = 0;
    int32_t status_ = 0;
    std::array<std::optional<std::u16string>, kMaxLevels> strings_;
    // Bit n - 1: the use-expression flag of level n.
    uint16_t levelFlags_ = 0;
};

}  // namespace vlk
