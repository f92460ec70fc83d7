// The select list's records in the undo journal. A level's string travels as its UTF-16 units
// followed by one unit, its use-expression flag; a level without a string as the flag alone.

#include <cstring>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/search/abstract_level_table.h"

namespace vlk {

namespace {

// The string units and the flag unit of the longest level.
constexpr uint32_t kMaxLevelRecordBytes = (CAbstractLevelTable::kMaxStringUnits + 1) * sizeof(char16_t);

// The size goes to the journal in bytes, not units. The journal's answer is dropped on purpose: a
// record it does not take must not stop the change already made to the levels.
void AddLevelRecord(CUndoJournal& journal, uint32_t code, const std::vector<char16_t>& units) {
    static_cast<void>(journal.AddRecord(code, units.empty() ? nullptr : units.data(),
                                        static_cast<uint32_t>(units.size() * sizeof(char16_t))));
}

// The flag goes last so that the reader can take it off the end and needs no separate string
// length: "ab" with the flag set becomes 'a', 'b', 1, which is 6 bytes. A null text and an empty
// one both give the flag alone, so the replay brings either back as a level without a string.
std::vector<char16_t> LevelUnits(const std::u16string* text, bool useExpression) {
    std::vector<char16_t> units;
    if (text != nullptr) units.assign(text->begin(), text->end());
    units.push_back(useExpression ? 1 : 0);
    return units;
}

// The units of the last data record, or nothing for a record that is missing, too long or not
// whole units.
[[nodiscard]] bool PopUnits(CUndoJournal& journal, std::vector<char16_t>& units) {
    // Room for 256 string units and the flag, (256 + 1) * 2 = 514 bytes.
    std::vector<uint8_t> bytes(kMaxLevelRecordBytes);
    const uint32_t length = journal.PopRecordData(bytes.data(), kMaxLevelRecordBytes);
    // Success guarantees at least one unit, which the callers rely on when they read the last or
    // first one. An odd length such as 5 bytes would leave half a unit.
    if (length == 0 || length > kMaxLevelRecordBytes || length % sizeof(char16_t) != 0) return false;
    units.resize(length / sizeof(char16_t));
    std::memcpy(units.data(), bytes.data(), length);
    return true;
}

// A null result covers a missing control as well as a control without a journal, and makes every
// recorder below do nothing.
CUndoJournal* LevelJournalOf(const CVireonControl* control) {
    return control != nullptr ? control->GetUndoJournal() : nullptr;
}

void AddLevelPlainRecord(const CVireonControl* control, uint32_t code) {
    if (CUndoJournal* journal = LevelJournalOf(control)) static_cast<void>(journal->AddRecord(code));
}

}  // namespace

void CAbstractLevelTable::RecordRelayoutBegin() const { AddLevelPlainRecord(control_, undo_code::kSelectListRelayoutBegin); }

void CAbstractLevelTable::RecordRelayoutEnd() const { AddLevelPlainRecord(control_, undo_code::kSelectListRelayoutEnd); }

void CAbstractLevelTable::RecordNarrowedSwitched(bool on) const {
    AddLevelPlainRecord(control_, on ? undo_code::kSelectListNarrowedOn : undo_code::kSelectListNarrowedOff);
}

void CAbstractLevelTable::RecordLevelPushed() const { AddLevelPlainRecord(control_, undo_code::kSelectListLevelPushed); }

void CAbstractLevelTable::RecordLevelDropped(const std::u16string* text, bool useExpression) const {
    if (CUndoJournal* journal = LevelJournalOf(control_)) {
        AddLevelRecord(*journal, undo_code::kSelectListLevelDropped, LevelUnits(text, useExpression));
    }
}

void CAbstractLevelTable::RecordCurrentLevel(uint16_t level) const {
    if (CUndoJournal* journal = LevelJournalOf(control_)) {
        // The level travels as one bare unit with no flag behind it, so the replay accepts exactly
        // one unit for this code.
        AddLevelRecord(*journal, undo_code::kSelectListCurrentLevel, {static_cast<char16_t>(level)});
    }
}

bool CAbstractLevelTable::ReplayUndoRecord(CUndoJournal& journal, uint32_t code, ReplayEffect& effect) {
    // Set before any check, so a replay that returns false asks nothing of the display.
    effect = ReplayEffect::kNone;
    switch (code) {
        case undo_code::kSelectListNarrowedOff:
            static_cast<void>(journal.AddRecord(undo_code::kSelectListNarrowedOn));
            effect = ReplayEffect::kNarrowOn;
            return true;
        case undo_code::kSelectListNarrowedOn:
            static_cast<void>(journal.AddRecord(undo_code::kSelectListNarrowedOff));
            effect = ReplayEffect::kNarrowOff;
            return true;
        // Undo meets the records in reverse, so the end record comes first and asks for nothing
        // yet. It is answered with a begin record, so the newly written sequence again opens with
        // begin and closes with end.
        case undo_code::kSelectListRelayoutEnd:
            static_cast<void>(journal.AddRecord(undo_code::kSelectListRelayoutBegin));
            return true;
        case undo_code::kSelectListRelayoutBegin:
            static_cast<void>(journal.AddRecord(undo_code::kSelectListRelayoutEnd));
            // Reached after the level changes between the two records have been replayed, so the
            // display is laid out once, with the levels in their final state.
            effect = ReplayEffect::kRelayout;
            return true;
        case undo_code::kSelectListLevelDropped: {
            std::vector<char16_t> units;
            // A tenth level has no slot, so a full table ends the replay here.
            if (!PopUnits(journal, units) || levelCount_ >= kMaxLevels) return false;
            const bool useExpression = units.back() != 0;
            units.pop_back();
            // The dropped level returns on top: with 3 levels present it becomes level 4. Several
            // levels dropped at once were recorded from the top down, so the reverse replay brings
            // the lowest back first and each lands at its old number.
            const int32_t level = levelCount_ + 1;
            // A record of the flag alone stands for a level without a string.
            if (units.empty()) {
                RestoreLevel(level, std::nullopt, useExpression, static_cast<uint16_t>(level));
            } else if (!StoreLevel(level, std::u16string_view(units.data(), units.size()), useExpression)) {
                return false;
            }
            static_cast<void>(journal.AddRecord(undo_code::kSelectListLevelPushed));
            return true;
        }
        case undo_code::kSelectListLevelPushed: {
            if (levelCount_ == 0) return false;
            // The string and flag must be copied into the record before the drop below frees them.
            AddLevelRecord(journal, undo_code::kSelectListLevelDropped,
                           LevelUnits(GetLevelString(levelCount_), GetLevelFlag(levelCount_)));
            DropLevelsAbove(levelCount_ - 1);
            return true;
        }
        case undo_code::kSelectListCurrentLevel: {
            std::vector<char16_t> units;
            // 0 passes and means that no level is current; the upper limit is 9.
            if (!PopUnits(journal, units) || units.size() != 1 || units[0] > kMaxLevels) return false;
            // Written before the assignment so that it holds the value being replaced: with level
            // 3 current and a record of 1, 3 is journalled and 1 becomes current.
            AddLevelRecord(journal, undo_code::kSelectListCurrentLevel, {static_cast<char16_t>(currentLevel_)});
            currentLevel_ = units[0];
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vlk
