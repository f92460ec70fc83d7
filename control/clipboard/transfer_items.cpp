/*
 * Walks spans of a text store, splits them into plain runs and structured items, and sends what
 * may travel to the end of a target store, to a plain text, or to both. CopySpan sets the source
 * and the position at_, which CopyRun and CopyUnits move on. CopyItem picks a handler by item
 * type, and fields come back to it through the texts of their parameters. Writing and collecting
 * are switched off for a while inside texts that must not go out. Notes, plain text and pair
 * states carry over from one span to the next. Refused structure throws CpErrorCode.
 */
#include "control/clipboard/transfer_items.h"

#include <algorithm>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/keisen/rows/keisen_grid_text.h"
#include "control/records/line_grid_item.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_block_ids.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/record_array.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace code = transfer_code;

constexpr char16_t kBreakMark = 14;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;

using namespace transfer_item;

// Attribute block: its head, then {key, value length, values}, ended by kBlockEnd.
constexpr int32_t kBlockHeadUnits = 4;
constexpr char16_t kBlockEnd = 0xFFFF;

// Units that the plain-run copy leaves to the item copier.
bool StopsRun(char16_t unit) { return unit == kBreakMark || IsItemFrameUnit(unit); }

// Field kinds whose parameter texts never go into the plain text.
bool KeepsParamsOutOfPlainText(uint16_t kind) { return kind == 9 || kind == 21 || kind == 25; }

}  // namespace

CTransferCopier::CTransferCopier(CTextStore* target, CFontTable* fonts, Options options)
    : target_(target), fonts_(fonts), options_(options) {
    // Without a target nothing may be written. InsertIntoTarget relies on this, as it uses target_
    // without a null test.
    if (target_ == nullptr) options_.writing = false;
}

// Copies the units from start up to, but not including, end. Only the main span decides
// endsWithParaEnd; an empty one leaves that note as it was.
void CTransferCopier::CopySpan(CTextStore& source, int32_t start, int32_t end, bool mainSpan) {
    source_ = &source;
    at_ = start;
    end_ = end;
    mainSpan_ = mainSpan;
    markFieldSeen_ = false;
    bool endedWithItem = false;
    while (at_ < end_) {
        const char16_t unit = UnitAt(at_);
        endedWithItem = unit == item_unit::kItemStart;
        if (unit == kBreakMark || unit == item_unit::kItemStart) {
            CopyItem(unit);
        } else if (unit == item_unit::kEndMarkStart && options_.summary) {
            SkipEndMark();  // the end of a parameter text the span began in
        } else if (IsItemFrameUnit(unit)) {
            throw CpErrorCode(code::kBadStructure);  // a loose unit of an item
        } else {
            // The tests above have ruled out every unit that StopsRun stops at, so CopyRun takes
            // at least one unit and the loop moves on.
            CopyRun();
        }
    }
    if (!mainSpan || end <= start) return;
    const char16_t last = UnitAt(end - 1);
    // After a closing item the last unit says nothing about the paragraph. For a span from 20 to
    // 50 the line feed is then looked for at position 44, and it counts only if an insertion or
    // deletion mark was met in this span.
    notes_.endsWithParaEnd = endedWithItem ? markFieldSeen_ && end - 6 >= start && UnitAt(end - 6) == kLineFeed
                                           : IsBreakCode(last);
}

// Makes the target end with a line feed unless it already does. A target with no text before its
// last unit gets one as well.
void CTransferCopier::EndTargetLine() {
    if (!options_.writing) return;
    char16_t last = 0;
    const int32_t count = target_->GetCount() - 1;
    if (count > 0 && target_->GetChars(count - 1, 1, &last) == 1 && last == kLineFeed) return;
    AppendToTarget(u"\n");
}

// Unlike EndTargetLine, this leaves an empty text empty, so the plain text does not open with a
// blank line.
void CTransferCopier::EndPlainTextLine() {
    if (options_.collecting && !plain_.empty() && plain_.back() != kLineFeed) plain_.push_back(kLineFeed);
}

