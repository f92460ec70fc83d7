/*
 * Serializes the three link records in two forms: big-endian chunk bodies for the file and data
 * records for the undo journal. Chunk bodies begin with the frame index, and their readers parse
 * the same fields in the same order and refuse leftover bytes. Undo data works as a stack: a value
 * is pushed before its length, and the pop functions take everything back in reverse. Both forms
 * keep a missing string apart from an empty one by storing the length plus one, with 0 for none.
 * The clickable map also answers hit tests from its stored block, which it parses anew for each
 * test.
 */
#include "control/frames/link_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/frames/click_map_block.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

// A stored string counts its units with the terminator in 16 bits.
constexpr size_t kMaxLinkStringUnits = 0xFFFE;

// Writes the count, the units and a closing 0 unit. "ab" becomes 3, 'a', 'b', 0 (8 bytes), a set
// but empty string becomes 1, 0, and no string is the single count 0.
bool AppendLinkString(plat::BigEndianAppender& out, const COwnedWStr& text) {
    if (!text.IsSet()) {
        out.Append(uint16_t{0});
        return true;
    }
    const std::u16string_view units = text.View();
    // The longest string has 65534 units, which with the terminator gives 65535, the largest count
    // 16 bits hold.
    if (units.size() > kMaxLinkStringUnits) return false;
    out.Append(static_cast<uint16_t>(units.size() + 1));
    for (char16_t unit : units) out.Append(static_cast<uint16_t>(unit));
    out.Append(uint16_t{0});
    return true;
}

// A stored string: nullopt (reader failed) when its units do not lie within the body; the text
// ends at its first 0 unit.
bool ReadLinkString(plat::BigEndianReader& in, std::optional<std::u16string>& text) {
    const uint16_t count = in.U16();
    if (!in.Ok()) return false;
    if (count == 0) {
        text.reset();
        return true;
    }
    // Checked before the reservation, so a damaged count can neither ask for memory the body does
    // not justify nor send the loop past its end.
    if (in.Remaining() / 2 < count) return false;
    std::u16string units;
    units.reserve(count);
    bool ended = false;
    // All count units are taken even after the text has ended, so that the reader stands at the
    // next field. Units 'a', 0, 'b', 0 under count 4 give "a" and use up 8 bytes.
    for (uint16_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(in.U16());
        if (unit == 0) ended = true;
        if (!ended) units.push_back(unit);
    }
    text = std::move(units);
    return in.Ok();
}

// Passes nullopt on as nullopt, so a string stored as none is cleared and not set to an empty one.
int32_t SetLinkString(COwnedWStr& target, const std::optional<std::u16string>& text) {
    return target.Set(text ? std::optional<std::u16string_view>(*text) : std::nullopt);
}

