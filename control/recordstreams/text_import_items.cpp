// Stored items to the document text on load: the dispatcher with the table of stored kinds, the
// checked readers of an item's pieces and the handlers of the kinds without a table of their
// own (links, page indexes and the like have theirs; numerals, dates and times are in
// text_import_clock_items.cpp).

#include <algorithm>
#include <array>

#include "control/records/stored_chars.h"
#include "control/records/stored_item_kinds.h"
#include "control/records/stored_value_items.h"
#include "control/recordstreams/import_conversion_flags.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_frame_creation.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/util/scoped_value.h"

namespace vlk {

namespace {

namespace item_kind = stored_item_kind;

// The field kinds these handlers write.
constexpr uint16_t kTwinResultField = 5;
constexpr uint16_t kKind7Field = 7;
constexpr uint16_t kTabField = 9;
constexpr uint16_t kCharacterField = 49;

// Item flags.
constexpr uint32_t kDroppedWhenNarrow = 0x100 | 0x200;  // with width 0 the item is dropped
constexpr uint32_t kFrameKept = 0x20000;                // the frame item is not converted
// Extended flags.
constexpr uint32_t kNumbered = 0x10000;

constexpr char16_t kKind28Unit = 4;
constexpr char16_t kTabUnit = 5;
// Used twice: it caps the bytes FillText builds, and an item whose stored length is above it gets
// no text from ConvertFillItem.
constexpr uint32_t kFillBufferSize = 256;
// Pad spaces a fixed-width item writes at most: a stored line holds no more half-width columns.
constexpr uint32_t kMaxPadColumns = 256;

// Thrown when a stored length does not fit, so code after a check can rely on it without testing a
// result.
[[noreturn]] void Damaged() { throw plat::CArchiveException(); }

// A stored width of 12 goes into the field as 120.
uint16_t WidthValue(uint16_t width) { return static_cast<uint16_t>(width * 10u); }

// How many bytes of a fixed-width item's result fit into its width, and the columns they take.
struct ColumnFit {
    uint32_t bytes = 0;
    uint32_t columns = 0;
};

// Walks the result until its bytes or its columns run out. Attribute codes cost bytes but no
// columns, and a nested item counts with the width in its header. With width 5 and three
// double-byte characters the third would reach column 6, so the fit is 4 bytes and 4 columns and
// the caller pads one space. Width 0 fits nothing.
ColumnFit FitColumns(std::span<const uint8_t> text, uint32_t width) {
    ColumnFit fit;
    uint32_t ratio = 100;
    bool scaled = false;
    while (fit.bytes < text.size() && fit.columns < width) {
        const std::span<const uint8_t> rest = text.subspan(fit.bytes);
        if (rest[0] == kStoredFontCode || rest[0] == kStoredSizeCode) {
            if (rest.size() < kStoredAttributeCodeBytes) Damaged();
            if (rest[0] == kStoredSizeCode) {
                const uint8_t widthCode = rest[1] & 0xF;
                // With code 2 the ratio is 200, so a double-byte character takes 200 * 2 / 100 = 4
                // columns; with code 1 it takes 1.
                ratio = widthCode == 1 ? 50 : widthCode == 2 ? 200 : 100;
                scaled = true;
            }
            fit.bytes += kStoredAttributeCodeBytes;
            continue;
        }
        if (rest[0] == kStoredItemLead) {
            StoredItemHeader nested;
            // The lower bound on the length also keeps the loop moving: a nested item of length 0
            // would be met again forever.
            if (ParseItemHeader(rest, nested) == 0 || nested.length < kStoredItemHeaderSize || nested.length > rest.size()) {
                Damaged();
            }
            fit.columns += nested.width;
            fit.bytes += nested.length;
            continue;
        }
        const uint32_t size = static_cast<uint32_t>(StoredCharLength(rest[0]));
        if (size > rest.size()) Damaged();
        if (size == 2) {
            if (scaled) {
                fit.columns += ratio * 2 / 100;
            } else {
                // A double-byte character is not split at the edge: it stays out whole and the
                // free column is left to the padding.
                if (fit.columns + 2 > width) break;
                fit.columns += 2;
            }
        } else {
            fit.columns += scaled ? ratio / 100 : 1;
        }
        fit.bytes += size;
        scaled = false;
    }
    return fit;
}

// The characters of the second NUL-terminated string of a fill item's body that fit in width
// bytes, the rest up to width (at most the buffer) filled with the fill byte when there is one.
std::string FillText(std::span<const uint8_t> body, uint32_t width, const uint8_t* fill) {
    // Without a terminator after the first string there is no second one, and the result is made
    // of fill bytes alone.
    const auto firstEnd = std::find(body.begin(), body.end(), 0);
    const std::span<const uint8_t> second =
        firstEnd == body.end() ? std::span<const uint8_t>() : body.subspan(firstEnd - body.begin() + 1);
    const uint32_t limit = std::min(width, kFillBufferSize);
    std::string out;
    for (size_t at = 0; at < second.size() && second[at] != 0;) {
        const size_t size = plat::IsCp932LeadByte(second[at]) ? 2 : 1;
        // The text ends before a double-byte character that would cross the limit, or whose second
        // byte lies beyond the body. With limit 5 and three such characters, 4 bytes are taken and
        // one fill byte follows.
        if (out.size() + size > limit || at + size > second.size()) break;
        out.append(reinterpret_cast<const char*>(second.data() + at), size);
        at += size;
    }
    // A fill byte of 0 means no filling, so the result may then be shorter than the width.
    if (fill != nullptr && out.size() < limit && *fill != 0) out.append(limit - out.size(), static_cast<char>(*fill));
    return out;
}

}  // namespace

uint32_t CTextImportContext::ConvertItem() {
    const ItemAt item = PeekItem();
    if (itemNesting_ >= kMaxItemNesting) Damaged();
    // Nesting and depth are counted apart because ConvertMarkedRun takes its own level of depth
    // back. The limit tests nesting, so marked runs inside each other still count towards it.
    plat::ScopedValue<int32_t> nesting(itemNesting_, itemNesting_ + 1);
    plat::ScopedValue<int32_t> depth(itemDepth_, itemDepth_ + 1);
    // Tested before the dispatch, so it holds for each kind; either of the two flags is enough.
    if ((item.header.flags & kDroppedWhenNarrow) != 0 && item.header.width == 0) {
        SkipWithin(item, item.header.length);
        return item.header.length;
    }
    return ConvertItemOfKind(item);
}

// The reader must still stand at the start of the item here. Link items, page reference targets,
// named ranges and notes get no item passed and peek it again themselves, so reading anything
// before the switch would make them parse the wrong bytes.
uint32_t CTextImportContext::ConvertItemOfKind(const ItemAt& item) {
    switch (item.header.kind) {
        case item_kind::kTwinResult: return ConvertTwinResultItem(item);
        case item_kind::kFixedWidth: return ConvertFixedWidthItem(item);
        case item_kind::kKind7: return ConvertKind7Item(item);
        case item_kind::kMarkedRun: return ConvertMarkedRun(item);
        case item_kind::kTab: return ConvertTabItem(item);
        case item_kind::kNumberingMark:
        case item_kind::kNumberingReference:
        case item_kind::kPageReference:
        case item_kind::kFootnoteMark:
        case item_kind::kFootnoteNumber:
            // A mark or reference of width 0 leaves the switch and is skipped whole, so its link
            // table is not touched.
            if (item.header.width == 0) break;
            return ConvertLinkItem();
        case item_kind::kPageRefTarget: return ConvertPageRefTarget();
        case item_kind::kPageIndexEntry: return ConvertPageIndexItem();
        case item_kind::kCharacter: return ConvertCharacterField(item, false);
        case item_kind::kNumeral: return ConvertNumeralItem(item);
        case item_kind::kDate: return ConvertClockItem(item, false);
        case item_kind::kTime: return ConvertClockItem(item, true);
        case item_kind::kNamedRange: return ConvertNamedRangeItem();
        case item_kind::kDecoratedRun:
        case item_kind::kDecoratedRun2: return ConvertDecoratedRun();
        case item_kind::kNote: return ConvertNoteItem();
        case item_kind::kKind28: return ConvertKind28Item(item);
        case item_kind::kFrameField:
        case item_kind::kObjectFrame:
        case item_kind::kLinkedObjectFrame: return ConvertFrameItem(item);
        case item_kind::kHyperLink: return ConvertHyperLinkItem();
        case item_kind::kDocInfo: return ConvertDocInfoItem();
        case item_kind::kFill: return ConvertFillItem(item);
        default: break;
    }
    // Unknown kinds end here too: their text is dropped, but the reader still lands on the byte
    // after the item.
    SkipWithin(item, item.header.length);
    return item.header.length;
}

// ---- checked readers ------------------------------------------------------------------------

uint32_t CTextImportContext::WindowEnd() const { return std::min(windowEnd_, reader_.Length()); }

// Parses the header without moving the reader. On return the item's length covers at least its
// header and ends inside the current window, which the other readers build on when they measure
// against item.End().
CTextImportContext::ItemAt CTextImportContext::PeekItem() {
    ItemAt item;
    item.start = reader_.Tell();
    const uint32_t end = WindowEnd();
    // The first test has to come first: with start beyond end the unsigned subtraction would wrap
    // to a huge value and pass.
    if (item.start > end || end - item.start < kStoredItemHeaderSize) Damaged();
    if (ParseItemHeader(std::span<const uint8_t>(reader_.PeekByteSpan(kStoredItemHeaderSize), kStoredItemHeaderSize),
                        item.header) == 0) {
        Damaged();
    }
    if (item.header.length < kStoredItemHeaderSize || item.header.length > end - item.start) Damaged();
    return item;
}

// Copies n bytes from the reader's position without moving it. The range must lie inside the item,
// even if the window reaches further; asking for more throws instead of shortening the copy.
std::vector<uint8_t> CTextImportContext::PeekWithin(const ItemAt& item, uint32_t n) {
    const uint32_t at = reader_.Tell();
    if (at < item.start || at > item.End() || n > item.End() - at) Damaged();
    std::vector<uint8_t> bytes(n);
    if (reader_.PeekBytes(bytes) != n) Damaged();
    return bytes;
}

std::vector<uint8_t> CTextImportContext::ReadWithin(const ItemAt& item, uint32_t n) {
    std::vector<uint8_t> bytes = PeekWithin(item, n);
    reader_.Skip(n);
    return bytes;
}

void CTextImportContext::SkipWithin(const ItemAt& item, uint32_t n) {
    const uint32_t at = reader_.Tell();
    if (at < item.start || at > item.End() || n > item.End() - at) Damaged();
    reader_.Skip(n);
}

// Expects the reader at the start of the item, since the extended header is counted from there,
// and leaves it on the body. An item too short for this header throws in ReadWithin.
StoredItemHeaderEx CTextImportContext::ReadExtendedHeader(const ItemAt& item) {
    StoredItemHeaderEx header;
    if (ParseItemHeaderEx(ReadWithin(item, kStoredItemHeaderExSize), header) == 0) Damaged();
    return header;
}

// The sixth value is the body's length, so this belongs directly after ReadExtendedHeader; the
// reader then stands where the handlers expect the result header.
void CTextImportContext::SkipExtendedBody(const ItemAt& item, const StoredItemHeaderEx& header) {
    SkipWithin(item, header.values[5]);
}

// The first value counts the result's header as well as its text. The lower bound lets callers
// subtract kStoredResultHeaderSize without wrapping: a result of just the header gives text length
// 0.
StoredResultHeader CTextImportContext::PeekResultHeader(const ItemAt& item) {
    StoredResultHeader header;
    if (ParseResultHeader(PeekWithin(item, kStoredResultHeaderSize), header) == 0) Damaged();
    const uint32_t length = header.values[0];
    if (length < kStoredResultHeaderSize || length > item.End() - reader_.Tell()) Damaged();
    return header;
}

StoredResultHeader CTextImportContext::ReadResultHeader(const ItemAt& item) {
    const StoredResultHeader header = PeekResultHeader(item);
    reader_.Skip(kStoredResultHeaderSize);
    return header;
}

// Converts exactly n bytes from the reader's position. The window is narrowed for that time, so an
// item peeked inside the text cannot claim bytes behind it, and a run that stops early or late
// throws. The caller must have checked n against the item first.
void CTextImportContext::ConvertResultText(uint32_t n) {
    const uint32_t end = reader_.Tell() + n;
    {
        plat::ScopedValue<uint32_t> window(windowEnd_, end);
        ConvertRun(n);
    }
    if (reader_.Tell() != end) Damaged();
}

// An item without the flag gets no number and does not advance the serial, unless the caller asks
// for one always.
CTextImportContext::NumberedPair CTextImportContext::NumberOfItem(const StoredItemHeaderEx& header, bool always) {
    if (!always && (header.flags2 & kNumbered) == 0) return {};
    // For source kinds 3 and 8 the stored number is ignored and items are counted in reading
    // order: with the serial at 4 the next gets 5. Without a serializer the kind is 0 and the
    // stored number is used.
    const int32_t sourceKind = pass_.serializer != nullptr ? pass_.serializer->Pass().kind : 0;
    const uint16_t number = sourceKind == 3 || sourceKind == 8 ? ++itemSerial_ : header.values[4];
    return {true, number};
}

// ---- the simple kinds -----------------------------------------------------------------------

uint32_t CTextImportContext::ConvertTwinResultItem(const ItemAt& item) {
    // Two results lie one after the other, but the second is written first. The first is therefore
    // only measured and skipped, the second goes into parameter 0, and the reader then goes back
    // to convert the first.
    CTextAttrRecord record;
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    const uint16_t slot = SplitItemFlags(item.header.flags).slot;
    SkipExtendedBody(item, header);
    WriteFieldHeader(kTwinResultField, 0x2000205, 0, {}, item.start, &record, nullptr);

    const uint32_t firstLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    const uint32_t firstText = reader_.Tell();
    SkipWithin(item, firstLength);
    const uint32_t secondLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    WriteParam(0, slot | 1);
    ConvertResultText(secondLength);
    WriteEndMark();
    // Taken before going back, because it is both the final reader position and the basis of the
    // returned length.
    const uint32_t end = reader_.Tell();

    // The first result goes into slot 1, without its size codes.
    reader_.Seek(firstText);
    WriteParam(1, slot | 0x80);
    {
        // Both flag changes last only for the first result; the flags of the surrounding text
        // return with the end of the block.
        plat::ScopedValue<uint32_t> flags(
            conversionFlags_, (conversionFlags_ & ~import_flag::kRunWaitsForText) | import_flag::kIgnoreSizeCodes);
        ConvertResultText(firstLength);
    }
    WriteEndMark();
    reader_.Seek(end);
    return end - item.start;
}

// Writes no field: the result goes straight into the text, cut or padded to the item's width. Six
// columns of text in a width of 10 are followed by four spaces.
uint32_t CTextImportContext::ConvertFixedWidthItem(const ItemAt& item) {
    WriteHeldSpaces();
    ReadExtendedHeader(item);
    const uint32_t length = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    const uint32_t width = item.header.width;
    plat::ScopedValue<uint32_t> flags(conversionFlags_, conversionFlags_ | import_flag::kInKind6Item);
    const ColumnFit fit = FitColumns(PeekWithin(item, length), width);
    ConvertResultText(fit.bytes);
    // The part that did not fit is passed over, so that the reader still ends behind the whole
    // result.
    SkipWithin(item, length - fit.bytes);
    // A nested item or a scaled character can carry the columns past the width, so the difference
    // is taken only when positive; unsigned it would wrap.
    const uint32_t pad = std::min(width > fit.columns ? width - fit.columns : 0, kMaxPadColumns);
    // In a ruled row the padding is only added to the held spaces, not written here.
    if ((conversionFlags_ & import_flag::kRuledRow) != 0) {
        pendingSpaces_ += pad;
    } else {
        for (uint32_t k = 0; k < pad; ++k) writer_.PutUnitDefault(u' ');
    }
    return reader_.Tell() - item.start;
}

uint32_t CTextImportContext::ConvertKind7Item(const ItemAt& item) {
    CTextAttrRecord record;
    MakeItemAttributes(record);
    SkipWithin(item, kStoredItemHeaderSize);
    WriteFieldHeader(kKind7Field, 0x20D, WidthValue(item.header.width), {}, item.start, &record, nullptr);
    WriteParam(0, 3);
    // The argument is evaluated first, which moves the reader onto the text before
    // ConvertResultText works out its end from that position.
    ConvertResultText(ReadResultHeader(item).values[0] - kStoredResultHeaderSize);
    WriteEndMark();
    return reader_.Tell() - item.start;
}

uint32_t CTextImportContext::ConvertMarkedRun(const ItemAt& item) {
    WriteHeldSpaces();
    // Only the plain header is passed over: in this kind the result header follows it directly,
    // with no extended header or body.
    SkipWithin(item, kStoredItemHeaderSize);
    const uint32_t length = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    // The run's characters count at the depth around the item.
    plat::ScopedValue<int32_t> depth(itemDepth_, itemDepth_ - 1);
    plat::ScopedValue<uint32_t> flags(conversionFlags_, conversionFlags_ | import_flag::kInKind8Run);
    // Names the last byte of the run, not the one after it: text at 200 with length 10 gives 209.
    plat::ScopedValue<uint32_t> runEnd(runEnd_, reader_.Tell() + length - 1);
    ConvertResultText(length);
    return reader_.Tell() - item.start;
}

uint32_t CTextImportContext::ConvertTabItem(const ItemAt& item) {
    CTextAttrRecord record;
    MakeItemAttributes(record, false);
    static constexpr std::array<char16_t, 5> kData{0, 2, 0, 0, 0};
    WriteFieldHeader(kTabField, 0x90000F, WidthValue(item.header.width), kData, item.start, &record, nullptr);
    WriteParam(0, 1);
    writer_.PutUnit(kTabUnit, record);
    WriteEndMark();
    // Nothing has been read so far, so the full length is skipped; a result stored in the item is
    // not converted.
    SkipWithin(item, item.header.length);
    return item.header.length;
}

// Serves character items and frame fields. A frame field always gets a number, must have a result
// and ends at the item's end. A character item is numbered only by its flag, may lack a result,
// and ends where reading stopped.
uint32_t CTextImportContext::ConvertCharacterField(const ItemAt& item, bool frameItem) {
    CTextAttrRecord record;
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    SkipExtendedBody(item, header);
    const NumberedPair pair = NumberOfItem(header, frameItem);
    const std::array<char16_t, 2> data{static_cast<char16_t>(pair.numbered ? 1 : 0), pair.number};
    WriteFieldHeader(kCharacterField, 0x80060F, WidthValue(item.header.width), data, item.start, &record, nullptr);
    WriteParam(0, frameItem ? 1 : FirstSlotValue(item.header.flags));
    if (frameItem) {
        ConvertResultText(ReadResultHeader(item).values[0] - kStoredResultHeaderSize);
    } else if (reader_.Tell() < item.End() && reader_.PeekByte() == kStoredItemLead) {
        // Peeked only, because bit 0x80 decides whether the text is converted. When it is clear
        // the reader stays before this header, and the returned length ends there as well.
        const StoredResultHeader result = PeekResultHeader(item);
        if ((result.byte2 & 0x80) != 0) {
            reader_.Skip(kStoredResultHeaderSize);
            ConvertResultText(result.values[0] - kStoredResultHeaderSize);
        }
    }
    WriteEndMark();
    WriteParam(1, 0);
    WriteEndMark();
    if (!frameItem) return reader_.Tell() - item.start;
    reader_.Seek(item.End());
    return item.header.length;
}

uint32_t CTextImportContext::ConvertFrameItem(const ItemAt& item) {
    if ((item.header.flags & kFrameKept) != 0) {
        SkipWithin(item, item.header.length);
        return item.header.length;
    }
    // Must come before the extended header is read, as ConvertCharacterField reads it from the
    // item's start.
    if (item.header.kind == item_kind::kFrameField) return ConvertCharacterField(item, true);
    // Kinds 32 and 33 stand for embedded objects (stored frame kinds 1 and 2) sized by their
    // shown size: the frame is made from its entry of the object tables and anchored here.
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    StoredFrameItem request;
    request.storedKind =
        item.header.kind == item_kind::kObjectFrame ? stored_frame_kind::kObjectFrame : stored_frame_kind::kLinkedObjectFrame;
    request.index = header.values[4];
    request.placement = kPlacementByShownSize;
    FrameLineWidths widths;
    // Without a paragraph source the request keeps its default direction and the widths their
    // initial values.
    if (paragraphs_ != nullptr) {
        const ImportParagraphEntry& paragraph = paragraphs_->ImportEntry();
        request.vertical = (paragraph.flags & paragraph_entry_flag::kVertical) != 0 ? 1 : 0;
        widths = paragraph.widths;
    }
    request.alongExtent = item.header.width;
    // No callback counts as a failed creation. A negative frame gets no anchor, and the item is
    // still passed over.
    const int32_t frame = pass_.createStoredFrame ? pass_.createStoredFrame(request, widths) : -1;
    if (frame >= 0) WriteFrameAnchor(frame, 1);
    reader_.Seek(item.End());
    return item.header.length;
}

uint32_t CTextImportContext::ConvertKind28Item(const ItemAt& item) {
    WriteHeldSpaces();
    // Both positions are taken after the held spaces are out and before the unit is written, since
    // each later step moves one of them.
    CollectAnchors(reader_.Tell() + 1, writer_.Tell());
    writer_.PutUnitDefault(kKind28Unit);
    SkipWithin(item, item.header.length);
    return item.header.length;
}

// The text comes from the body, while the result supplies the width in its second value and the
// fill byte as its first text byte. With width 8, a second string "AB" and the fill byte "*", the
// text is "AB******".
uint32_t CTextImportContext::ConvertFillItem(const ItemAt& item) {
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    // The extended header has been read already, so only the remainder is skipped.
    if (item.header.length > kFillBufferSize) {
        SkipWithin(item, item.header.length - kStoredItemHeaderExSize);
        return item.header.length;
    }
    const std::vector<uint8_t> body = ReadWithin(item, header.values[5]);
    const StoredResultHeader result = ReadResultHeader(item);
    const uint32_t length = result.values[0] - kStoredResultHeaderSize;
    // An empty result has no fill byte; the null pointer then tells FillText not to fill. Peeking
    // leaves the whole text for the skip at the end.
    const std::vector<uint8_t> text = PeekWithin(item, std::min<uint32_t>(length, 1));
    const std::string bytes = FillText(body, result.values[1], text.empty() ? nullptr : text.data());
    const auto units = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace);
    if (units) WriteTextUnits(*units);
    SkipWithin(item, length);
    return reader_.Tell() - item.start;
}

}  // namespace vlk
