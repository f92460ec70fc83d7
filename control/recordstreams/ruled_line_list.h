#pragma once
// The ruled-line objects of one exported text with their positions: map 0 their start
// positions, map 1 their end positions, map 2 the tips of free vertical braces, each ordered by
// position (equal positions in object order). While the export walks the text, Translate turns
// every document position it passes into the stored position it stood at; after two passes the
// objects can be written with stored positions.
//
// A call in the wrong state, an index out of range or a pass that did not reach the end of
// every map raises plat::CArchiveException (generic cause); the export catches it and fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CKeisenObject;
class CKeisenObjectList;

class CRuledLineList {
public:
    static constexpr int32_t kNew = -1;
    static constexpr int32_t kFirstPass = 0;
    static constexpr int32_t kSecondPass = 1;
    static constexpr int32_t kFinished = 2;

    void FreeMaps();
    // State new, maps empty.
    void Reset();
    // Fills the maps from the objects of text textId; only in state new. A null list is a text
    // without objects.
    void Build(uint32_t textId, CKeisenObjectList* objects);
    // Every entry from the cursors on whose position is below documentPosition takes
    // storedPosition.
    void Translate(int32_t documentPosition, int32_t storedPosition);
    void EndPass();
    int32_t Count() const { return static_cast<int32_t>(maps_[0].size()); }
    int32_t State() const { return state_; }
    // Entry k of map 0 once finished: the object, its translated start and end, and the tip of
    // a free vertical brace (-1 for other objects).
    void GetTranslated(int32_t k, CKeisenObject& object, int32_t& start, int32_t& end, int32_t& tip,
                       CKeisenObjectList& objects) const;

private:
    struct Entry {
        int32_t object = 0;
        int32_t position = 0;
    };

    [[noreturn]] static void Fail();
    void RequirePass() const;
    void IndexByObject();
    // The offset of an object's slots; raises for an object not in the maps.
    size_t SlotOf(int32_t object) const;

    std::array<std::vector<Entry>, 3> maps_;
    std::array<size_t, 3> cursors_{};
    int32_t state_ = kNew;
    int32_t firstObject_ = 0;
    // Once finished: end and tip positions by object offset from firstObject_.
    std::vector<int32_t> endByObject_;
    std::vector<int32_t> tipByObject_;
};

}  // namespace vlk