// Puts the frame index in front of what fill appends. A fill that returns false and a lack of
// memory both give 0, so callers need not catch anything from here.
template <class Fill>
int32_t AppendLinkBody(int32_t frameIndex, std::vector<uint8_t>& out, Fill fill) {
    try {
        plat::BigEndianAppender appender(out);
        appender.Append(static_cast<uint32_t>(frameIndex));
        return fill(appender) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Appends data records, counting them; once one is refused the rest are skipped.
class LinkUndoPusher {
public:
    // pushed belongs to the caller and is reset here; afterwards it follows the number of records
    // the journal has taken.
    LinkUndoPusher(CUndoJournal& journal, int32_t& pushed) : journal_(journal), pushed_(pushed) { pushed_ = 0; }

    void Push(const void* data, size_t length) {
        if (!ok_) return;
        // The length is tested before it is narrowed to the journal's 32 bits.
        ok_ = length <= UINT32_MAX && journal_.AddDataRecord(data, static_cast<uint32_t>(length)) == 1;
        if (ok_) ++pushed_;
    }
    template <class T>
    void PushValue(const T& value) {
        // Copies the bytes of the value as they lie in memory, so T must be a plain value without
        // pointers, and the pop side must read the same size.
        Push(&value, sizeof value);
    }
    // The units of a string (when there are any), then their count plus one (u32), 0 for no
    // string, so that an empty string comes back as set.
    void PushString(const COwnedWStr& text) {
        // The count goes last because the pop side needs it first: it tells whether a units record
        // lies beneath and how long that is.
        const std::u16string_view units = text.View();
        if (!units.empty()) Push(units.data(), units.size() * 2);
        PushValue(text.IsSet() ? static_cast<uint32_t>(units.size() + 1) : uint32_t{0});
    }
    // 1; 0 after dropping what was pushed when a record was refused.
    int32_t Finish() {
        if (ok_) return 1;
        // Drops exactly the records counted, so the journal's earlier records stay and pushed ends
        // at 0.
        for (; pushed_ > 0; --pushed_) journal_.DropLastRecord();
        return 0;
    }

private:
    CUndoJournal& journal_;
    int32_t& pushed_;
    bool ok_ = true;
};

bool PopLinkCount(CUndoJournal& journal, uint32_t& count) {
    // A record of another size means the data is out of step, and the pop fails.
    return journal.PopRecordData(&count, sizeof count) == sizeof count;
}

// count bytes of the last data record, sized by the record itself.
bool PopLinkBytes(CUndoJournal& journal, uint32_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // No record is popped for a zero count, since the push side writes none for empty data.
    // Popping here would take a record that belongs to another value.
    if (count == 0) return true;
    plat::ByteArray array;
    if (journal.PopRecordToArray(array, 0) != count || array.Count() != count) return false;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return array.Read(0, bytes.data(), count) == count;
}

bool PopLinkString(CUndoJournal& journal, std::optional<std::u16string>& text) {
    uint32_t stored = 0;
    if (!PopLinkCount(journal, stored)) return false;
    text.reset();
    if (stored == 0) return true;
    const uint32_t count = stored - 1;
    // Keeps count * 2 within 32 bits. A stored 4 means 3 units and so a units record of 6 bytes.
    if (count > UINT32_MAX / 2) return false;
    std::vector<uint8_t> bytes;
    if (!PopLinkBytes(journal, count * 2, bytes)) return false;
    try {
        text.emplace(count, u'\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    // An empty string has no bytes to copy, and the vector's data pointer may then be null.
    if (!bytes.empty()) std::memcpy(text->data(), bytes.data(), bytes.size());
    return true;
}

}  // namespace

int32_t COwnedWStr::Set(std::optional<std::u16string_view> text) {
    if (!text) {
        text_.reset();
        return 1;
    }
    try {
        text_.emplace(*text);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CClickableMapRecord::SetMap(std::span<const uint8_t> block) {
    // Clearing is a case of its own because an empty span has no length field to read.
    if (block.empty()) {
        block_.clear();
        return 1;
    }
    const uint32_t length = ClickMapBlockLength(block);
    // The length the block claims must lie within the span before first() cuts there; bytes after
    // it are ignored.
    if (length > block.size() || length > kMaxBlockSize) return 0;
    block = block.first(length);
    std::vector<ClickMapBlockRegion> regions;
    // The regions are parsed just to judge the block and are then dropped. Only a malformed block
    // is refused here, while HitTest asks for a well-formed one.
    if (ReadClickMapBlock(block, regions) == ClickMapBlockStatus::kMalformed) return 0;
    try {
        // The block must not be a view of this record's own bytes, since assign may not copy a
        // vector from itself.
        block_.assign(block.begin(), block.end());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CClickableMapRecord::HitTest(plat::gfx::Size natural, plat::gfx::Size saved, plat::gfx::Point point,
                                     std::u16string_view& address, std::u16string_view& subAddress) {
    // A point exactly on the right or bottom edge still counts, and negative coordinates go on to
    // the scaling.
    if (point.x > saved.width || point.y > saved.height) return 0;
    // A zero or negative saved extent cannot be scaled from.
    if (saved.width <= 0 || saved.height <= 0) return 0;
    // Computed in double so that the product cannot overflow 32 bits. With a natural width of 200,
    // a saved width of 100 and x = 30 the result is 60.
    const double scaledX = static_cast<double>(natural.width) * point.x / saved.width;
    const double scaledY = static_cast<double>(point.y) * natural.height / saved.height;
    // A point left of or above the object may scale beyond 32 bits.
    const auto held = [](double value) { return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0)); };
    const plat::gfx::Point scaled{held(scaledX), held(scaledY)};

    std::vector<ClickMapBlockRegion> regions;
    if (ReadClickMapBlock(block_, regions) != ClickMapBlockStatus::kWellFormed) return 0;
    plat::gfx::ClickMap map;
    std::vector<size_t> regionOfShape;
    if (BuildClickMap(regions, natural, map, regionOfShape) == 0) return 0;
    const int32_t shape = map.HitTest(scaled);
    if (shape < 0) return 0;
    // The hit test numbers shapes, not regions, so the shape number is translated through
    // regionOfShape.
    const ClickMapBlockRegion& region = regions[regionOfShape[static_cast<size_t>(shape)]];
    if (region.address.empty() && region.subAddress.empty()) return 0;
    // The strings are copied into the record because the regions end with this call. The views
    // handed out point at these copies and hold until a later hit replaces them or the record goes
    // away. A miss leaves the last strings alone.
    if (lastAddress_.Set(region.address) == 0 || lastSubAddress_.Set(region.subAddress) == 0) return 0;
    address = lastAddress_.View();
    subAddress = lastSubAddress_.View();
    return 1;
}

int32_t WriteHyperlinkBody(int32_t frameIndex, const CHyperlinkRecord& record, std::vector<uint8_t>& out) {
    // The order address, sub-address, caption is fixed by ReadHyperlinkBody, as the fields carry
    // no names.
    return AppendLinkBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
        return AppendLinkString(appender, record.Address) && AppendLinkString(appender, record.SubAddress) &&
               AppendLinkString(appender, record.Caption);
    });
}

int32_t WriteClickableMapBody(int32_t frameIndex, const CClickableMapRecord& record, std::vector<uint8_t>& out) {
    return AppendLinkBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
        // The block goes out byte for byte in its own little-endian order; only the index before
        // it is big-endian.
        appender.AppendBytes(record.GetBlock());
        return true;
    });
}

int32_t WriteSourceBody(int32_t frameIndex, const CSourceRecord& record, std::vector<uint8_t>& out) {
    return AppendLinkBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
        if (!AppendLinkString(appender, record.SourceUrl)) return false;
        appender.Append(static_cast<uint32_t>(record.FileNameStatus));
        return true;
    });
}

