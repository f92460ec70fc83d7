#pragma once
// The document's mark table: named marks, each a position in one text. Marks follow every
// change of the texts (the text stores report them), are journaled for undo (codes 24-27,
// replayed here), are saved per text in the position segments of the texts and by name in the
// document's "MarkTag" stream. The table owns its marks; the caret's current mark is kept
// apart and follows edits too. A second map, the copy marks, holds the marks of a copy of the
// document in the previous format while that copy is saved.

#include <cstdint>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/id_map.h"
#include "control/textstore/mark_name_index.h"
#include "control/textstore/store_id_observer.h"
#include "control/textstore/wide_string.h"
#include "platform/storage/storage.h"

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;
class CUndoJournal;

struct TextMark {
    // Flags.
    static constexpr uint32_t kMarkWritten = 1u << 0;       // written by the current save
    static constexpr uint32_t kAwaitingPosition = 1u << 1;  // named by the load, placed by a position segment
    static constexpr uint32_t kTemporaryMark = 1u << 4;     // never journaled; dropped before and after a save
    static constexpr uint32_t kDetached = 1u << 8;          // moved out of its text by a cut
    static constexpr uint32_t kGeneratedName = 1u << 12;
    static constexpr uint32_t kKeepIdentifier = 1u << 13;  // keeps its identifier when the table is renumbered
    static constexpr int32_t kNoStore = -1;

    int32_t storeId = kNoStore;  // a 16-bit store identifier, or kNoStore
    uint16_t markId = 0;         // the key, refreshed before saving
    int32_t position = -1;
    CWString name;
    uint32_t flags = 0;
};

