/*
 * Turns the stored body text into what the summary works on: kept characters with their store
 * positions, raw positions, highlight levels and breaks. The walks share one forward cursor:
 * CharacterAt answers for plain characters, and StepAt classifies anything else and gives the
 * length to advance by. VisitItems adds paragraph bounds to this, and the class's Collect methods
 * and LevelsWithMarkersKept work as callbacks to it. Breaks are store positions;
 * MapSummaryPositions turns such positions into indices of the extracted text through its position
 * list.
 */
#include "control/search/summary_text_scanner.h"

#include <algorithm>
#include <string_view>

#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/heading_line.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kLineEnd = 10;
constexpr char16_t kPageBreak = 12;
constexpr char16_t kSplitUnit = 6;
constexpr int32_t kRangeKindUnit = 4;
constexpr uint16_t kStyleKey = 0;
constexpr uint16_t kCommentLineKey = 45;
constexpr uint16_t kRunKey = 143;

// ExtractText tests the raw unit here before normalising it; in the other order 14 would become a
// line end and 2, 4 and 6 spaces, and all would be kept.
bool IsLeftOutUnit(char16_t unit) { return unit == 2 || unit == 4 || unit == kSplitUnit || unit == 14; }
// Opening kinds only: the closing item carries kind + 1, so 96 is closed by 97.
bool IsLeftOutRangeKind(char16_t kind) { return kind == 96 || kind == 48 || kind == 64; }
bool EndsParagraph(char16_t unit) { return unit == kLineEnd || unit == kPageBreak; }

}  // namespace

// One unit gives exactly one unit, so normalised text stays aligned with its position list.
char16_t NormaliseSummaryCode(char16_t unit) {
    switch (unit) {
        case 10: case 11: case 12: case 13: case 14: case 16: case 18: return kLineEnd;
        default: return unit < 32 ? u' ' : unit;
    }
}

// The defaults describe a plain character of one unit. The type has a meaning only for kItem, and
// the length is 0 only for kTextEnd.
struct CSummaryTextScanner::Step {
    enum Kind { kCharacter, kItem, kTextEnd, kLoose };
    Kind kind = kCharacter;
    int32_t type = -1;  // item type; item_type::kEndMark for an end mark
    int32_t length = 1;
    char16_t unit = 0;
};

// The length is read once here and bounds the later walks, so a scanner fits the text only while
// its length stays the same.
CSummaryTextScanner::CSummaryTextScanner(CTextStore& store, const CLayoutStyleSheet* styles)
    : store_(store), styles_(styles), cursor_(store, CStoreUnitCursor::Direction::kForward), length_(store.GetCount()) {}

// Only a start unit makes item_scan measure an element; its length is raised to at least 1 so that
// walks move on. The text's end has length 0, so a loop advancing by length must stop on kTextEnd
// or it would not end.
CSummaryTextScanner::Step CSummaryTextScanner::StepAt(int32_t pos) {
    Step step;
    if (!cursor_.At(pos, step.unit) || step.unit == item_unit::kEndOfText) {
        step.kind = Step::kTextEnd;
        step.length = 0;
        return step;
    }
    if (step.unit != item_unit::kItemStart && step.unit != item_unit::kEndMarkStart) return step;
    const item_scan::Element element = item_scan::ReadElement(cursor_, pos);
    step.length = std::max(element.length, 1);
    switch (element.kind) {
        case item_scan::ElementKind::kField: step.type = item_type::kField; break;
        case item_scan::ElementKind::kParamItem: step.type = item_type::kParam; break;
        case item_scan::ElementKind::kEndMark: step.type = item_type::kEndMark; break;
        case item_scan::ElementKind::kOtherItem: step.type = cursor_.UnitAt(pos + 1); break;
        // A unit that frames no sound item is no character: it is passed over alone.
        case item_scan::ElementKind::kOrdinary:
        case item_scan::ElementKind::kDamaged:
            step.kind = Step::kLoose;
            step.length = 1;
            return step;
    }
    step.kind = Step::kItem;
    return step;
}

// Starts after the opening item, hence depth 1. With one parameter nested inside, the depth runs
// 1, 2, 1, 0, and the position after the second end mark is returned. Without a matching end mark
// it stops at the text's end or once pos reaches to.
int32_t CSummaryTextScanner::SkipParamText(int32_t pos, int32_t to) {
    for (int32_t depth = 1; pos < to;) {
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) return pos;
        pos += step.length;
        if (step.kind != Step::kItem) continue;
        if (step.type == item_type::kParam) ++depth;
        if (step.type == item_type::kEndMark && --depth == 0) return pos;
    }
    return pos;
}

