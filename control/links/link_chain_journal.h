#pragma once
// The chain state that a link owner keeps beside the records of its link tables: the first and
// last link of a chain and the count of links. An owner journals it under its chain's code
// before every change of the three (CLinkChainJournal::Record); on undo and redo the link-table
// journal (link_table.h) hands the state back to the owner that wrote it, after journaling the
// owner's current state for the opposite direction. Record bytes are journaled by the link
// tables themselves. A replayed state is outside data: a state that does not fit is refused.
//
// Owners whose state is more than three words (settings, in-memory entry lists) journal a
// snapshot instead (CLinkChainJournal::RecordSnapshot): bytes of the owner's own layout, handed
// back whole to ReplaySnapshot, which journals the current snapshot for the opposite direction
// and then restores, or refuses bytes that do not decode.

#include <cstdint>
#include <span>

#include "control/core/shell/undo_journal_codes.h"

namespace vlk {

class CLinkTableJournal;

struct LinkChainState {
    // The owner's enrolment id and the three words, little-endian.
    static constexpr uint32_t kSize = 10;

    int16_t first = -1;
    int16_t last = -1;
    int16_t count = 0;

    // Ends that are no slot number, only one end set, or a negative count.
    [[nodiscard]] bool IsSound() const {
        return first >= -1 && last >= -1 && count >= 0 && (first == -1) == (last == -1);
    }
    bool operator==(const LinkChainState&) const = default;
};

// What a chain's owner offers the journal.
class ILinkChainOwner {
public:
    // The state of the chain that `code` journals. An owner that keeps no chain state (it
    // journals snapshots alone) has none to give and refuses every replayed one.
    virtual LinkChainState CurrentChainState(uint32_t /*code*/) const { return {}; }
    // Takes a replayed state back; false, with nothing changed, when it does not fit the
    // owner's tables.
    [[nodiscard]] virtual bool RestoreChainState(uint32_t /*code*/, const LinkChainState& /*state*/) { return false; }
    // Takes back a snapshot journaled under one of the snapshot codes, first journaling its
    // current snapshot for the opposite direction; false, with nothing changed, for bytes that
    // do not decode. An owner that journals no snapshot refuses them all.
    [[nodiscard]] virtual bool ReplaySnapshot(uint32_t /*code*/, std::span<const uint8_t> /*bytes*/) { return false; }

protected:
    ~ILinkChainOwner() = default;
};

// One owner's enrolment with the link-table journal. Unbound, it records nothing.
class CLinkChainJournal {
public:
    CLinkChainJournal() = default;
    ~CLinkChainJournal() { Bind(nullptr, nullptr); }
    CLinkChainJournal(const CLinkChainJournal&) = delete;
    CLinkChainJournal& operator=(const CLinkChainJournal&) = delete;

    // Enrols the owner with the journal (null: neither), leaving an earlier journal first.
    void Bind(CLinkTableJournal* journal, ILinkChainOwner* owner);
    // Journals the owner's current state under `code`, one of the chain codes.
    void Record(uint32_t code) const;
    // Journals `bytes` under `code`, one of the snapshot codes.
    void RecordSnapshot(uint32_t code, std::span<const uint8_t> bytes) const;
    // Whether anything is journaled: an owner skips building a snapshot nobody keeps.
    bool IsBound() const { return journal_ != nullptr && owner_ != nullptr; }

private:
    friend class CLinkTableJournal;

    CLinkTableJournal* journal_ = nullptr;
    ILinkChainOwner* owner_ = nullptr;
    uint32_t ownerId_ = 0;
};

}  // namespace vlk