class CTextPositionTable final : public IUndoReplayHandler, public CStoreIdObserver<CTextPositionTable> {
public:
    // Journal codes.
    static constexpr uint32_t kCodeNameChanged = undo_code::kMarkNameChanged;
    static constexpr uint32_t kCodeMoved = undo_code::kMarkMoved;
    static constexpr uint32_t kCodeAdded = undo_code::kMarkAdded;
    static constexpr uint32_t kCodeRemoved = undo_code::kMarkRemoved;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kMarkTable, kCodeNameChanged, kCodeRemoved));
    // The largest mark identifier: 0xFFFF ends a block of a position segment.
    static constexpr uint32_t kMaxMarkId = 0xFFFE;
    static constexpr int32_t kMaxGeneratedNameLength = 64;
    // Kind of SavePositionEntries that writes the copy marks.
    static constexpr int32_t kCopyEntriesKind = 5;

    // Registers with the control's undo journal for the mark codes.
    explicit CTextPositionTable(CVireonControl* control);
    ~CTextPositionTable();
    CTextPositionTable(const CTextPositionTable&) = delete;
    CTextPositionTable& operator=(const CTextPositionTable&) = delete;

    CVireonControl* GetControl() const { return control_; }

    // ---- Reading ----
    uint32_t GetCount() const { return marks_.GetCount(); }
    // Copies a mark out with its identifier.
    [[nodiscard]] bool GetEntry(uint16_t id, TextMark& mark) const;
    [[nodiscard]] bool GetAt(uint32_t index, uint16_t& id, TextMark& mark) const;
    [[nodiscard]] bool FindByPosition(int32_t storeId, int32_t position, uint16_t& id) const;
    // The first mark, in identifier order, with the name.
    [[nodiscard]] bool FindMarkByName(std::u16string_view name, uint16_t& id) const;
    [[nodiscard]] bool GetMarkPlace(uint16_t id, int32_t& storeId, int32_t& position) const;
    // The name, or null for an absent identifier.
    const CWString* GetMarkName(uint16_t id) const;
    bool IsGeneratedName(uint16_t id) const;
    const TextMark& GetCurrentMark() const { return currentMark_; }
    uint32_t GetWrittenCount() const { return writtenCount_; }

    // Copies the marks out in the order of their names (byName) or of text and position, marks
    // at one place in the order of their names.
    void BeginOrderedWalk(bool byName);
    [[nodiscard]] bool NextInOrder(TextMark& mark);

    // ---- Changing (journaled, and marking the document modified) ----

    // Adds a mark or changes the mark of the identifier (above kMaxMarkId fails). A given name
    // that is empty or that another mark has is made unique: cut to fit 64 units with "~" and
    // the identifier plus one behind it.
    [[nodiscard]] bool AddMark(uint32_t id, int32_t storeId, int32_t position, const CWString* name);
    // 0, engine_message::kTooManyMarks or kNoMemory: a new mark with the name, or the mark of
    // that name moved to the place.
    [[nodiscard]] uint32_t AddOrUpdateMarkByName(int32_t storeId, int32_t position, std::u16string_view name);
    [[nodiscard]] uint32_t RemoveMarkByName(std::u16string_view name);
    uint32_t GetMarkByName(std::u16string_view name, TextMark& mark) const;
    [[nodiscard]] bool RemoveMark(uint16_t id);
    // Moves every mark at a place to another position of the same text.
    [[nodiscard]] bool MovePosition(int32_t storeId, int32_t oldPosition, int32_t newPosition);
    [[nodiscard]] bool KeepMarkIdentifier(uint16_t id);
    void KeepAllIdentifiers();
    void SetCurrentMarkPlace(int32_t storeId, int32_t position);
    // A present copy mark takes the name and the place; else a new one is made. Nothing is
    // journaled.
    [[nodiscard]] bool AddCopyMark(uint32_t id, int32_t storeId, int32_t position, const CWString& name);
    void DeleteAllMarks();
    void DeleteCopyMarks();

    // ---- Changes of the texts ----
    void OnInsert(uint16_t storeId, int32_t pos, int32_t n);
    void OnDelete(uint16_t storeId, int32_t pos, int32_t n);
    void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew);
    void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset);
    void ResetStore(uint16_t storeId);
    // The table hears the same as the dependent of the document's store table that comes first
    // (CStoreIdObserver).
    // Moves the marks of [from, from + n) of a text to start at `to`.
    void ShiftRange(uint16_t storeId, int32_t from, int32_t n, int32_t to);
    // Puts every mark of [from, from + n) of a text at `to`.
    void GatherRange(uint16_t storeId, int32_t from, int32_t n, int32_t to);
    // Takes the marks of a range out of their text (a cut).
    void DetachRange(uint16_t storeId, int32_t pos, int32_t n);
    // Puts every detached mark into a text, shifted by offset (a paste).
    void ReattachDetached(uint16_t storeId, int32_t offset);
    // Removes the temporary unwritten marks in [pos, pos + n) and moves later ones back.
    void DropTemporaryRange(int32_t pos, int32_t n);
    // Temporary copies of the marks of a text in [from, to] (to < 0: to its end), with the
    // positions made relative to from and no text yet.
    [[nodiscard]] bool CopyRangeMarks(uint16_t storeId, int32_t from, int32_t to);
    // Gives the text to every temporary mark that is not written.
    void AssignTemporaryMarks(uint16_t storeId);

    // Undo and redo of codes 24-27.
    [[nodiscard]] bool ReplayMarkChange(CUndoJournal& journal, uint32_t code);
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override { return ReplayMarkChange(journal, code); }

    // ---- Saving and loading ----

    // Drops the temporary marks, clears the written state and renumbers: the marks without
    // kKeepIdentifier, in the order of their names, take the smallest identifiers that no
    // kKeepIdentifier mark holds.
    void PrepareSave();
    // The mark block of a text's position segment: returns the number of marks written (the
    // block is written only when there is one). Copies: the copy marks. A mark written twice
    // raises the archive exception.
    [[nodiscard]] uint32_t WritePositions(CBufStreamWriter& writer, uint16_t storeId, bool copies);
    // Reads a mark block (after its kind) and places the marks awaiting their positions in the
    // text; positions past the text's last element (lastPosition) are put at its end.
    static void ReadPositions(CBufStreamBase& reader, CTextPositionTable* table, uint16_t storeId,
                              int32_t lastPosition);
    // The "MarkTag" stream of the marks written by the save: 1, -1 when the stream cannot be
    // made or not every written mark was found, -32 when writing fails. Without written marks
    // the stream is removed.
    [[nodiscard]] int32_t WriteMarkTag(plat::IStorage* storage);
    void ResetAfterSave();
    void ResetCopyWritten();
    [[nodiscard]] int32_t WriteCopyMarkTag(plat::IStorage* storage, uint32_t first);
    void ResetCopyAfterSave();
    // False when an old stream stays.
    [[nodiscard]] bool DestroyMarkTag(plat::IStorage* storage);
    // Reads a "MarkTag" stream: every mark is made awaiting its position; 1, or -32 when the
    // stream cannot be read to its end.
    [[nodiscard]] int32_t LoadMarkNames(plat::IStream* stream);
    // Puts every mark still awaiting its position (its text's position segment was absent or
    // ended before it) at the start of a text, so that it keeps its name and the next save
    // writes it.
    void PlaceAwaitingMarks(uint16_t storeId);