// Returns the start of the closing item, so the caller adds that item's length. Nested ranges of
// one kind are not counted: the first match ends the search.
int32_t CSummaryTextScanner::FindRangeEnd(int32_t pos, int32_t to, char16_t kind) {
    while (pos < to) {
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) return -1;
        if (step.kind == Step::kItem && step.type == item_type::kCode32 &&
            cursor_.UnitAt(pos + kRangeKindUnit) == kind) {
            return pos;
        }
        pos += step.length;
    }
    return -1;
}

// Both outputs are appended to in step, so lists that start out empty match index for index. The
// return value counts this call's units only, even when both pointers are null.
int32_t CSummaryTextScanner::ExtractText(int32_t from, int32_t to, const SummaryExtractOptions& options,
                                         std::u16string* units, std::vector<int32_t>* positions) {
    if (to < 0 || to > length_) to = length_;
    int32_t kept = 0;
    from = std::max(from, 0);
    if (units != nullptr) units->reserve(units->size() + static_cast<size_t>(std::max(to - from, 0)));
    if (positions != nullptr) positions->reserve(positions->size() + static_cast<size_t>(std::max(to - from, 0)));
    for (int32_t pos = from; pos < to;) {
        char16_t unit = 0;
        if (CharacterAt(pos, unit)) {
            if (!IsLeftOutUnit(unit)) {
                if (units != nullptr) units->push_back(options.normalise ? NormaliseSummaryCode(unit) : unit);
                if (positions != nullptr) positions->push_back(pos);
                ++kept;
            }
            ++pos;
            continue;
        }
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) break;
        if (step.kind == Step::kItem && step.type == item_type::kParam) {
            // A shown parameter loses only its opening item here: its text follows as ordinary
            // characters, and its end mark is stepped over later as an item.
            const bool shown = (cursor_.UnitAt(pos + kParamFlagsUnit) & 1) != 0;
            pos = shown ? pos + step.length : SkipParamText(pos + step.length, to);
            continue;
        }
        if (step.kind == Step::kItem && step.type == item_type::kAttrBlock && !options.keepAllParagraphs &&
            IsExcludedParagraph(pos)) {
            // The line end goes with the paragraph. Without one this gives length_, which ends the
            // loop. Characters ahead of the block in the same paragraph have already been kept.
            pos = ParagraphEndOf(pos) + 1;
            continue;
        }
        if (step.kind == Step::kItem && step.type == item_type::kCode32 && options.leaveOutRanges) {
            const char16_t kind = cursor_.UnitAt(pos + kRangeKindUnit);
            if (IsLeftOutRangeKind(kind)) {
                const int32_t end = FindRangeEnd(pos + step.length, to, static_cast<char16_t>(kind + 1));
                if (end < 0) break;
                pos = end + StepAt(end).length;
                continue;
            }
        }
        pos += step.length;
    }
    return kept;
}

void CSummaryTextScanner::CopyRawPositions(int32_t from, int32_t to, std::vector<int32_t>& positions) {
    if (to < 0 || to > length_) to = length_;
    from = std::max(from, 0);
    positions.reserve(positions.size() + static_cast<size_t>(std::max(to - from, 0)));
    for (int32_t pos = from; pos < to;) {
        char16_t unit = 0;
        if (CharacterAt(pos, unit)) {
            positions.push_back(pos++);
            continue;
        }
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) break;
        if (step.kind == Step::kItem && step.type == item_type::kCode48) {
            pos += step.length;
            continue;
        }
        // An item's inner units are listed too, but an item that crosses the limit is cut there.
        const int32_t end = std::min(pos + step.length, to);
        for (; pos < end; ++pos) positions.push_back(pos);
    }
}

std::vector<uint8_t> CSummaryTextScanner::LevelsWithMarkersKept(uint8_t level) {
    std::vector<uint8_t> levels(static_cast<size_t>(std::max(length_, 0)), level);
    VisitItems(
        [&](const Step& step, int32_t pos, int32_t) {
            if (step.type != item_type::kCode48) return;
            const int32_t end = std::min(pos + step.length, length_);
            std::fill(levels.begin() + pos, levels.begin() + end, kSummaryKeepLevel);
        },
        [](int32_t) {});
    if (!levels.empty()) levels.back() = kSummaryKeepLevel;
    return levels;
}