std::optional<int32_t> ReadLinkBodyFrameIndex(std::span<const uint8_t> body) {
    uint32_t index = 0;
    if (!plat::LoadAt<plat::ByteOrder::kBig>(body, 0, index)) return std::nullopt;
    return static_cast<int32_t>(index);
}

int32_t ReadHyperlinkBody(std::span<const uint8_t> body, CHyperlinkRecord& record) {
    try {
        plat::BigEndianReader in(body);
        // Steps over the frame index, which is read separately through ReadLinkBodyFrameIndex.
        static_cast<void>(in.U32());
        std::optional<std::u16string> address;
        std::optional<std::u16string> subAddress;
        std::optional<std::u16string> caption;
        if (!ReadLinkString(in, address) || !ReadLinkString(in, subAddress) || !ReadLinkString(in, caption) ||
            in.Remaining() != 0) {
            return 0;
        }
        // Filled aside and moved over at the end, so a failure halfway cannot mix old and new
        // strings.
        CHyperlinkRecord read;
        if (SetLinkString(read.Address, address) == 0 || SetLinkString(read.SubAddress, subAddress) == 0 ||
            SetLinkString(read.Caption, caption) == 0) {
            return 0;
        }
        record = std::move(read);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t ReadClickableMapBody(std::span<const uint8_t> body, CClickableMapRecord& record) {
    // A body of 4 bytes or fewer has no map after the index.
    if (body.size() <= 4) return 0;
    const std::span<const uint8_t> block = body.subspan(4);
    // SetMap would ignore bytes after the block; a chunk body must end exactly with it.
    if (ClickMapBlockLength(block) != block.size()) return 0;
    return record.SetMap(block);
}

int32_t ReadSourceBody(std::span<const uint8_t> body, CSourceRecord& record) {
    try {
        plat::BigEndianReader in(body);
        static_cast<void>(in.U32());
        std::optional<std::u16string> url;
        if (!ReadLinkString(in, url)) return 0;
        const auto status = static_cast<int32_t>(in.U32());
        // Ok also covers the status just read. The whole body is checked before the record is
        // touched.
        if (!in.Ok() || in.Remaining() != 0) return 0;
        if (SetLinkString(record.SourceUrl, url) == 0) return 0;
        record.FileNameStatus = status;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// With address "ab", no sub-address and an empty caption the journal gets the units of "ab", then
// 3, 0 and 1, so pushed is 4.
int32_t PushUndoData(CUndoJournal& journal, const CHyperlinkRecord& record, int32_t& pushed) {
    LinkUndoPusher pusher(journal, pushed);
    pusher.PushString(record.Address);
    pusher.PushString(record.SubAddress);
    pusher.PushString(record.Caption);
    return pusher.Finish();
}

int32_t PopUndoData(CUndoJournal& journal, CHyperlinkRecord& record) {
    std::optional<std::u16string> caption;
    std::optional<std::u16string> subAddress;
    std::optional<std::u16string> address;
    // Caption comes first because it was pushed last; this order must change together with
    // PushUndoData.
    if (!PopLinkString(journal, caption) || !PopLinkString(journal, subAddress) || !PopLinkString(journal, address)) return 0;
    CHyperlinkRecord restored;
    if (SetLinkString(restored.Caption, caption) == 0 || SetLinkString(restored.SubAddress, subAddress) == 0 ||
        SetLinkString(restored.Address, address) == 0) {
        return 0;
    }
    record = std::move(restored);
    return 1;
}

int32_t PushUndoData(CUndoJournal& journal, const CClickableMapRecord& record, int32_t& pushed) {
    LinkUndoPusher pusher(journal, pushed);
    const std::span<const uint8_t> block = record.GetBlock();
    if (!block.empty()) pusher.Push(block.data(), block.size());
    // The size is pushed even when it is 0, so that a cleared map can be told from missing data.
    pusher.PushValue(static_cast<uint32_t>(block.size()));
    return pusher.Finish();
}

int32_t PopUndoData(CUndoJournal& journal, CClickableMapRecord& record) {
    uint32_t length = 0;
    std::vector<uint8_t> block;
    if (!PopLinkCount(journal, length) || !PopLinkBytes(journal, length, block)) return 0;
    // A length of 0 leaves block empty, and SetMap then clears the map.
    return record.SetMap(block);
}

int32_t PushUndoData(CUndoJournal& journal, const CSourceRecord& record, int32_t& pushed) {
    LinkUndoPusher pusher(journal, pushed);
    pusher.PushString(record.SourceUrl);
    pusher.PushValue(static_cast<uint32_t>(record.FileNameStatus));
    return pusher.Finish();
}

int32_t PopUndoData(CUndoJournal& journal, CSourceRecord& record) {
    uint32_t status = 0;
    std::optional<std::u16string> url;
    // The status was pushed after the URL and so comes off first.
    if (!PopLinkCount(journal, status) || !PopLinkString(journal, url)) return 0;
    if (SetLinkString(record.SourceUrl, url) == 0) return 0;
    record.FileNameStatus = static_cast<int32_t>(status);
    return 1;
}

}  // namespace vlk
