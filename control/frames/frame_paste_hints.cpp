/*
 * Carries a short description of each copied frame through a storage stream, so that a paste can
 * judge and place the frames before they exist. The copying side gathers hints from the marked
 * frames and writes them in one body; the pasting side loads them, checking the count against the
 * stream's size first. Both go through Append, which keeps the list and the frame-index map in
 * step. The rectangles can then be moved as a group, with every edge held in the 32-bit range.
 */
#include "control/frames/frame_paste_hints.h"

#include <algorithm>
#include <limits>
#include <new>

#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr size_t kCountSize = 4;
constexpr int32_t kContextRefusingClassOne = 9;
constexpr int32_t kOnlyContextOfClassTwo = 2;

// ReadHint takes the fields in this same order and with these widths, so the two must change
// together: 4 + 2 + 2 + 4 + 4 + 16 = 32 bytes, which is kRecordSize.
void AppendHint(CChunkBuffer& buffer, const CFramePasteHint& hint) {
    buffer.AppendI32(hint.frameIndex);
    buffer.AppendU16(static_cast<uint16_t>(hint.kind));
    buffer.AppendU16(static_cast<uint16_t>(hint.type));
    buffer.AppendI32(hint.prevLink);
    buffer.AppendI32(hint.nextLink);
    buffer.AppendI32(hint.rect.left);
    buffer.AppendI32(hint.rect.top);
    buffer.AppendI32(hint.rect.right);
    buffer.AppendI32(hint.rect.bottom);
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Classes other than 1 and 2 pass in every context. Class 2 in context 3 gives 0, while class 1
// there gives 1.
int32_t IsFrameTypePasteable(int32_t typeClass, int32_t context) {
    if (typeClass == kPasteTypeClass1 && context == kContextRefusingClassOne) return 0;
    if (typeClass == kPasteTypeClass2 && context != kOnlyContextOfClassTwo) return 0;
    return 1;
}

int32_t CFramePasteHints::BuildAndWrite(plat::IStorage* storage, const CDocFrameTable& table) {
    Clear();
    IFrameLayout* layout = table.GetLayout();
    FrameIterator it;
    while (table.NextMarkedFrame(it) != 0) {
        const CDocFrame& frame = *it.frame;
        CFramePasteHint hint;
        hint.frameIndex = it.index;
        hint.kind = static_cast<int16_t>(frame.GetKind());
        hint.type = frame.GetType();
        hint.prevLink = frame.GetPrevLink();
        hint.nextLink = frame.GetNextLink();
        // A frame that was not laid out still gets a hint, with an empty rectangle; the reset
        // drops whatever a failed query may have left in it.
        if (layout == nullptr || !layout->GetFrameObjectRect(it.index, hint.rect)) hint.rect = {};
        if (!Append(hint)) return 0;
    }
    return Write(storage);
}

int32_t CFramePasteHints::Write(plat::IStorage* storage) const {
    if (storage == nullptr) return 0;
    plat::ComPtr<plat::IStream> stream;
    if (!plat::Succeeded(storage->CreateStream(kPasteHintStreamName,
                                               plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                               stream.Out()))) {
        return 0;
    }
    // Count and records in one body, written at once.
    try {
        CChunkBuffer buffer(kCountSize + hints_.size() * CFramePasteHint::kRecordSize);
        buffer.AppendU32(static_cast<uint32_t>(hints_.size()));
        for (const CFramePasteHint& hint : hints_) AppendHint(buffer, hint);
        // A short write counts as a failure too, hence the comparison with the full length. An
        // empty list still writes its 4-byte count of 0.
        if (buffer.WriteRaw(stream.Get()) != buffer.GetLength()) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CFramePasteHints::ReadHint(plat::IStream* stream, CFramePasteHint& hint) {
    CChunkBuffer buffer;
    if (stream == nullptr || !buffer.ReadRaw(stream, CFramePasteHint::kRecordSize)) return 0;
    hint.frameIndex = buffer.TakeI32();
    hint.kind = static_cast<int16_t>(buffer.TakeU16());
    hint.type = static_cast<int16_t>(buffer.TakeU16());
    hint.prevLink = buffer.TakeI32();
    hint.nextLink = buffer.TakeI32();
    hint.rect.left = buffer.TakeI32();
    hint.rect.top = buffer.TakeI32();
    hint.rect.right = buffer.TakeI32();
    hint.rect.bottom = buffer.TakeI32();
    return 1;
}

int32_t CFramePasteHints::Load(plat::IStorage* storage) {
    Clear();
    plat::ComPtr<plat::IStream> stream;
    if (storage == nullptr ||
        !plat::Succeeded(storage->OpenStream(kPasteHintStreamName, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                             stream.Out()))) {
        return 0;
    }
    plat::StatStg stat;
    CChunkBuffer countBytes;
    if (!plat::Succeeded(stream->Stat(&stat, plat::STATFLAG_NONAME)) || !countBytes.ReadRaw(stream.Get(), kCountSize)) {
        return 0;
    }
    // The count must be backed by the records that follow it.
    const uint32_t count = countBytes.TakeU32();
    // The size test comes first so that the subtraction cannot wrap. A stream of 100 bytes has
    // room for (100 - 4) / 32 = 3 records, so a count of 4 is refused before memory is reserved
    // for it. Bytes after the last counted record are ignored.
    if (stat.size < kCountSize || count > (stat.size - kCountSize) / CFramePasteHint::kRecordSize) return 0;
    try {
        hints_.reserve(count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!byFrame_.Reserve(static_cast<int32_t>(std::min<uint32_t>(count, CIndexMap::kMaxPairs)))) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        CFramePasteHint hint;
        if (ReadHint(stream.Get(), hint) == 0 || !Append(hint)) {
            Clear();
            return 0;
        }
    }
    byFrame_.Sort();
    return 1;
}

bool CFramePasteHints::Append(const CFramePasteHint& hint) {
    try {
        hints_.push_back(hint);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The map stores the hint's position, so the hint goes in first; if the pair cannot be added,
    // the hint is taken out again to keep one pair per hint.
    if (!byFrame_.Add(hint.frameIndex, GetCount() - 1)) {
        hints_.pop_back();
        return false;
    }
    return true;
}

const CFramePasteHint* CFramePasteHints::GetAt(int32_t i) const {
    return i >= 0 && i < GetCount() ? &hints_[static_cast<size_t>(i)] : nullptr;
}

const CFramePasteHint* CFramePasteHints::FindByFrameIndex(int32_t frameIndex) const {
    return GetAt(byFrame_.Lookup(frameIndex));
}

int32_t CFramePasteHints::GetFirstType() const { return hints_.empty() ? 0 : hints_.front().type; }

void CFramePasteHints::MoveTo(plat::gfx::Point point, bool alignRight) {
    if (hints_.empty()) return;
    // The union starts from the first rectangle, since starting from zeros would stretch it to the
    // origin. Rectangles (10, 20, 30, 40) and (50, 5, 70, 25) give (10, 5, 70, 40); moving that to
    // (100, 100) shifts by (90, 95), or by (30, 95) with alignRight.
    FrameRect bounds = hints_.front().rect;
    for (const CFramePasteHint& hint : hints_) {
        bounds.left = std::min(bounds.left, hint.rect.left);
        bounds.top = std::min(bounds.top, hint.rect.top);
        bounds.right = std::max(bounds.right, hint.rect.right);
        bounds.bottom = std::max(bounds.bottom, hint.rect.bottom);
    }
    const int64_t anchorX = alignRight ? bounds.right : bounds.left;
    Shift(int64_t{point.x} - anchorX, int64_t{point.y} - bounds.top);
}

// The coordinates are widened before the sign changes, because the negative of the lowest 32-bit
// value does not fit in 32 bits.
void CFramePasteHints::OffsetBy(plat::gfx::Point point) { Shift(-int64_t{point.x}, -int64_t{point.y}); }

// Each edge is clamped by itself, so a rectangle pushed against the limit becomes narrower or
// flatter instead of wrapping round.
void CFramePasteHints::Shift(int64_t dx, int64_t dy) {
    for (CFramePasteHint& hint : hints_) {
        hint.rect = {Saturate(hint.rect.left + dx), Saturate(hint.rect.top + dy), Saturate(hint.rect.right + dx),
                     Saturate(hint.rect.bottom + dy)};
    }
}

}  // namespace vlk
