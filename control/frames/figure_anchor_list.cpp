/*
 * Moves figure anchors between two storage streams and memory and turns them into figure positions
 * for an import. Load appends the anchors of the second stream to those of the first and remembers
 * where the first part ends; SetWindow uses that mark to limit the search to one part. A caller
 * then walks the window with a cursor, taking one placement per call, and each anchor taken gets a
 * running import number. Save writes the loaded list and, unless told otherwise, the separate
 * export list, each to its own stream.
 */
#include "control/frames/figure_anchor_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "control/records/record_stream_name.h"
#include "platform/com/hresult.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// A stream is a 32-bit total length, the anchor records and a 16-bit count. ReadFigureAnchorStream
// reads 16 bytes per record, so two anchors make 4 + 32 + 2 = 38 bytes.
constexpr uint32_t kAnchorStreamHeadSize = 4;
constexpr uint32_t kAnchorStreamTailSize = 2;
constexpr uint32_t kAnchorStreamFrame = kAnchorStreamHeadSize + kAnchorStreamTailSize;
// The largest size the 16-bit count allows; ReadWholeAnchorStream refuses more.
constexpr uint32_t kMaxAnchorStreamSize = kAnchorStreamFrame + kFigureAnchorRecordSize * 0xFFFF;
constexpr uint32_t kAnchorStreamReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kAnchorStreamCreateMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