private:
    struct JournalHeader;
    // Visits every mark of a map; a visit may remove marks.
    template <class VisitFn>
    static void ForEachMark(CIdMap<TextMark>& map, VisitFn visit);

    [[nodiscard]] TextMark* Find(uint16_t id) const;
    bool IsJournaled(const TextMark& mark) const;
    CUndoJournal* Journal() const;
    void JournalName(uint16_t id, const TextMark& mark);
    void JournalPlace(uint32_t code, uint16_t id, const TextMark& mark);
    // Moves a mark, journaling its former place.
    void Place(uint16_t id, TextMark& mark, int32_t storeId, int32_t position);
    // Removes a mark (journaled unless temporary) and frees it.
    void Destroy(uint16_t id);
    CWString UniqueName(std::u16string_view name, uint32_t id) const;
    // Gives a mark another name (journaled); false when memory runs out, with nothing changed.
    [[nodiscard]] bool Rename(uint16_t id, TextMark& mark, CWString name);
    // A new mark under id, listed under its name but not yet in the map; null when memory runs
    // out.
    [[nodiscard]] TextMark* NewNamedMark(uint16_t id, int32_t storeId, int32_t position, const CWString& name, uint32_t flags);
    // Unlists and frees a mark that NewNamedMark made and the map did not take.
    void DiscardNamedMark(TextMark* mark);
    // A new mark under id; null when memory runs out or the identifier cannot be entered.
    [[nodiscard]] TextMark* Create(uint16_t id, int32_t storeId, int32_t position, const CWString& name, uint32_t flags);
    void MarkDocumentModified();
    [[nodiscard]] bool ReplayNameChange(CUndoJournal& journal, const JournalHeader& header);
    static void DeleteAll(CIdMap<TextMark>& map);
    [[nodiscard]] int32_t WriteTagStream(plat::IStorage* storage, CIdMap<TextMark>& map, uint32_t first, uint16_t count,
                           bool onlyWritten);

    CVireonControl* control_;
    TextMark currentMark_;
    CIdMap<TextMark> marks_;
    // The names of marks_, kept in step with every change of a name or an identifier.
    CMarkNameIndex names_;
    CIdMap<TextMark> copyMarks_;
    uint32_t writtenCount_ = 0;
    std::vector<uint16_t> walkOrder_;
    size_t walkIndex_ = 0;
    bool registered_ = false;
};

template <class VisitFn>
void CTextPositionTable::ForEachMark(CIdMap<TextMark>& map, VisitFn visit) {
    // Identifiers first: a visit may remove marks.
    std::vector<uint16_t> ids;
    ids.reserve(map.GetCount());
    for (uint32_t index = 0; index < map.GetCount(); ++index) {
        uint16_t id = 0;
        map.GetObjectAt(index, &id);
        ids.push_back(id);
    }
    for (const uint16_t id : ids) {
        TextMark* mark = nullptr;
        if (map.Lookup(id, mark)) visit(id, *mark);
    }
}

// A generated name ends in "~" and the decimal number of the identifier plus one; the name
// without that ending (the whole name when it does not end so).
std::u16string_view StripGeneratedSuffix(std::u16string_view name, uint32_t id);

}  // namespace vlk
