#pragma once
// The links of copied fields through a transfer document. A copy writes the links of the page
// references and their anchors it holds (only what was copied) as the document's
// "PageReferenceLink"; a paste reads them and gives every pasted field of those kinds the id of
// a new link of the target, each copy its own links. A pair copied whole becomes a new pair; a
// half pasted back into its own document re-attaches to its old link, anywhere else it gets no
// link (0xFFFF).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

class CTextStore;
class ITextDocument;

// A field and its link id: where the id unit lies in the text, and the id.
struct CFieldLinkId {
    int32_t at = 0;
    uint16_t id = 0;
};

// The fields of `kind` in the text whose data holds a link id, in text order.
[[nodiscard]] std::vector<CFieldLinkId> FindFieldLinkIds(CTextStore& text, uint16_t kind);

// Writes the links of the copied text's fields into the transfer document; nothing when the
// document holds no such links. Throws CpErrorCode(-3) when the stream cannot be written.
void WriteCopiedLinks(ITextDocument& document, CTextStore& copied, plat::IStorage* transfer);

class CPastedLinks {
public:
    // Reads the links the transfer document brought (none: nothing to do). Throws
    // CpErrorCode(-2) for a stream that does not read.
    void Load(plat::IStorage* transfer);
    // Where the copies go: back into the control they came from or not, and into which text.
    void SetPlace(bool intoSource, uint16_t textId);
    // Gives the fields of one copy (found in `text`, the transfer text the units were taken
    // from) the ids of their new links in the target's tables, written into `units`. Throws
    // CpErrorCode(-7) when the target has no table for them, -2 when the links do not read.
    void Adopt(ITextDocument& document, CTextStore& text, std::u16string& units) const;

private:
    std::vector<uint8_t> pageReferences_;
    bool hasPageReferences_ = false;
    uint32_t placeFlags_ = 0;
    uint16_t areaId_ = 0;
};

}  // namespace vlk