// Gives a row that added nothing its own line. With "ab\n" collected and rowStart 3, an empty row
// makes it "ab\n\n"; a row that added "cd\n" is left alone.
void CTransferCopier::EndPlainTextRow(size_t rowStart) {
    if (options_.collecting && (plain_.size() <= rowStart || plain_.back() != kLineFeed)) plain_.push_back(kLineFeed);
}

void CTransferCopier::AppendToTarget(std::u16string_view units) {
    if (!options_.writing || units.empty()) return;
    std::vector<CTextAttrRecord> records(units.size(), CTextAttrRecord::Blank());
    const auto n = static_cast<int32_t>(units.size());
    // Inserting at GetCount() - 1 keeps the store's final unit, its end mark, behind the new text:
    // with a count of 10, the units go in at position 9.
    if (target_->InsertCharsWithAttrs(target_->GetCount() - 1, n, units.data(), records.data()) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
}

char16_t CTransferCopier::UnitAt(int32_t pos) {
    char16_t unit = 0;
    if (source_->GetChars(pos, 1, &unit) != 1) throw CpErrorCode(code::kNoMemory);
    return unit;
}

std::vector<char16_t> CTransferCopier::ReadUnits(int32_t pos, int32_t n) {
    // Comparing with end_ - n avoids overflow in pos + n. For end_ 100 and n 4 the last accepted
    // position is 96, so an item cannot be read past the span.
    if (n < 0 || pos > end_ - n) throw CpErrorCode(code::kBadStructure);
    std::vector<char16_t> units(static_cast<size_t>(n));
    if (source_->GetChars(pos, n, units.data()) != n) throw CpErrorCode(code::kNoMemory);
    return units;
}

// Reads the total length that an item states in its third and fourth units. It must reach the
// minimum for its type and fit in the rest of the span, so callers may index the fixed units and
// step over the whole item.
int32_t CTransferCopier::ItemLength(uint16_t type) {
    const std::vector<char16_t> head = ReadUnits(at_, 4);
    // Held in 64 bits until it has been checked, so an oversized length is refused before it is
    // narrowed.
    const auto length = static_cast<int64_t>(plat::JoinHalves(head[2], head[3]));
    if (length < MinItemLength(type) || length > end_ - at_) throw CpErrorCode(code::kBadStructure);
    return static_cast<int32_t>(length);
}

// Takes one chunk at most and stops early at a break mark or item unit. Units read beyond that
// point are dropped and read again by the next step, since at_ advances by count alone.
void CTransferCopier::CopyRun() {
    char16_t units[kChunkUnits];
    CTextAttrRecord records[kChunkUnits];
    const int32_t wanted = std::min(kChunkUnits, end_ - at_);
    if (source_->GetCharsAndAttrs(at_, wanted, units, records) != wanted) throw CpErrorCode(code::kNoMemory);
    int32_t count = 0;
    while (count < wanted && !StopsRun(units[count])) {
        if (trackLineEnds_ && (units[count] == kLineFeed || units[count] == kCarriageReturn)) {
            // Changed in the buffer itself, so the target and the plain text both receive a line
            // feed in place of a carriage return.
            units[count] = kLineFeed;
            notes_.containsLineEnd = true;
        }
        ++count;
    }
    if (options_.writing) InsertIntoTarget(units, records, count);
    if (options_.collecting) AppendPlainText(units, count);
    at_ += count;
}

void CTransferCopier::CopyItem(char16_t unit) {
    if (unit == kBreakMark) {
        if (options_.collecting) AppendPlainText(&unit, 1);
        // CopyUnits never adds to the plain text, which is why the break mark is appended
        // separately above.
        CopyUnits(1, true);
        return;
    }
    const std::vector<char16_t> head = ReadUnits(at_, 2);
    switch (head[1]) {
        case item_type::kField: CopyField(); return;
        case item_type::kParam:
            // The parameters after the one whose text a sentence began in.
            if (!options_.summary) throw CpErrorCode(code::kLoneParameter);
            // No field is at hand here, so the parameter items are dropped, while texts flagged as
            // shown still go through.
            CopyParameters(field_kind::kNone, false);
            return;
        case item_type::kAttrBlock: CopyAttrBlock(); return;
        case item_type::kCode32: CopySection(); return;
        case item_type::kCode48: CopyUnits(ItemLength(item_type::kCode48), !options_.summary); return;
        default: throw CpErrorCode(code::kNoMemory);
    }
}

void CTransferCopier::CopyField() {
    const int32_t length = ItemLength(item_type::kField);
    const std::vector<char16_t> head = ReadUnits(at_, std::min(length, kFieldHeaderUnits));
    // In a summary every field but a frame anchor counts as having no kind. The field itself is
    // dropped below, and its shown parameter texts remain.
    const uint16_t kind = options_.summary && head[kFieldKindUnit] != field_kind::kFrameAnchor
                              ? field_kind::kNone
                              : head[kFieldKindUnit];
    if (kind == field_kind::kFrameAnchor) {
        // A frame anchor goes or stays with its parameters. Only an anchor naming its frame in
        // its data travels, and only when its frame travels with it.
        constexpr uint32_t kIndexBits = 0x7FFFFFFF;
        // Both halves of the index must lie inside the item. The top bit is masked off, so a
        // joined value of 0x80000005 names frame 5.
        const bool named = length > kFieldDataUnit + 1;
        const uint32_t frame =
            named ? plat::JoinHalves(head[kFieldDataUnit], head[kFieldDataUnit + 1]) & kIndexBits : 0;
        // The callback is asked only in the main span; in other spans, or with no callback set,
        // the frame counts as travelling.
        const bool travels = !mainSpan_ || !options_.frameTravels || options_.frameTravels(frame);
        const bool copy = options_.copyFrameAnchors && named && travels;
        if (copy && options_.writing) notes_.frameIndexes.push_back(frame);
        CopyUnits(length, copy);
        CopyParameters(kind, copy);
        return;
    }
    // Frame anchors have returned above, so correction mode refuses only the other fields.
    if (options_.correctionMode) throw CpErrorCode(code::kCorrectionItem);
    if (mainSpan_ && (kind == field_kind::kInsertionMark || kind == field_kind::kDeletionMark)) markFieldSeen_ = true;
    if (options_.writing && kind == field_kind::kFootnoteReference && length > kFieldDataUnit) {
        const uint16_t id = head[kFieldDataUnit];
        // Several references to one footnote leave a single id, in the order of first appearance.
        if (std::find(notes_.footnoteIds.begin(), notes_.footnoteIds.end(), id) == notes_.footnoteIds.end()) {
            notes_.footnoteIds.push_back(id);
        }
    }
    // A footnote anchor leaves with its footnote, never by itself; a field without kind is
    // dropped. Their parameters go too.
    const bool copy = !((kind == field_kind::kFootnoteAnchor && options_.deleting) || kind == field_kind::kNone);
    CopyUnits(length, copy);
    // Fields nest through CopyParameters, CopyParameterText and CopyItem, so this limit bounds the
    // recursion on damaged or very deep data.
    if (++nesting_ > kMaxFieldNesting) throw CpErrorCode(code::kBadStructure);
    CopyParameters(kind, copy);
    --nesting_;
}

// Handles the parameters that directly follow a field: each is a fixed-length item, a text and an
// end mark. The copy flag governs the item and the mark, while the text also goes out when it is
// shown.
void CTransferCopier::CopyParameters(uint16_t kind, bool copy) {
    const bool collecting = options_.collecting;
    while (at_ + 1 < end_ && UnitAt(at_) == item_unit::kItemStart && UnitAt(at_ + 1) == item_type::kParam) {
        const std::vector<char16_t> head = ReadUnits(at_, kParamItemLength);
        if (head[2] != kParamItemLength || head[3] != 0 || head[6] != item_unit::kParamItemEnd) {
            throw CpErrorCode(code::kBadStructure);
        }
        // The text of a shown parameter stays also when its field goes (as plain text).
        const bool shown = (head[kParamFlagsUnit] & 1) != 0;
        // Starts from the caller's setting, so a field nested in a hidden text cannot turn
        // collecting on again. It is put back after each parameter, as the next one may be shown.
        options_.collecting = collecting && shown && !KeepsParamsOutOfPlainText(kind);
        CopyUnits(kParamItemLength, copy);
        CopyParameterText(copy || shown);
        if (at_ >= end_) {  // a summary's sentence that ends inside the text
            options_.collecting = collecting;
            return;
        }
        CheckEndMark();
        CopyUnits(kEndMarkLength, copy);
        options_.collecting = collecting;
    }
}

// Callers have already seen the start unit at at_, so only the stated length and the closing unit
// are tested. A mark cut off by the span's end fails in ReadUnits.
void CTransferCopier::CheckEndMark() {
    const std::vector<char16_t> mark = ReadUnits(at_, kEndMarkLength);
    if (mark[1] != kEndMarkLength || mark[4] != item_unit::kItemEnd) throw CpErrorCode(code::kBadStructure);
}

void CTransferCopier::SkipEndMark() {
    CheckEndMark();
    CopyUnits(kEndMarkLength, false);
}

void CTransferCopier::CopyParameterText(bool copy) {
    // A text that is not copied is walked all the same, nested items included, writing nothing.
    const bool writing = options_.writing;
    // Writing is only ever switched off here, so a text inside a dropped one stays dropped. Nested
    // items are still checked and can still throw.
    if (!copy) options_.writing = false;
    for (;;) {
        if (at_ >= end_) {
            if (options_.summary) break;
            throw CpErrorCode(code::kBadStructure);  // the span ends inside the parameter
        }
        const char16_t unit = UnitAt(at_);
        if (unit == item_unit::kEndMarkStart) break;
        if (unit == item_unit::kItemStart || unit == kBreakMark) {
            CopyItem(unit);
        } else if (IsItemFrameUnit(unit)) {
            throw CpErrorCode(code::kBadStructure);
        } else {
            CopyRun();
        }
    }
    options_.writing = writing;
}

void CTransferCopier::CopyAttrBlock() {
    const int32_t length = ItemLength(item_type::kAttrBlock);
    if (fonts_ != nullptr && options_.writing) {
        const std::vector<char16_t> block = ReadUnits(at_, length);
        // Entries have to end before the trailer. In a block of 20 units the limit is 16; an entry
        // at 4 with four values fills units 4 to 9, and the next one starts at 10.
        const int32_t valuesEnd = length - 4;  // before the trailer
        for (int32_t p = kBlockHeadUnits; p + 2 <= valuesEnd && block[p] != kBlockEnd;) {
            const int32_t valueLength = block[p + 1];
            if (p + 2 + valueLength > valuesEnd) break;  // a damaged entry: nothing more is marked
            if (block[p] == kBlockFontsKey && valueLength >= 4) {
                for (int32_t i = 0; i < 4; ++i) fonts_->MarkFontUsed(static_cast<int16_t>(block[p + 2 + i]));
            }
            p += 2 + valueLength;
        }
    }
    // Has to come before CopyUnits, which moves at_ past the block. The grid adds to the plain
    // text only; the block itself is copied whole.
    if (options_.collecting) AppendGridText(at_);
    CopyUnits(length, true);
}

// Turns the block's line grid into one line of plain text. A grid that cannot be read or written
// as a row is passed over silently, but a count larger than its runs can supply throws.
void CTransferCopier::AppendGridText(int32_t blockPos) {
    CAttrBlock block(source_);
    int32_t length = 0;
    // A block without a grid, or with one that is not whole entries, adds nothing.
    if (block.Attach(blockPos) == 0 || block.GetValueLength(kLineGridItemKey, length) == 0 || length <= 0 ||
        length % kLineGridEntryUnits != 0) {
        return;
    }
    // The grid's count is only its first unit: runs that decode to fewer values are damaged
    // data, found before the buffer is sized from the count.
    if (length > LineGridRunsLength(*source_, block)) throw CpErrorCode(code::kBadStructure);
    std::vector<char16_t> grid(static_cast<size_t>(length));
    int32_t read = 0;
    if (block.GetValue(kLineGridItemKey, grid.data(), length, read) == 0 || read != length) return;
    plat::RecordArray row(sizeof(char16_t));
    CKeisenGridText writer;
    if (writer.Bind(row, grid) == 0 || writer.WriteRow(0, 0, -1) == 0) return;
    std::u16string units(row.Count(), u'\0');
    if (row.Read(0, units.data(), row.Count()) != row.Count()) return;
    // The columns past the last line hold nothing to show.
    units.erase(units.find_last_not_of(CKeisenGridText::UnitOfCode(0)) + 1);
    // A row of nothing but blanks ends up empty, because npos + 1 wraps to 0 and the erase takes
    // everything.
    if (units.empty()) return;
    EndPlainTextLine();
    plain_ += units;
    plain_.push_back(kLineFeed);
}

// Sections are refused in correction mode and skipped in a summary before their sub-kind is looked
// at, so the refusals below do not apply to summaries.
void CTransferCopier::CopySection() {
    if (options_.correctionMode) throw CpErrorCode(code::kBadStructure);
    const int32_t length = ItemLength(item_type::kCode32);
    if (length < kSectionUnits) throw CpErrorCode(code::kBadStructure);
    if (options_.summary) {
        CopyUnits(length, false);  // sentences carry no structure of their own
        return;
    }
    const uint16_t subKind = ReadUnits(at_, kSectionUnits)[kSectionSubKindUnit];
    switch (subKind) {
        case 32:
        case 33: throw CpErrorCode(code::kNotTransferable);
        case 48:
        case 64: {
            // Each slot goes from 0 to 1 at the opening half and to 2 at the closing half. The
            // order 48, 49 passes; a lone 49 or a second 48 throws. CopySpan does not reset the
            // slots, so the two halves may come from different spans, but each pair can occur only
            // once per copier.
            int32_t& pair = pairs_[subKind == 48 ? 0 : 1];
            if (pair != 0) throw CpErrorCode(code::kNotTransferable);
            pair = 1;
            break;
        }
        case 49:
        case 65: {
            int32_t& pair = pairs_[subKind == 49 ? 0 : 1];
            if (pair != 1) throw CpErrorCode(code::kNotTransferable);
            pair = 2;
            break;
        }
        default: break;
    }
    CopyUnits(length, true);
}

// Steps over n units and, if both copy and writing are on, inserts them with their attributes in
// chunks. The bound is checked in either case, so skipping cannot run past the span.
void CTransferCopier::CopyUnits(int32_t n, bool copy) {
    if (n > end_ - at_) throw CpErrorCode(code::kBadStructure);
    if (!copy || !options_.writing) {
        at_ += n;
        return;
    }
    char16_t units[kChunkUnits];
    CTextAttrRecord records[kChunkUnits];
    while (n > 0) {
        const int32_t chunk = std::min(n, kChunkUnits);
        if (source_->GetCharsAndAttrs(at_, chunk, units, records) != chunk) throw CpErrorCode(code::kNoMemory);
        InsertIntoTarget(units, records, chunk);
        at_ += chunk;
        n -= chunk;
    }
}

// Callers make sure that writing is on. Fonts are marked as used only for units that reach the
// target, and a record with font 0xFFFF marks none.
void CTransferCopier::InsertIntoTarget(const char16_t* units, CTextAttrRecord* records, int32_t n) {
    if (n <= 0) return;
    if (fonts_ != nullptr) {
        for (int32_t i = 0; i < n; ++i) {
            if (records[i].Font != 0xFFFF) fonts_->MarkFontUsed(static_cast<int16_t>(records[i].Font));
        }
    }
    if (target_->InsertCharsWithAttrs(target_->GetCount() - 1, n, units, records) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
}

void CTransferCopier::AppendPlainText(const char16_t* units, int32_t n) { plain_.append(units, static_cast<size_t>(n)); }

}  // namespace vlk
