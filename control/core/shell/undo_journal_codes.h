#pragma once
// The undo journal's codes, each listed once with its owner (undo_journal_codes.def) and
// expanded here into vlk::undo_code::kTextInserted, ... A name listed twice is a redefinition
// and a value listed twice is a duplicate case in OwnerOfUndoCode, so either fails the build.
// An owner states the codes it registers with
//   static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, first, last));

#include <cstdint>

namespace vlk {

enum class UndoCodeOwner {
    kNone,             // not listed
    kJournal,          // handled by the journal itself
    kTextStores,       // the document's text-store table and its stores
    kMarkTable,        // the mark table
    kLinkTables,       // the link tables
    kGroupingFiles,    // the grouping file-name table
    kStyleSheet,       // the layout style sheet
    kAbstractRanges,   // the abstract-range table
    kAbstractLevels,   // the select list's abstract-level table
    kFrameTable,       // the frame table and its frames
    kFigureManager,    // the figure manager
    kKeisenObjects,    // the ruled-line object list
    kPaneManager,      // the pane manager
    kPageLayout,       // the page layout manager
    kSelection,        // the edit root's selection
    kSummary,          // the document's summary interface
    kProofread,        // the document's proofreading interface
};

namespace undo_code {
#define UNDO_JOURNAL_CODE(name, value, owner, meaning) inline constexpr uint32_t name = value;
#include "control/core/shell/undo_journal_codes.def"
#undef UNDO_JOURNAL_CODE
}  // namespace undo_code

// The owner that the list gives a code; kNone for a code not listed.
[[nodiscard]] constexpr UndoCodeOwner OwnerOfUndoCode(uint32_t code) {
    switch (code) {
#define UNDO_JOURNAL_CODE(name, value, owner, meaning) \
    case undo_code::name: return UndoCodeOwner::owner;
#include "control/core/shell/undo_journal_codes.def"
#undef UNDO_JOURNAL_CODE
        default: return UndoCodeOwner::kNone;
    }
}

// True when every code of first..last is listed as the owner's.
[[nodiscard]] constexpr bool OwnsUndoCodes(UndoCodeOwner owner, uint32_t first, uint32_t last) {
    if (first > last) return false;
    for (uint32_t code = first; code <= last; ++code) {
        if (OwnerOfUndoCode(code) != owner) return false;
    }
    return true;
}

}  // namespace vlk