// An empty range is bridgeable. Only a parameter's opening item is stepped over, not its text, so
// a character other than unit 6 inside it still breaks the bridge.
bool CSummaryTextScanner::IsBridgeable(int32_t from, int32_t to) {
    if (to > length_) to = length_;
    for (int32_t pos = std::max(from, 0); pos < to;) {
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) return true;
        if (step.kind == Step::kCharacter && step.unit != kSplitUnit) return false;
        if (step.kind == Step::kItem && step.type != item_type::kField && step.type != item_type::kParam &&
            step.type != item_type::kEndMark) {
            return false;
        }
        pos += step.length;
    }
    return true;
}

// The block's own keys are tried before its style. A 0 under key 45 settles nothing: the style can
// still exclude the paragraph. A block that cannot be attached or a style that is not found
// excludes nothing.
bool CSummaryTextScanner::IsExcludedParagraph(int32_t pos) {
    CAttrBlock block(&store_);
    if (block.Attach(pos) != 1) return false;
    int32_t keyPos = 0;
    int32_t count = 0;
    int32_t logical = 0;
    if (block.FindKey(kRunKey, keyPos, count, logical) == 1) return true;  // 144 is found as 143
    char16_t value = 0;
    if (block.GetValue(kCommentLineKey, &value, 1, count) == 1 && count > 0 && value != 0) return true;
    if (styles_ == nullptr || block.GetValue(kStyleKey, &value, 1, count) != 1 || count < 1) return false;
    const CTextLayoutStyle* style = styles_->FindTextStyleRecord(value);
    return style != nullptr && style->CommentLine == 1;
}

// Items are stepped over whole, so a 10 or 12 among an item's inner units is not taken for a
// paragraph end.
int32_t CSummaryTextScanner::FindParagraphEnd(int32_t from, int32_t to) {
    for (int32_t pos = std::max(from, 0); pos < to;) {
        char16_t unit = 0;
        if (CharacterAt(pos, unit)) {
            if (EndsParagraph(unit)) return pos;
            ++pos;
            continue;
        }
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) break;
        if (step.kind == Step::kCharacter && EndsParagraph(step.unit)) return pos;
        pos += step.length;
    }
    return -1;
}

int32_t CSummaryTextScanner::ParagraphEndOf(int32_t pos) {
    const int32_t end = FindParagraphEnd(pos, length_);
    return end >= 0 ? end : LastPosition();
}

bool CSummaryTextScanner::HasParagraphEnd(int32_t from, int32_t to) {
    return FindParagraphEnd(from, std::min(to, length_)) >= 0;
}

template <class Visit, class EndParagraph>
void CSummaryTextScanner::VisitItems(Visit visit, EndParagraph endParagraph) {
    int32_t paragraphStart = 0;
    for (int32_t pos = 0; pos < length_;) {
        char16_t unit = 0;
        if (CharacterAt(pos, unit)) {
            if (EndsParagraph(unit)) {
                endParagraph(pos);
                paragraphStart = pos + 1;
            }
            ++pos;
            continue;
        }
        const Step step = StepAt(pos);
        if (step.kind == Step::kTextEnd) break;
        if (step.kind == Step::kCharacter && EndsParagraph(step.unit)) {
            endParagraph(pos);
            paragraphStart = pos + 1;
        }
        if (step.kind == Step::kItem) visit(step, pos, paragraphStart);
        pos += step.length;
    }
    // Closes a last paragraph that has no line end. The position may have been reported already
    // and is -1 for an empty text, so callbacks must cope with both.
    endParagraph(LastPosition());
}

// A block in a paragraph from 20 to 35 gives breaks 19 and 35. A second block there adds 19 again,
// and a marker ahead of a block puts a higher position first, so the list may hold repeats and be
// unsorted.
std::vector<int32_t> CSummaryTextScanner::CollectItemBreaks(int32_t to) {
    std::vector<int32_t> breaks;
    // The end of a paragraph is a break once one of its attribute blocks was met; the walk finds
    // it in the same pass.
    bool blockMet = false;
    VisitItems(
        [&](const Step& step, int32_t pos, int32_t paragraphStart) {
            if (step.type == item_type::kAttrBlock) {
                blockMet = true;
                if (paragraphStart - 1 >= 0 && paragraphStart - 1 < to) breaks.push_back(paragraphStart - 1);
            }
            if (step.type == item_type::kCode48) breaks.push_back(pos);
        },
        [&](int32_t end) {
            if (blockMet && end >= 0 && end < to) breaks.push_back(end);
            blockMet = false;
        });
    return breaks;
}

