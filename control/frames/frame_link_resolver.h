#pragma once
// The chain links of the frames an insertion load brought in. Links between inserted frames
// follow the map {old index, new index}; a link to a frame that was not inserted may attach the
// fragment to the document's own frames of its old chain, when the table's relink-on-insert
// flag is set and the document still holds the fragment's outside neighbours next to each
// other, outside the frame that holds the caret, and no two fragments claim the same place.
// Otherwise the fragment forms a chain of its own.

#include <cstdint>
#include <vector>

#include "control/frames/inserted_link_resolver.h"

namespace vlk {

class CDocFrame;
class CDocFrameTable;
class CIndexMap;

class CFrameLinkResolver final : public IInsertedLinkResolver {
public:
    // The map stays the caller's and must outlive the resolver. The relink permission is
    // computed here, over the frames the table holds in the inserted state.
    CFrameLinkResolver(CDocFrameTable& table, const CIndexMap& indexMap);

    bool IsRelinkAllowed() const { return relinkAllowed_; }
    // The new previous (next) link of inserted frame i. A link to an inserted frame maps to
    // its new index; a link outside is kept only with the relink permission, and then the
    // outside frame is linked back to i and the frame that joins the chain is flagged to go to
    // the page layout again. -1 otherwise.
    int32_t ResolvePrevLink(int32_t i) override;
    int32_t ResolveNextLink(int32_t i) override;

private:
    // Whether the table's frame at index was inserted by this load.
    bool IsInserted(int32_t index) const;
    // The first index reached from the inserted frame at index by following old links
    // (previous or next) through the map that the map does not hold: the fragment's outside
    // neighbour, or -1. Each answer is kept for every frame of the walk, so that the frames of
    // one fragment are walked once in all.
    int32_t OutsideNeighbour(int32_t index, bool previous);
    bool MayRelink(const CDocFrame& frame, int32_t index, int32_t editedFrame);
    // Whether no outside frame is named as the old neighbour on the same side by two inserted
    // frames: relinking both would leave the outside frame linked to only one of them.
    bool EachOutsideFrameJoinsOnce() const;
    int32_t Resolve(int32_t i, bool previous);

    CDocFrameTable& table_;
    const CIndexMap& map_;
    bool relinkAllowed_ = false;
    // By slot, the outside neighbours found so far.
    std::vector<int32_t> outsidePrev_;
    std::vector<int32_t> outsideNext_;
};

}  // namespace vlk
