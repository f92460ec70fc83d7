// Runs of characters marked as one kind-8 item: opened and closed while the characters are
// exported, then given their item and result headers in front.
#include <algorithm>
#include <array>
#include <limits>

#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_measure.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {

namespace {

// Follows the mark bits of each character's record and wraps a marked stretch of stored text in an
// item header and a result header. FollowMarkedRun opens a run by remembering its start, and the
// headers go in front only at the close, when length and width are known. In between, the open
// flag, nesting flag, runStart_ and depthOffset_ change together and must be undone together.
// MarkedRunEndsIn looks ahead in the source to close a run early.
constexpr uint32_t kMarkedRunShift = 22;
constexpr uint32_t kMarkedRunOn = 2;
constexpr uint32_t kMarkedRunLast = 3;
constexpr int32_t kMarkedRunError = -176;
constexpr uint16_t kMarkedRunKind = 8;
constexpr uint8_t kMarkedRunFlagByte = 4;
constexpr uint32_t kMarkedRunFlags = 0x900;

// Flags of 0x800000 give 2 (on) and 0xC00000 give 3 (last).
uint32_t MarkedRunBitsOf(const CTextAttrRecord& record) { return (record.Flags >> kMarkedRunShift) & 3; }

}  // namespace

void CTextExportContext::FollowMarkedRun(const CTextAttrRecord& record, uint32_t written, uint32_t spanStart) {
    if ((nestingFlags_ & kNestNoRuns) != 0) {
        return;
    }
    const uint32_t mark = MarkedRunBitsOf(record);
    const bool open = (conversionFlags_ & kMarkedRunOpen) != 0;
    const uint32_t enclosing = nestingFlags_ & ~(kNestRunAllowed | kNestMarkedRun);
    if (mark == kMarkedRunOn || mark == kMarkedRunLast) {
        if (!open) {
            // A run may not open inside another nested construct, except while a result is being
            // converted.
            if (convertingResult_ == 0 && enclosing != 0) {
                Raise(kMarkedRunError);
            }
            conversionFlags_ |= kMarkedRunOpen;
            depthOffset_ += kMarkedRunDepth;
            nestingFlags_ |= kNestMarkedRun;
            runStart_ = written;
        }
        // The last marked character belongs to the run, so the length reaches to the writer's
        // position; an unmarked one does not, so the close further down stops at written.
        if (mark == kMarkedRunLast) {
            CloseMarkedRun(static_cast<uint32_t>(writer_.Tell() - runStart_));
        }
        return;
    }
    if (open) {
        if (runStart_ < spanStart && enclosing != 0) {
            Raise(kMarkedRunError);
        }
        CloseMarkedRun(static_cast<uint32_t>(written - runStart_));
    }
}

void CTextExportContext::CloseMarkedRun(uint32_t length) {
    if ((conversionFlags_ & kMarkedRunOpen) == 0 || runStart_ < 0) {
        return;
    }
    // The run stays open with its state untouched, for a later call to close.
    if (runEndsLater_ != 0) {
        return;
    }
    // The run's own flag is cleared first, so any flag still set besides kNestRunAllowed means the
    // run would close inside something else.
    nestingFlags_ &= ~kNestMarkedRun;
    if ((nestingFlags_ & ~kNestRunAllowed) != 0) {
        Raise(kMarkedRunError);
    }
    // Both headers count in the item's 16-bit length.
    if (length > std::numeric_limits<uint16_t>::max() - 2 * kStoredItemHeaderSize) {
        Raise(kMarkedRunError);
    }
    const uint32_t start = static_cast<uint32_t>(runStart_);
    // Measured before the headers go in, so they do not count towards the width.
    const int32_t width = MeasureStoredText(writer_, start, length, nullptr, nullptr);
    const uint16_t columns = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));

    StoredResultHeader result;
    result.values = {static_cast<uint16_t>(length + kStoredResultHeaderSize), columns, 0, 1024, 1024};
    std::array<uint8_t, kStoredResultHeaderSize> resultBytes{};
    FormatResultHeader(result, resultBytes);

    StoredItemHeader item;
    item.itemByte = kMarkedRunFlagByte;
    item.length = static_cast<uint16_t>(length + 2 * kStoredItemHeaderSize);
    item.width = columns;
    item.kind = kMarkedRunKind;
    item.flags = kMarkedRunFlags;
    std::array<uint8_t, kStoredItemHeaderSize> itemBytes{};
    FormatItemHeader(item, itemBytes);

    const std::array<uint32_t, kStoredItemHeaderSize> zeroWords{};
    // Both go in at the same position, so the one inserted second, the item header, ends up in
    // front.
    writer_.InsertAt(start, resultBytes, zeroWords);
    writer_.InsertAt(start, itemBytes, zeroWords);
    conversionFlags_ &= ~kMarkedRunOpen;
    runStart_ = -1;
    // NoteLayoutBoxStarts adds depthOffset_ to the writer's position, so the amount added at the
    // opening must go once the headers are in the text.
    depthOffset_ -= kMarkedRunDepth;
}

// Looks through the next n units for the first ordinary character, passing over items whole. If
// its mark is not kMarkedRunOn, the run is closed at the writer's position and the answer is 1; if
// none is found, it is 0.
int32_t CTextExportContext::MarkedRunEndsIn(int32_t n) {
    if ((conversionFlags_ & kMarkedRunOpen) == 0) {
        return 0;
    }
    const int32_t from = reader_.Tell();
    int32_t seen = 0;
    int32_t answer = 0;
    while (seen < n) {
        const char16_t unit = *reader_.PeekUnit();
        int32_t skip = 0;
        if (unit == 0x1C) {
            skip = fieldAccess_.GetItemLength(reader_.Tell());
            // A length below 1 would keep the loop in place forever.
            if (skip < 1) {
                break;
            }
        } else if (unit == 0x1E) {
            skip = 5;
        } else {
            if (MarkedRunBitsOf(*reader_.PeekRecord()) != kMarkedRunOn) {
                answer = 1;
            }
            break;
        }
        reader_.Skip(skip);
        seen += skip;
    }
    // The look ahead must leave the reader where the export stands.
    reader_.Seek(from);
    if (answer != 0) {
        CloseMarkedRun(static_cast<uint32_t>(writer_.Tell() - runStart_));
    }
    return answer;
}

}  // namespace vlk
