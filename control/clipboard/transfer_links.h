#pragma once
// The links of copied fields through a transfer document. A copy marks the links of the
// footnotes, numberings, numbering references, page references and their anchors, index
// entries, notes and named-range items its texts hold (only what was copied) and writes them as
// the document's "FootnoteLink", "NumberingLink", "NumberingReferenceLink", "PageReferenceLink",
// "PageIndexLink", "Note" and "NamedRange"; a paste reads them and gives every pasted field of
// those kinds the id of a new link of the target, each copy its own links (a named-range item
// joins the target's name of the same name). A footnote, a numbering, a page-reference pair copied whole becomes a new one; a
// numbering reference copied with its numbering refers to the new numbering. A half pasted back
// into its own document re-attaches to its old link, a numbering reference to its old numbering
// when that is still there; anywhere else it gets no link (0xFFFF). The files that copied fields
// name by id travel as "GroupingFileName": a paste adds those the target does not hold, the
// fields name the target's entries, and only the entries a pasted field names are kept.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "control/links/footnote_link.h"
#include "control/links/numbering_link.h"
#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CGroupingFileTable;
class CTextStore;
class ITextDocument;

// A field and its link id: where the id unit lies in the text, the id, and the data unit after
// it when there is one (the high half of a note's id, a named range's item).
struct CFieldLinkId {
    int32_t at = 0;
    uint16_t id = 0;
    bool hasSecond = false;
    uint16_t second = 0;
};

// The fields of `kind` in the text whose data holds a link id, in text order.
[[nodiscard]] std::vector<CFieldLinkId> FindFieldLinkIds(CTextStore& text, uint16_t kind);

class CCopiedLinks {
public:
    // Forgets what an earlier copy marked.
    explicit CCopiedLinks(ITextDocument& document);
    // A copy that failed before Write leaves no marks behind.
    ~CCopiedLinks();
    CCopiedLinks(const CCopiedLinks&) = delete;
    CCopiedLinks& operator=(const CCopiedLinks&) = delete;
    // Marks the links of the fields of one copied text (the copied body, the copied footnotes).
    void Mark(CTextStore& copied);
    // Writes the marked links into the transfer document and clears the marks; nothing when
    // none is marked. Throws CpErrorCode(-3) when a stream cannot be written.
    void Write(plat::IStorage* transfer);

private:
    void ClearMarks();

    ITextDocument& document_;
    bool pageReferencesMarked_ = false;
};

class CPastedLinks {
public:
    CPastedLinks() = default;
    // Pasted files not kept by FinishFiles go again.
    ~CPastedLinks();
    CPastedLinks(const CPastedLinks&) = delete;
    CPastedLinks& operator=(const CPastedLinks&) = delete;

    // Reads the links the transfer document brought (none: nothing to do); `texts` are the
    // transfer texts, whose numbering fields say which numbering links came along. Throws
    // CpErrorCode(-2) for a stream that does not read, -7 when memory runs out.
    void Load(plat::IStorage* transfer, std::initializer_list<CTextStore*> texts);
    // Where the copies go: back into the control they came from or not, and into which text.
    void SetPlace(bool intoSource, uint16_t textId);

    // One copy after another: between BeginCopy and EndCopy every pasted field gets its link.
    // Throws CpErrorCode(-7) when the target has no table for them, -2 when the links do not
    // read.
    void BeginCopy(ITextDocument& document);
    // The id of a new footnote link for the pasted footnote `oldId` (its reference mark and
    // its number in the footnote text share it), none of the ids `taken` by the target's
    // footnote texts. Throws CpErrorCode(-7) when none can be had.
    uint16_t AdoptFootnote(uint16_t oldId, const std::unordered_set<uint16_t>& taken);
    // Gives the linked fields of `units` (the units of the transfer text `text` from `start`)
    // the ids of their links in the target, written into `units`; `inFootnoteText`: the units
    // go into the target's footnote text.
    void Adopt(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText);
    void EndCopy();

    // Adds the files the transfer document brought (none: nothing to do) to the target's table
    // (made when missing) as pending entries. Throws CpErrorCode(-7) when the table cannot be
    // made or memory runs out, -2 when the stream does not read.
    void MergeFiles(ITextDocument& document, plat::IStorage* transfer);
    // With commit the entries the pasted fields name stay (one undo record each), else every
    // pending entry goes.
    void FinishFiles(bool commit);

private:
    // The fields of `kind` in a transfer text, found once for all copies.
    const std::vector<CFieldLinkId>& FieldsOf(CTextStore& text, uint16_t kind);
    void AdoptNumberings(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText);
    void AdoptPageReferences(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText);
    // Index entries, notes and named-range items.
    void AdoptMarkedPlaces(CTextStore& text, int32_t start, std::u16string& units);
    void AdoptFiles(CTextStore& text, int32_t start, std::u16string& units);
    // The target's id of the file that was `oldId` in the source; 0xFFFF when it did not travel.
    uint16_t FileIdFor(uint16_t oldId);
    // The new id of a pasted numbering link within this copy, adopted on first need; 0xFFFF
    // when it did not travel or no slot can be had.
    uint16_t NumberingIdFor(uint16_t oldId, bool inFootnoteText);

    std::vector<uint8_t> pageReferences_;
    bool hasPageReferences_ = false;
    std::vector<uint8_t> indexEntries_;
    bool hasIndexEntries_ = false;
    std::vector<uint8_t> notes_;
    bool hasNotes_ = false;
    std::vector<uint8_t> namedRanges_;
    bool hasNamedRanges_ = false;
    std::unordered_map<uint16_t, FootnoteLink> footnotes_;
    std::unordered_map<uint16_t, NumberingLink> numberings_;
    std::unordered_map<uint16_t, NumberingReference> numberingReferences_;
    uint32_t placeFlags_ = 0;
    uint16_t areaId_ = 0;
    bool intoSource_ = false;
    struct FieldsOfKind {
        const CTextStore* text;
        uint16_t kind;
        std::vector<CFieldLinkId> fields;
    };
    std::deque<FieldsOfKind> fields_;  // references to its entries stay valid
    // The target's table while its pasted files are pending, and the ids the fields got, the
    // same for every field and copy that names a file.
    CGroupingFileTable* files_ = nullptr;
    std::unordered_map<uint16_t, uint16_t> fileIds_;
    // During a copy.
    ITextDocument* document_ = nullptr;
    std::unordered_map<uint16_t, uint16_t> numberingIds_;
};

// After a paste into the text `textId` of [start, end): the results of the linked fields it put
// in are computed, which takes their new links into their chains (footnotes behind the marks
// before them, their numbers in the footnote text too), the pasted index entries take their
// places and pages, and the numberings and references whose numbers follow from them are
// computed again. The end of the pasted units after the results
// changed their lengths.
int32_t RefreshPastedLinkResults(CEditPublic& root, uint16_t textId, int32_t start, int32_t end);

}  // namespace vlk