// The end is unknown when a block is met, so it is stored as -1 and filled in at the next
// paragraph end. Blocks of one paragraph get an entry each, with the same bounds.
std::vector<CSummaryTextScanner::BlockParagraph> CSummaryTextScanner::CollectBlockParagraphs() {
    std::vector<BlockParagraph> paragraphs;
    size_t waiting = 0;  // the blocks from here on wait for the end of their paragraph
    VisitItems(
        [&](const Step& step, int32_t pos, int32_t paragraphStart) {
            if (step.type == item_type::kAttrBlock) paragraphs.push_back({paragraphStart, -1, pos});
        },
        [&](int32_t end) {
            for (; waiting < paragraphs.size(); ++waiting) paragraphs[waiting].end = end;
        });
    return paragraphs;
}

std::vector<CSummaryTextScanner::PageStyleChange> CSummaryTextScanner::CollectPageStyleChanges() {
    constexpr char16_t kPageStyleKind = 16;
    constexpr int32_t kValueUnit = 5;
    std::vector<PageStyleChange> changes;
    VisitItems(
        [&](const Step& step, int32_t pos, int32_t) {
            // Units 5 and 6 must lie inside the item, so it needs at least 7 units.
            if (step.type != item_type::kCode32 || step.length <= kValueUnit + 1 ||
                cursor_.UnitAt(pos + kRangeKindUnit) != kPageStyleKind) {
                return;
            }
            // The low half comes first: units 3 and 1 give 65539.
            const uint32_t value = cursor_.UnitAt(pos + kValueUnit) |
                                   (static_cast<uint32_t>(cursor_.UnitAt(pos + kValueUnit + 1)) << 16);
            changes.push_back({pos, static_cast<int32_t>(value)});
        },
        [](int32_t) {});
    return changes;
}

// Needs text extracted with normalise, as only 10 counts as a line end here, and one position for
// each unit.
std::vector<int32_t> CollectHeadingBreaks(CSummaryTextScanner& scanner, const std::u16string& units,
                                          const std::vector<int32_t>& positions) {
    std::vector<int32_t> breaks;
    const std::u16string_view text(units);
    if (text.empty()) return breaks;
    if (IsHeadingLine(text, 0)) breaks.push_back(scanner.ParagraphEndOf(positions[0]));
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // Only the last line end of a run passes: in A, 10, 10, B it is the one at index 2.
        if (text[i] != kLineEnd || text[i + 1] == kLineEnd || !IsHeadingLine(text, i + 1)) continue;
        breaks.push_back(positions[i]);
        breaks.push_back(scanner.ParagraphEndOf(positions[i + 1]));
    }
    return breaks;
}

// With the map 4, 5, 9 the value 7 gives nothing in kExact, index 1 in kPredecessor and index 2 in
// kSuccessor; 3 has no predecessor and 12 no successor. Both lists ascend, so j never goes back.
void MapSummaryPositions(std::vector<int32_t>& values, const std::vector<int32_t>& map, size_t mapLength,
                         SummaryMapMode mode) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    mapLength = std::min(mapLength, map.size());
    std::vector<int32_t> mapped;
    mapped.reserve(values.size());
    size_t j = 0;
    for (const int32_t value : values) {
        if (mode == SummaryMapMode::kPredecessor) {
            while (j + 1 < mapLength && map[j + 1] <= value) ++j;
            if (j < mapLength && map[j] <= value) mapped.push_back(static_cast<int32_t>(j));
            continue;
        }
        while (j < mapLength && map[j] < value) ++j;
        // The values ascend, so once one lies past the last map entry, the rest do too.
        if (j == mapLength) break;
        if (mode == SummaryMapMode::kSuccessor || map[j] == value) mapped.push_back(static_cast<int32_t>(j));
    }
    // Different values can share an index, as 6 and 7 do in kPredecessor with that map. Indices
    // ascend, so repeats are adjacent, as unique requires.
    mapped.erase(std::unique(mapped.begin(), mapped.end()), mapped.end());
    values = std::move(mapped);
}

}  // namespace vlk
