#pragma once
// What the paragraph import reads of the stored-paragraph reader's tables: the entry of the
// paragraph being converted and, for a ruled-line row, the characters that its measurement met.
// The import context reads them through this interface so that it does not depend on how the
// reader keeps its tables; the reader's side answers for the paragraph it selected last.

#include <cstdint>
#include <span>

#include "control/recordstreams/stored_frame_slots.h"
#include "control/recordstreams/stored_paragraph_tables.h"

namespace vlk {

// Bits of a paragraph entry's flag word that the import reads.
namespace paragraph_entry_flag {
inline constexpr uint32_t kHasHeader = 1u << 1;       // the stored paragraph starts with a header
inline constexpr uint32_t kNarrowRowLines = 1u << 5;  // bottom lines of the row are of kind 1
inline constexpr uint32_t kVertical = 1u << 6;        // the paragraph is in vertical writing
inline constexpr uint32_t kDropLineFeeds = 1u << 7;   // line feeds of the paragraph are dropped
}  // namespace paragraph_entry_flag

struct ImportParagraphEntry {
    uint16_t index = 0;   // the paragraph's number (its entry index)
    uint32_t start = 0;   // stored position of the paragraph's first byte
    uint32_t length = 0;  // stored bytes of the paragraph
    uint32_t flags = 0;   // paragraph_entry_flag bits among others
    // Bases that the left and right indents of a header are counted from.
    uint16_t leftBase = 0;
    uint16_t rightBase = 0;
    // Character columns of the row (the row's width) when the paragraph is a ruled-line row.
    uint16_t rowColumns = 0;
    // The paragraph is a ruled-line row (its table state is set).
    bool ruledRow = false;
    // The widths of the paragraph's lines that frames anchored in it are sized by.
    FrameLineWidths widths;
};

// One character of a paragraph measurement (stored_paragraph_tables.h): a ruled-line cell or a
// row end has a line code and its column; a text byte has code 0 and column -1.
using MeasuredRowChar = StoredMeasuredChar;

class IImportParagraphs {
public:
    // The entry of the paragraph selected for conversion.
    virtual const ImportParagraphEntry& ImportEntry() = 0;
    // The measured characters of the selected paragraph, in stored order; empty when it cannot be
    // measured.
    virtual std::span<const MeasuredRowChar> MeasuredChars() = 0;

protected:
    ~IImportParagraphs() = default;
};

}  // namespace vlk
