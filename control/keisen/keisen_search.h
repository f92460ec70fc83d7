#pragma once
// The service through which layout, display, the table engine, the record streams and the undo
// journal reach the ruled-line objects of a document: reads by index, a search over the objects
// of a character range, the removal of the objects inside parts of lines, and the replay of the
// object list's undo records.

#include <cstdint>
#include <span>

#include "control/keisen/keisen_edit_site.h"
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_gesture.h"
#include "control/textstore/area_object.h"

namespace vlk {

class CKeisenManager;
class CUndoJournal;

// Made by the document model's area-object factory (or on the stack); a factory-made one is
// deleted by its caller (Release).
class CKeisenSearch final : public CAreaObject {
public:
    explicit CKeisenSearch(CKeisenManager& manager) : manager_(manager) {}

    // The manager's last error and object count.
    int32_t GetLastError() const;
    // The ruled-line manager the service reaches (the table engine moves its objects with rows
    // and columns).
    CKeisenManager& GetManager() const { return manager_; }
    int32_t GetObjectCount() const;

    // Carries out a finished make gesture of operation kind 1-5 on the document's ruled-line
    // objects (braces, free lines and changes of them; CKeisenManager::RunMakeOperation). Other
    // kinds have nothing to do here: 1.
    [[nodiscard]] int RunMakeOperation(const KeisenObjectGesture& gesture);
    // Only the check of the gesture's positions; a failure that sets no code leaves the code of
    // the last failure readable.
    [[nodiscard]] int CheckMakePositions(const KeisenObjectGesture& gesture);

    // The next object of the kinds from index with an end at the position (CKeisenManager::
    // PickObject): 1 hit, 0 none, -1 failure.
    [[nodiscard]] int PickObject(const KeisenTextPos& pos, int32_t kindMask, int32_t& index, KeisenTextPos& otherEnd,
                                 KeisenShapeBlock& shape, KeisenTextPos& tip);
    [[nodiscard]] int DeleteAtPosition(const KeisenTextPos& pos, int32_t kindMask);
    [[nodiscard]] int DeleteInRegion(uint32_t textId, int32_t row1, int32_t pos1, int32_t x1, int32_t row2, int32_t pos2,
                                     int32_t x2);

    // The first object of text t with an end in [from, to]: 1 hit (its index relative to the
    // text's first object), 0 none, -1 failure. A hit leaves the list's batch open for FindNext;
    // 0 and -1 close it.
    [[nodiscard]] int FindFirst(uint32_t textId, int32_t from, int32_t to, CKeisenObject& object, int32_t& relativeIndex);
    [[nodiscard]] int FindNext(CKeisenObject& object, int32_t& relativeIndex);
    // The text's first object index + relative index; 0 when the text has no objects.
    [[nodiscard]] int GetAbsoluteIndex(uint32_t textId, int32_t relativeIndex, int32_t& absoluteIndex);
    [[nodiscard]] int NormalizeObject(uint32_t textId, int32_t relativeIndex);
    [[nodiscard]] int ClearTip(uint32_t textId, int32_t relativeIndex);
    [[nodiscard]] int GetObject(int32_t absoluteIndex, CKeisenObject& object);

    // Whether a diagonal or brace of the text has its two ends each in one of the regions
    // (ordered by first position, not overlapping): 1 yes, 0 no, -1 read failure.
    [[nodiscard]] int FindInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions);
    // Every diagonal and brace of the text whose two ends each lie in one of the regions
    // (ordered by first position, not overlapping) goes; removed counts them. 1, 0 when a list
    // access failed.
    [[nodiscard]] int DeleteInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t& removed);

    // Takes back one undo record of the object list (code 60) read from the journal; false
    // when the record is missing or cannot be replayed.
    [[nodiscard]] bool ReplayUndo(CUndoJournal& journal);

private:
    [[nodiscard]] int Deliver(int found, CKeisenObject& object, int32_t& relativeIndex);

    CKeisenManager& manager_;
    uint32_t searchText_ = 0;
    int32_t searchFrom_ = 0;
    int32_t searchTo_ = 0;
    int32_t firstIndex_ = 0;
    int32_t currentIndex_ = 0;
};

}  // namespace vlk
