#pragma once
// One document of the HTML model library: what the model built from a parsed page (paragraphs,
// character runs, links, solids, tables, maps and the page's information), all in original
// positions of the body text, and the queries that answer in the positions of the document's
// text as it stands after the reader's edits (HtmlPositionMap).
//
// A query at a unit the reader inserted answers as the original unit the insertion joined
// (html_position_map.h): the unit after it, unless it joined the unit before.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_position_map.h"
#include "platform/modules/html/html_tag_stream.h"

namespace plat::html {

// Bit of each HtmlCharStyle flag in a run's flag word, in the record's field order.
enum HtmlCharFlag : uint16_t {
    kCharBold = 1u << 0, kCharCite = 1u << 1, kCharCode = 1u << 2, kCharDfn = 1u << 3, kCharEm = 1u << 4,
    kCharItalic = 1u << 5, kCharKbd = 1u << 6, kCharSamp = 1u << 7, kCharStrike = 1u << 8,
    kCharStrong = 1u << 9, kCharSuperscript = 1u << 10, kCharSubscript = 1u << 11, kCharTt = 1u << 12,
    kCharUnderline = 1u << 13, kCharVar = 1u << 14,
};
[[nodiscard]] HtmlCharStyle CharStyleOf(uint16_t flags);

struct HtmlModelParagraph {
    uint32_t first = 0, end = 0;  // [first, end): its units with its paragraph end
    HtmlParaRecord record;
    int32_t listCounter = 0;
};

// Character attributes from start up to the next run's start.
struct HtmlModelCharRun {
    uint32_t start = 0;
    uint16_t flags = 0;
    int8_t size = 0;       // HTML size 1-7, 0 none
    int32_t colour = -1;   // 0x00BBGGRR, -1 none
    int32_t face = -1;     // into HtmlModelDocument::faces, -1 none
};

struct HtmlModelLink {
    uint32_t first = 0, end = 0;  // [first, end)
    std::u16string target, frameTarget;
};

struct HtmlModelSolid {
    uint32_t position = 0;
    std::array<ModuleWord, 18> words{};                     // numbers; word 0 the type
    std::vector<std::pair<int, std::u16string>> texts;      // (word, text)
    int32_t map = -1;                                       // into maps: a picture's USEMAP
};

struct HtmlModelCell {
    HtmlTableCellModel grid;        // text range left 0: see first/end
    uint32_t first = 0, end = 0;    // the cell's text [first, end) without its paragraph end
};

struct HtmlModelTable {
    uint32_t first = 0, end = 0;  // [first, end)
    HtmlTableModel attributes;    // cells/cellCount unset here
    std::vector<HtmlModelCell> cells;
};

struct HtmlModelMapArea {
    int32_t shape = 0;
    bool noLink = false;
    std::u16string coords, link, target;
};
struct HtmlModelMap {
    std::u16string name;
    std::vector<HtmlModelMapArea> areas;
};

// A kept copy of one of the data blocks (for HteGetHTB): the head and the body attributes; the
// body text block stays empty.
struct HtmlKeptBlock {
    std::u16string text;
    std::vector<HtmlTagStream> streams;
};

class HtmlModelDocument {
public:
    // Everything the builder fills.
    std::vector<HtmlModelParagraph> paragraphs;  // in order, covering the text
    std::vector<HtmlModelCharRun> runs;          // in order; the first starts at 0
    std::vector<std::u16string> faces;
    std::vector<HtmlModelLink> links;            // in order, not overlapping
    std::array<std::vector<HtmlModelSolid>, 101> solids;  // by type, in order: see SolidList
    std::vector<HtmlModelTable> tables;          // in order, not overlapping
    std::vector<HtmlModelMap> maps;
    std::u16string title, keywords, base, backImage;
    bool hasTitle = false, hasKeywords = false;
    int32_t backColour = -1, textColour = -1;
    int32_t expressPageWidth = 0;
    std::array<HtmlKeptBlock, 3> kept;

    // Empties the document and sets up the position map over a body text of that length.
    void Reset(uint32_t bodyLength);
    HtmlPositionMap& positions() { return positions_; }
    const HtmlPositionMap& positions() const { return positions_; }

    // The solids of a type (400, 500-599), null for another type. Solids are removed from the
    // front of their list only: FirstSolid is the first one not removed whose unit is still in
    // the text (a solid whose unit was deleted is gone with it); SolidCount counts those.
    [[nodiscard]] std::vector<HtmlModelSolid>* SolidList(int32_t type);
    [[nodiscard]] const HtmlModelSolid* FirstSolid(int32_t type) const;
    [[nodiscard]] int32_t SolidCount(int32_t type) const;
    bool RemoveFirstSolid(int32_t type);
    // The solid of a type whose unit stands at a current position; null when none.
    [[nodiscard]] const HtmlModelSolid* SolidAt(int32_t type, int64_t position) const;

    // The original unit a current position answers for; false outside the current text.
    [[nodiscard]] bool OriginalAt(int64_t position, uint32_t& original) const;

    [[nodiscard]] const HtmlModelParagraph* ParagraphAt(int64_t position) const;
    [[nodiscard]] const HtmlModelCharRun* RunAt(int64_t position) const;
    [[nodiscard]] const HtmlModelLink* LinkAtOriginal(uint32_t original) const;
    [[nodiscard]] bool InTable(int64_t position) const;

    // The first table with units left (the reader converts a table by deleting its range);
    // null when none. TableCount counts those tables.
    [[nodiscard]] const HtmlModelTable* FirstTable() const;
    [[nodiscard]] int32_t TableCount() const;

    // A current range [start, last] of original units [first, end): starts at the first unit
    // (links) or at its gap (paragraphs, tables), ends at the last unit inside the range.
    [[nodiscard]] int64_t RangeStart(uint32_t first, bool withGap) const;
    [[nodiscard]] int64_t RangeLast(uint32_t end) const;

private:
    [[nodiscard]] static int SolidSlot(int32_t type);

    HtmlPositionMap positions_;
    mutable std::array<size_t, 101> removedSolids_{};  // per list: how many from its front are gone
    mutable size_t firstTable_ = 0;  // tables before it have no units left
    mutable size_t lastRun_ = 0;     // the run RunAt found last
};

}  // namespace plat::html
