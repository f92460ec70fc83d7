// The paragraph, item and measured-character tables of the stored-paragraph reader.
#include <algorithm>
#include <new>

#include "control/recordstreams/stored_paragraph_reader.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Paragraph numbers are 16-bit in the reading: a table never holds more entries.
constexpr int32_t kMaxParagraphs = 0x10000;

[[noreturn]] void FailParagraphTable() { throw plat::CArchiveException(plat::CArchiveException::genericException); }

}  // namespace

CStoredParagraphReader::CStoredParagraphReader(StoredTextPass pass) : pass_(pass) {}

CStoredParagraphReader::~CStoredParagraphReader() = default;

// The source is kept as a plain pointer and must outlive the readings that use it. The pass given
// to the constructor is kept.
void CStoredParagraphReader::Reset(const CStoredTexts* mainTexts) {
    scope_.frameSource = mainTexts;
    paragraphs_.clear();
    items_.clear();
    measured_.clear();
    usedFonts_.Clear();
    current_ = 0;
    measuredIndex_ = -1;
    measuredCount_ = 0;
}

// Selecting also grows the table and never shrinks it: paragraph 7 in a table of 3 adds entries 3
// to 7 with their default values, start -1 among them. Growth can move the entries, so a reference
// from Entry must not be held across this call.
void CStoredParagraphReader::SelectParagraph(int32_t n) {
    if (n < 0 || n >= kMaxParagraphs) {
        FailParagraphTable();
    }
    try {
        if (static_cast<size_t>(n) >= paragraphs_.size()) {
            paragraphs_.resize(static_cast<size_t>(n) + 1);
        }
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
    // Set last, so that a failed growth leaves the former paragraph selected.
    current_ = n;
}

// Unlike SelectParagraph this does not grow the table; a number past its end throws.
StoredParagraphEntry& CStoredParagraphReader::Entry(int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= paragraphs_.size()) {
        FailParagraphTable();
    }
    return paragraphs_[n];
}

// The sum fits 32 bits under the table limit: 65536 entries of at most 65535 bytes give
// 4294901760.
uint32_t CStoredParagraphReader::TotalLength() const {
    uint32_t total = 0;
    for (const StoredParagraphEntry& entry : paragraphs_) {
        total += entry.length;
    }
    return total;
}

// The index counts within the current paragraph: with firstItem 4, item 2 is items_[6]. The result
// is the item's stored position, not its table index, and -1 when there is no such item.
int32_t CStoredParagraphReader::ItemOfParagraph(int32_t i) const {
    if (current_ < 0 || static_cast<size_t>(current_) >= paragraphs_.size()) {
        return -1;
    }
    const StoredParagraphEntry& entry = paragraphs_[current_];
    if (i < 0 || i >= entry.itemCount) {
        return -1;
    }
    const size_t index = static_cast<size_t>(entry.firstItem) + static_cast<size_t>(i);
    return index < items_.size() ? static_cast<int32_t>(items_[index].position) : -1;
}

void CStoredParagraphReader::FillParagraphEntry(int32_t n, const StoredLineRecord& header) {
    // The reading fills the entries in order: the entry is made when it is the next one.
    SelectParagraph(n);
    StoredParagraphEntry& entry = Entry(n);
    // Only an import makes the items here. firstItem is taken before the additions and the count
    // after them: with 4 items in the table and two frames in the header, firstItem is 4 and
    // itemCount 2. An export leaves both fields as they are.
    if (scope_.direction == 0) {
        entry.firstItem = ItemCount();
        for (int32_t frame : header.frames) {
            AddItemEntry(header.position, static_cast<uint32_t>(frame), 0, 0, 0, 0, 0);
        }
        entry.itemCount = ItemCount() - entry.firstItem;
    }
    // A state must be attached through SetReadingAttrs or a scoped value before this point, since
    // the pointer is followed unchecked.
    const StoredAttrState& attrs = *attrs_;
    entry.start = static_cast<int32_t>(header.position);
    entry.length = header.lengthBytes;
    entry.pageStyle = static_cast<uint8_t>(header.pageStyle & 0xFF);
    entry.styleNumber = attrs.styleNumber;
    entry.lineWidth = header.lineWidth;
    entry.columnWidth = header.columnWidth;
    entry.allColumnsWidth = header.allColumnsWidth;
    entry.leftIndentOffset = header.leftIndentOffset;
    entry.rightIndentOffset = header.rightIndentOffset;
    entry.lineHeight = header.lineHeight;
    entry.gapCode = header.gapCode;
    entry.gapValue = header.gapValue;
    // Bit 24 is the reader's own, so the header's value for it is masked out before measureFlag_
    // is merged in.
    entry.flags = (header.flags & ~kEntryMeasured) | measureFlag_;
    entry.attrFlags = attrs.flags;
    entry.tableState = attrs.tableState;
}

