#pragma once
// The walks over the body text that the summary needs: the plain text handed to the summary
// engine with the document position of every unit it keeps, the positions of every unit (for
// the highlight walks), the gaps that join two highlighted runs, and the break positions that
// a sentence must not cross.
//
// In-text items are stepped over: fields by their length, parameters whose first flag bit is
// clear with their text (a set bit shows the text), attribute blocks, range items and marker
// items; end marks by their five units. The extraction can leave out the ranges of kinds 96
// (a summary block), 48 and 64 up to their closing item (kind + 1) and the excluded paragraphs:
// comment lines (attribute key 45 other than 0, or a text-layout style named by key 0 whose
// comment-line mark is 1) and those whose block carries key 143 or 144.

#include <cstdint>
#include <string>
#include <vector>

#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

class CLayoutStyleSheet;
class CTextStore;

// A unit whose highlight level a walk leaves as it is.
inline constexpr uint8_t kSummaryKeepLevel = 0xFF;

struct SummaryExtractOptions {
    bool normalise = false;          // units below 32 to spaces, line ends to 10
    bool leaveOutRanges = false;     // the ranges of kinds 96, 48 and 64
    bool keepAllParagraphs = true;   // false: leave out excluded paragraphs
};

// The summary engine's form of a unit: 10, 11, 12, 13, 14, 16 and 18 become 10 (line end),
// every other unit below 32 a space.
char16_t NormaliseSummaryCode(char16_t unit);

class CSummaryTextScanner {
public:
    // The styles name the text-layout styles of the attribute blocks; without them a style
    // excludes no paragraph.
    explicit CSummaryTextScanner(CTextStore& store, const CLayoutStyleSheet* styles = nullptr);

    // The units of [from, to) (to -1: the text's end) that are characters, units 2, 4, 6 and 14
    // left out, with their document positions; either output may be null. The number kept. An
    // opening range left out without its closing item ends the extraction there.
    int32_t ExtractText(int32_t from, int32_t to, const SummaryExtractOptions& options, std::u16string* units,
                        std::vector<int32_t>* positions);
    // The position of every unit of [from, to), items and end marks included, marker items
    // (type 48) left out.
    void CopyRawPositions(int32_t from, int32_t to, std::vector<int32_t>& positions);
    // One byte per unit of the text: `level`, but kSummaryKeepLevel for the units of marker
    // items (type 48) and for the text's end, which the highlight leaves as they are.
    std::vector<uint8_t> LevelsWithMarkersKept(uint8_t level);
    // Whether [from, to) holds nothing but fields, parameters, end marks and units of code 6.
    bool IsBridgeable(int32_t from, int32_t to);
    // Whether the paragraph of the attribute block at pos is left out of the summary.
    bool IsExcludedParagraph(int32_t pos);
    // The position of the line end (10) or page break (12) that ends the paragraph holding pos;
    // the text's last position when none follows.
    int32_t ParagraphEndOf(int32_t pos);
    // Whether a line end or page break starts in [from, to).
    bool HasParagraphEnd(int32_t from, int32_t to);
    // Break positions: for each attribute block the end of its paragraph and the unit before
    // the paragraph's start (none below 0 or at or past `to`); each marker item's position.
    std::vector<int32_t> CollectItemBreaks(int32_t to);
    // The paragraph of every attribute block: its start, its end (ParagraphEndOf) and the
    // block's position.
    struct BlockParagraph {
        int32_t start = 0;
        int32_t end = 0;
        int32_t block = 0;
    };
    std::vector<BlockParagraph> CollectBlockParagraphs();
    // The page-style changes of the text (range items of kind 16): each item's position and the
    // page-style id its value (units 5-6) names, in text order.
    struct PageStyleChange {
        int32_t pos = 0;
        int32_t style = 0;
    };
    std::vector<PageStyleChange> CollectPageStyleChanges();

    int32_t TextLength() const { return length_; }
    int32_t LastPosition() const { return length_ - 1; }

private:
    struct Step;
    // Whether the unit at pos is a character (no item, end mark or text end starts there): the
    // walks' quick path, inline for the cursor's window.
    bool CharacterAt(int32_t pos, char16_t& unit) {
        return cursor_.At(pos, unit) && unit != item_unit::kItemStart && unit != item_unit::kEndMarkStart &&
               unit != item_unit::kEndOfText;
    }
    // The element at pos: its length, whether it is a character (unit) and its item type.
    Step StepAt(int32_t pos);
    // Calls visit(step, pos, paragraphStart) for every item of the text, paragraphStart being the
    // position after the last paragraph end before it, and endParagraph(pos) at every paragraph
    // end (line end or page break) and last at the text's last position.
    template <class Visit, class EndParagraph>
    void VisitItems(Visit visit, EndParagraph endParagraph);
    // The position of the first line end or page break of [from, to); -1 when none.
    int32_t FindParagraphEnd(int32_t from, int32_t to);
    // The position after the parameter text that starts at pos (its end mark included).
    int32_t SkipParamText(int32_t pos, int32_t to);
    // The position of the next range item of the kind at or after pos; -1 when none before to.
    int32_t FindRangeEnd(int32_t pos, int32_t to, char16_t kind);

    CTextStore& store_;
    const CLayoutStyleSheet* styles_;
    CStoreUnitCursor cursor_;
    int32_t length_;
};

// Heading breaks of an extracted text: when it begins with a heading line, the end of the
// paragraph of its first unit; for every run of line ends whose next line is a heading line,
// the position of the run's last line end and the end of the next line's paragraph.
std::vector<int32_t> CollectHeadingBreaks(CSummaryTextScanner& scanner, const std::u16string& units,
                                          const std::vector<int32_t>& positions);

enum class SummaryMapMode { kExact, kPredecessor, kSuccessor };
// Sorts the positions, drops repeats and turns each into an index of the position map (one
// position per extracted unit, ascending), walking the map once; repeats of the indices are
// dropped again.
void MapSummaryPositions(std::vector<int32_t>& values, const std::vector<int32_t>& map, size_t mapLength,
                         SummaryMapMode mode);

}  // namespace vlk
