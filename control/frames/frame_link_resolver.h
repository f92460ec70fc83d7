#pragma once
// The chain links of the frames an insertion load brought in. Links between inserted frames
// follow the map {old index, new index}; a link to a frame that was not inserted may attach the
// fragment to the document's own frames of its old chain, when the table's relink-on-insert
// flag is set and the document still holds the fragment's outside neighbours next to each
// other, outside the frame that holds the caret. Otherwise the fragment forms a chain of its own.

#include <cstdint>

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
    // The first index reached by following old links (previous or next) through the map that
    // the map does not hold: the fragment's outside neighbour, or -1.
    int32_t OutsideNeighbour(const CDocFrame& frame, bool previous) const;
    bool MayRelink(const CDocFrame& frame, int32_t editedFrame) const;
    int32_t Resolve(int32_t i, bool previous);

    CDocFrameTable& table_;
    const CIndexMap& map_;
    bool relinkAllowed_ = false;
};

}  // namespace vlk