// v * 5 / 2 (anchor units to document units) and v * 2 / 5 back, held to 32 bits.
int32_t AnchorToDocument(int64_t value) {
    // Multiplied before the division, so halves are cut off only at the end: 3 becomes 7, and
    // 65535 becomes 163837.
    return static_cast<int32_t>(std::clamp<int64_t>(value * 5 / 2, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t AnchorHeldToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Reads a whole stream of at most limit bytes; false when it is longer or cannot be read.
bool ReadWholeAnchorStream(plat::IStream* stream, uint32_t limit, std::vector<uint8_t>& out) {
    plat::StatStg stat;
    // The size is checked before the buffer is allocated, so an oversized stream costs no memory.
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size > limit) return false;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) return false;
    out.resize(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    // A short read counts as a failure, not as a shorter list.
    return plat::Succeeded(stream->Read(out.data(), static_cast<uint32_t>(out.size()), &read)) && read == out.size();
}

bool WriteWholeAnchorStream(plat::IStream* stream, std::span<const uint8_t> image) {
    uint32_t written = 0;
    return plat::Succeeded(stream->Write(image.data(), static_cast<uint32_t>(image.size()), &written)) &&
           written == image.size() && plat::Succeeded(stream->Commit(0));
}

}  // namespace

std::u16string RecordStreamName(uint16_t first, uint16_t kind, uint16_t third, uint16_t last) {
    const std::string name = BuildRecordStreamName(RecordStreamId{first, kind, third, last});
    // Widens one char at a time, which is correct for ASCII names only.
    return std::u16string(name.begin(), name.end());
}

std::u16string FigureAnchorStreamName(uint16_t kind) { return RecordStreamName(1, kind, 1, 1); }

bool ReadFigureAnchorStream(std::span<const uint8_t> image, std::vector<CFigureAnchor>& out) {
    plat::BigEndianReader head(image);
    const uint32_t length = head.U32();
    // The length is tested against the smallest frame before the subtraction, which would
    // otherwise wrap around in unsigned arithmetic. Bytes after the stated length are tolerated.
    if (!head.Ok() || length < kAnchorStreamFrame || length > image.size() ||
        (length - kAnchorStreamFrame) % kFigureAnchorRecordSize != 0) {
        return false;
    }
    const uint32_t count = (length - kAnchorStreamFrame) / kFigureAnchorRecordSize;
    // The count at the end must agree with the one worked out from the length: a length of 38
    // needs a 2 in its last two bytes.
    if (plat::LoadBig<uint16_t>(image.data() + length - kAnchorStreamTailSize) != count) return false;
    std::vector<CFigureAnchor> anchors(count);
    plat::BigEndianReader reader(image.subspan(kAnchorStreamHeadSize, length - kAnchorStreamFrame));
    for (CFigureAnchor& anchor : anchors) {
        anchor.key = reader.U16();
        anchor.lineCount = reader.U16();
        anchor.offset = reader.U16();
        anchor.remainder = reader.U16();
        anchor.figureNumber = reader.U16();
        anchor.width = reader.U16();
        anchor.height = reader.U16();
        anchor.mark = reader.U8();
        // Skips the filler byte that EncodeFigureAnchorStream writes as 0.
        reader.U8();
    }
    if (!reader.Ok()) return false;
    // Appended only after the whole image has been read, so a refused image leaves out as it was,
    // and a second stream lands behind the first.
    out.insert(out.end(), anchors.begin(), anchors.end());
    return true;
}

bool EncodeFigureAnchorStream(std::span<const CFigureAnchor> anchors, std::vector<uint8_t>& image) {
    // The count is stored in 16 bits. A longer list is refused before image is touched.
    if (anchors.size() > 0xFFFF) return false;
    const auto count = static_cast<uint32_t>(anchors.size());
    image.clear();
    plat::BigEndianAppender out(image);
    out.Append(uint32_t{kAnchorStreamFrame + kFigureAnchorRecordSize * count});
    for (const CFigureAnchor& anchor : anchors) {
        // The order must match the one in ReadFigureAnchorStream. The import number is not stored.
        out.AppendInts(std::span<const uint16_t>({anchor.key, anchor.lineCount, anchor.offset, anchor.remainder,
                                                  anchor.figureNumber, anchor.width, anchor.height}));
        out.Append(uint8_t{anchor.mark});
        out.Append(uint8_t{0});
    }
    out.Append(static_cast<uint16_t>(count));
    return true;
}

int32_t CFigureAnchorList::Prepare() {
    Free();
    return 1;
}

void CFigureAnchorList::Free() {
    anchors_.clear();
    exports_.clear();
    imported_.clear();
    importedFill_ = 0;
}

int32_t CFigureAnchorList::Load(plat::IStorage* storage) {
    storage_ = storage;
    anchors_.clear();
    const auto open = [storage](plat::ComPtr<plat::IStream>& stream, uint16_t kind) {
        // A stream that is already set is used instead of being opened from the storage. A failed
        // open leaves the pointer null, which LoadStream takes as an empty list.
        if (!stream && storage) {
            (void)storage->OpenStream(FigureAnchorStreamName(kind).c_str(), kAnchorStreamReadMode, stream.Out());
        }
    };
    open(firstStream_, kFirstAnchorStreamKind);
    open(secondStream_, kSecondAnchorStreamKind);
    int32_t result = LoadStream(firstStream_.Get(), true);
    // The second stream is read only when the first one succeeded. Both are released in either
    // case.
    if (result == 1) result = LoadStream(secondStream_.Get(), false);
    firstStream_.Reset();
    secondStream_.Reset();
    return result;
}

int32_t CFigureAnchorList::LoadStream(plat::IStream* stream, bool first) {
    if (!stream) return 1;
    try {
        std::vector<uint8_t> image;
        const size_t before = anchors_.size();
        if (!ReadWholeAnchorStream(stream, kMaxAnchorStreamSize, image) || !ReadFigureAnchorStream(image, anchors_)) return 0;
        // anchors_ may already hold the first stream's anchors, so the number read here is the
        // growth.
        const size_t read = anchors_.size() - before;
        if (first) firstStreamCount_ = static_cast<int32_t>(read);
        return ResetImported(read) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool CFigureAnchorList::ResetImported(size_t slots) {
    try {
        // A slot of -1 is one that NoteImported has not filled yet. When memory runs out, the list
        // is left with no slots.
        imported_.assign(slots, -1);
    } catch (const std::bad_alloc&) {
        imported_.clear();
        importedFill_ = 0;
        return false;
    }
    importedFill_ = 0;
    return true;
}

int32_t CFigureAnchorList::Save(plat::IStorage* storage, bool firstOnly) {
    if (!storage) return -1;
    storage_ = storage;
    int32_t written = 0;
    const auto write = [&](plat::ComPtr<plat::IStream>& stream, uint16_t kind, const std::vector<CFigureAnchor>& list) {
        // An empty list creates no stream and is a success that adds 0 to the result.
        if (list.empty()) return true;
        std::vector<uint8_t> image;
        if (!EncodeFigureAnchorStream(list, image)) return false;
        if (plat::Failed(storage->CreateStream(FigureAnchorStreamName(kind).c_str(), kAnchorStreamCreateMode,
                                               stream.Out())) ||
            !WriteWholeAnchorStream(stream.Get(), image)) {
            return false;
        }
        written += static_cast<int32_t>(list.size());
        return true;
    };
    bool ok = false;
    try {
        // The second list is not tried once the first has failed. A failure there gives -1 even
        // though the first stream has been written.
        ok = write(firstStream_, kFirstAnchorStreamKind, anchors_) &&
             (firstOnly || write(secondStream_, kSecondAnchorStreamKind, exports_));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Released after a failure too, so that a later Load opens its streams anew instead of finding
    // these.
    firstStream_.Reset();
    secondStream_.Reset();
    return ok ? written : -1;
}

void CFigureAnchorList::SetWindow(bool secondPart) {
    const int32_t firstCount = std::max(firstStreamCount_, 0);
    windowStart_ = secondPart ? firstCount : 0;
    // An end of -1 means up to the end of the list, wherever that is at the time of the search.
    // With 3 anchors from the first stream out of 5, the first part is 0 to 2 and the second 3 to
    // 4.
    windowEnd_ = secondPart ? -1 : firstCount;
}

int32_t CFigureAnchorList::FindNext(int32_t key, bool atLeast, int32_t cursor) const {
    const int32_t size = GetAnchorCount();
    const int32_t end = windowEnd_ < 0 ? size : std::min(windowEnd_, size);
    // Goes through the list in its stored order, so with atLeast the result is the next anchor
    // whose key is large enough, not the one with the smallest such key. A cursor before the
    // window starts at the window.
    for (int32_t i = std::max(cursor, windowStart_); i < end; ++i) {
        const int32_t anchorKey = anchors_[static_cast<size_t>(i)].key;
        if (atLeast ? anchorKey >= key : anchorKey == key) return i;
    }
    return -1;
}

int32_t CFigureAnchorList::NextAnchorAtKey(const FigureAnchorPosition& position, FigureAnchorPlacement& out,
                                           int32_t& cursor) {
    return TakeNextAnchor(position, false, out, cursor);
}

int32_t CFigureAnchorList::NextAnchorFromKey(const FigureAnchorPosition& position, FigureAnchorPlacement& out,
                                             int32_t& cursor) {
    return TakeNextAnchor(position, true, out, cursor);
}

int32_t CFigureAnchorList::TakeNextAnchor(const FigureAnchorPosition& position, bool fromKey,
                                          FigureAnchorPlacement& out, int32_t& cursor) {
    // Anchor keys have 16 bits, so the position's key is cut to the same width before the
    // comparison.
    const auto positionKey = static_cast<uint16_t>(position.key);
    const int32_t found = FindNext(positionKey, fromKey, cursor);
    if (found < 0) return 0;
    CFigureAnchor& anchor = anchors_[static_cast<size_t>(found)];
    const int64_t across = int64_t{position.pitch} * anchor.lineCount + int64_t{anchor.remainder} * 5 / 2;
    // With pitch 100, 3 lines and a remainder of 10, across is 300 + 25 = 325; a scale of 1 / 2
    // adds 162 and left becomes 487. A denominator of 0 adds nothing.
    const int64_t scaled = position.denominator == 0 ? 0 : across * position.numerator / position.denominator;
    // From a key, each key past the position's moves the figure down by one step (16 bits).
    const int64_t keyShift =
        fromKey ? static_cast<uint16_t>((anchor.key - positionKey) * position.step) : 0;
    out.figureNumber = anchor.figureNumber;
    out.left = AnchorHeldToInt32(across + scaled);
    out.top = AnchorHeldToInt32(int64_t{position.origin} + keyShift + int64_t{anchor.offset} * 5 / 2);
    out.width = AnchorToDocument(anchor.width);
    out.height = AnchorToDocument(anchor.height);
    out.mark = anchor.mark != 0 ? 1 : 0;
    // Numbers follow the order in which anchors are taken, which the window and keys decide, not
    // their place in the list. FindImportNumber reads them back.
    anchor.importNumber = importCounter_++;
    // Moved past the anchor so that the next call does not find it again. When nothing is found,
    // both cursor and out keep their values.
    cursor = found + 1;
    return 1;
}

int32_t CFigureAnchorList::FindImportNumber(int32_t figureNumber) const {
    // A figure number at or above the anchor count is refused without a search.
    if (figureNumber < 0 || figureNumber >= GetAnchorCount()) return -1;
    for (const CFigureAnchor& anchor : anchors_) {
        if (anchor.figureNumber == figureNumber) return anchor.importNumber;
    }
    return -1;
}

void CFigureAnchorList::NoteImported(int32_t figureIndex) {
    // Once the slots are full, further figures are dropped without notice.
    if (importedFill_ < imported_.size()) imported_[importedFill_++] = figureIndex;
}

int32_t CFigureAnchorList::GetImported(int32_t slot) const {
    // The same -1 stands for a slot out of range and for one not filled yet, so a caller cannot
    // tell them apart.
    if (slot < 0 || static_cast<size_t>(slot) >= imported_.size()) return -1;
    return imported_[static_cast<size_t>(slot)];
}

int32_t CFigureAnchorList::AppendAnchor(const CFigureAnchor& anchor) {
    try {
        anchors_.push_back(anchor);
    } catch (const std::bad_alloc&) {
        // The list is unchanged after a failed append, and -1 cannot be mistaken for an index.
        return -1;
    }
    return GetAnchorCount() - 1;
}

int32_t CFigureAnchorList::AppendExportAnchor(const CFigureAnchor& anchor) {
    try {
        exports_.push_back(anchor);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetExportCount() - 1;
}

const CFigureAnchor* CFigureAnchorList::GetAnchor(int32_t index) const {
    // The pointer leads into the vector, so it must not be kept across AppendAnchor, Load or Free.
    return index >= 0 && index < GetAnchorCount() ? &anchors_[static_cast<size_t>(index)] : nullptr;
}

const CFigureAnchor* CFigureAnchorList::GetExportAnchor(int32_t index) const {
    // The same holds for the export list, with AppendExportAnchor and Free.
    return index >= 0 && index < GetExportCount() ? &exports_[static_cast<size_t>(index)] : nullptr;
}

}  // namespace vlk
