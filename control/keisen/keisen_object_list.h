#pragma once
// Every ruled-line object of a document, in whatever text it lies, as records of the cached
// record buffer: sorted by text id and, within a text, by start position; objects with equal
// text id and start position keep their order of insertion. Every change enters the
// document's undo journal under code 60. The first record of the last text looked up is
// cached until a record is inserted or deleted.
//
// Results: 1 success, 0 failure (the buffer's error code tells why), unless said otherwise.

#include <cstdint>
#include <span>

#include "control/core/shell/undo_journal_codes.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_record_buffer.h"

namespace vlk {

class CKeisenObjectList : public CKeisenRecordBuffer {
public:
    static constexpr uint32_t kUndoKind = undo_code::kKeisenObjectRecords;

    // Sets the buffer up for the document: undo kind 60, one record per object.
    [[nodiscard]] int Create(CVireonControl* document);

    [[nodiscard]] int ReadObject(int32_t index, CKeisenObject& out);
    // Overwrites in place; the order and the cache are the caller's to keep.
    [[nodiscard]] int WriteObject(int32_t index, const CKeisenObject& object);
    // Inserts the objects before index.
    [[nodiscard]] int InsertAt(int32_t index, std::span<const CKeisenObject> objects);
    // Removes count objects from index.
    [[nodiscard]] int DeleteAt(int32_t index, int32_t count);

    // 1: out = the first record of the text; 0: none, out = the first record of a greater text
    // id (or the count); -1: a record read failed.
    [[nodiscard]] int FindFirstOfText(uint32_t textId, int32_t& outIndex);
    // 1 with out = where the object goes to keep the order (after the equal ones); 0 when a
    // record read failed.
    [[nodiscard]] int FindInsertIndex(const CKeisenObject& object, int32_t& outIndex);
    // Deletes every record of the text.
    [[nodiscard]] int RemoveText(uint32_t textId);
    // Moves both anchors of the text's objects from index on by count, written back as one run
    // of records (one undo entry for all of them, not one per window).
    [[nodiscard]] int ShiftTextFrom(uint32_t textId, int32_t index, int32_t count);
    // Puts the stored object in canonical form: positions in order, start side 1 and end
    // side 2 where they were 2 and 1.
    [[nodiscard]] int Normalize(int32_t index);
    // Sets the stored object's mark byte (start arrow or brace type) to 0.
    [[nodiscard]] int ClearMarkAt(int32_t index);

    void InvalidateCache() { cacheValid_ = false; }

protected:
    void RecordsMoved() override { InvalidateCache(); }

private:
    bool cacheValid_ = false;
    uint32_t cachedTextId_ = 0;
    int32_t cachedIndex_ = 0;
};

}  // namespace vlk