void CStoredParagraphReader::AddItemEntry(uint32_t position, uint32_t frame, uint16_t lineCount, uint16_t width,
                                          uint8_t leftGap, uint8_t rightGap, uint8_t placement) {
    try {
        items_.push_back(StoredItemEntry{position, frame, lineCount, width, leftGap, rightGap, placement});
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
}

// On false the output entry keeps its former content.
bool CStoredParagraphReader::GetItemEntry(int32_t i, StoredItemEntry& out) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size()) {
        return false;
    }
    out = items_[i];
    return true;
}

void CStoredParagraphReader::AddMeasuredChar(const StoredMeasuredChar& character) {
    try {
        measured_.push_back(character);
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
}

// The result is the column. Since -1 also stands for a character without a line code, it does not
// mark the end of the table; loop up to the measured count instead.
int32_t CStoredParagraphReader::GetMeasuredChar(int32_t i, uint8_t& code, uint32_t& word) const {
    if (i < 0 || static_cast<size_t>(i) >= measured_.size()) {
        code = 0;
        word = 0;
        return -1;
    }
    code = measured_[i].lineCode;
    word = measured_[i].word;
    return measured_[i].column;
}

void CStoredParagraphReader::RecordUsedFont(uint16_t key) {
    try {
        usedFonts_.Add(key);
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
}

int32_t CStoredParagraphReader::ParagraphLayout(std::array<int16_t, 4>& margins) {
    if (current_ < 0 || static_cast<size_t>(current_) >= paragraphs_.size()) {
        return 0;
    }
    const StoredParagraphEntry& entry = paragraphs_[current_];
    return GetStyleMargins(margins, entry.pageStyle, entry.styleNumber);
}

// The last measured paragraph is remembered, so repeated calls for one index cost nothing until
// FinishReading or Reset forgets it.
int32_t CStoredParagraphReader::MeasureParagraph(int32_t index) {
    if (index == measuredIndex_) {
        return measuredCount_;
    }
    // The remembered result is dropped before measuring, so a failure or an exception cannot leave
    // an index paired with another paragraph's characters. A failed measurement is not remembered
    // and runs again on the next call.
    measured_.clear();
    measuredIndex_ = -1;
    measuredCount_ = 0;
    if (MeasureParagraphAt(index) == 0) {
        return 0;
    }
    measuredIndex_ = index;
    measuredCount_ = MeasuredCharCount();
    return measuredCount_;
}

// The reference is to one shared member, which the next call overwrites. An entry that still has
// start -1 is given as position 0.
const ImportParagraphEntry& CStoredParagraphReader::ImportEntry() {
    const StoredParagraphEntry& entry = Entry(current_);
    currentImport_.index = static_cast<uint16_t>(current_);
    currentImport_.start = static_cast<uint32_t>(std::max(entry.start, 0));
    currentImport_.length = entry.length;
    currentImport_.flags = entry.flags;
    currentImport_.leftBase = static_cast<uint16_t>(entry.leftIndentOffset);
    currentImport_.rightBase = static_cast<uint16_t>(entry.rightIndentOffset);
    // Whole columns across the full width: 1200 over 300 gives 4. A column width of 0 or less
    // gives 0 and avoids the division.
    currentImport_.rowColumns =
        static_cast<uint16_t>(entry.columnWidth > 0 ? std::clamp(entry.allColumnsWidth / entry.columnWidth, 0, 0xFFFF) : 0);
    currentImport_.ruledRow = entry.tableState != 0;
    currentImport_.widths = {entry.columnWidth, 0, entry.allColumnsWidth, DocUnits(entry.lineWidth)};
    return currentImport_;
}

// The span views the reader's own table, so it ends with the next measurement, Reset or
// FinishReading.
std::span<const MeasuredRowChar> CStoredParagraphReader::MeasuredChars() {
    const int32_t count = MeasureParagraph(current_);
    return std::span<const MeasuredRowChar>(measured_).first(static_cast<size_t>(std::clamp<int32_t>(count, 0, MeasuredCharCount())));
}

}  // namespace vlk
