#include "control/frames/link_records.h"

#include <cmath>
#include <new>

#include "control/frames/click_map_block.h"
#include "control/shell/core/undo_journal.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

// A stored string counts its units with the terminator in 16 bits.
constexpr size_t kMaxStoredUnits = 0xFFFE;

bool AppendLinkString(plat::BigEndianAppender& out, const COwnedWStr& text) {
    if (!text.IsSet()) {
        out.Append(uint16_t{0});
        return true;
    }
    const std::u16string_view units = text.View();
    if (units.size() > kMaxStoredUnits) return false;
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
    if (in.Remaining() / 2 < count) return false;
    std::u16string units;
    units.reserve(count);
    bool ended = false;
    for (uint16_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(in.U16());
        if (unit == 0) ended = true;
        if (!ended) units.push_back(unit);
    }
    text = std::move(units);
    return in.Ok();
}

int32_t SetFrom(COwnedWStr& target, const std::optional<std::u16string>& text) {
    return target.Set(text ? std::optional<std::u16string_view>(*text) : std::nullopt);
}

template <class Fill>
int32_t AppendBody(int32_t frameIndex, std::vector<uint8_t>& out, Fill fill) {
    try {
        plat::BigEndianAppender appender(out);
        appender.Append(static_cast<uint32_t>(frameIndex));
        return fill(appender) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The undo data of one string: its units (when there are any), then their count (u32).
int32_t PushString(CUndoJournal& journal, const COwnedWStr& text) {
    const std::u16string_view units = text.View();
    if (!units.empty() && journal.AddDataRecord(units.data(), static_cast<uint32_t>(units.size() * 2)) == 0) return 0;
    const auto count = static_cast<uint32_t>(units.size());
    return journal.AddDataRecord(&count, sizeof count);
}

bool PopCount(CUndoJournal& journal, uint32_t& count) {
    return journal.PopRecordData(&count, sizeof count) == sizeof count;
}

// count bytes of the last data record, sized by the record itself.
bool PopBytes(CUndoJournal& journal, uint32_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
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

bool PopString(CUndoJournal& journal, std::optional<std::u16string>& text) {
    uint32_t count = 0;
    if (!PopCount(journal, count)) return false;
    text.reset();
    if (count == 0) return true;
    if (count > UINT32_MAX / 2) return false;
    std::vector<uint8_t> bytes;
    if (!PopBytes(journal, count * 2, bytes)) return false;
    try {
        text.emplace(count, u'\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(text->data(), bytes.data(), bytes.size());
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
    if (block.empty()) {
        block_.clear();
        return 1;
    }
    const uint32_t length = ClickMapBlockLength(block);
    if (length > block.size()) return 0;
    block = block.first(length);
    std::vector<ClickMapBlockRegion> regions;
    if (ReadClickMapBlock(block, regions) == ClickMapBlockStatus::kMalformed) return 0;
    try {
        block_.assign(block.begin(), block.end());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CClickableMapRecord::HitTest(plat::gfx::Size natural, plat::gfx::Size saved, plat::gfx::Point point,
                                     std::u16string_view& address, std::u16string_view& subAddress) {
    if (point.x > saved.width || point.y > saved.height) return 0;
    // A zero or negative saved extent cannot be scaled from.
    if (saved.width <= 0 || saved.height <= 0) return 0;
    const double scaledX = static_cast<double>(natural.width) * point.x / saved.width;
    const double scaledY = static_cast<double>(point.y) * natural.height / saved.height;
    const plat::gfx::Point scaled{static_cast<int32_t>(std::trunc(scaledX)), static_cast<int32_t>(std::trunc(scaledY))};

    std::vector<ClickMapBlockRegion> regions;
    if (ReadClickMapBlock(block_, regions) != ClickMapBlockStatus::kWellFormed) return 0;
    plat::gfx::ClickMap map;
    std::vector<size_t> regionOfShape;
    if (BuildClickMap(regions, natural, map, regionOfShape) == 0) return 0;
    const int32_t shape = map.HitTest(scaled);
    if (shape < 0) return 0;
    const ClickMapBlockRegion& region = regions[regionOfShape[static_cast<size_t>(shape)]];
    if (region.address.empty() && region.subAddress.empty()) return 0;
    if (lastAddress_.Set(region.address) == 0 || lastSubAddress_.Set(region.subAddress) == 0) return 0;
    address = lastAddress_.View();
    subAddress = lastSubAddress_.View();
    return 1;
}

int32_t WriteHyperlinkBody(int32_t frameIndex, const CHyperlinkRecord& record, std::vector<uint8_t>& out) {
    return AppendBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
        return AppendLinkString(appender, record.Address) && AppendLinkString(appender, record.SubAddress) &&
               AppendLinkString(appender, record.Caption);
    });
}

int32_t WriteClickableMapBody(int32_t frameIndex, const CClickableMapRecord& record, std::vector<uint8_t>& out) {
    return AppendBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
        appender.AppendBytes(record.GetBlock());
        return true;
    });
}

int32_t WriteSourceBody(int32_t frameIndex, const CSourceRecord& record, std::vector<uint8_t>& out) {
    return AppendBody(frameIndex, out, [&](plat::BigEndianAppender& appender) {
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
        static_cast<void>(in.U32());
        std::optional<std::u16string> address;
        std::optional<std::u16string> subAddress;
        std::optional<std::u16string> caption;
        if (!ReadLinkString(in, address) || !ReadLinkString(in, subAddress) || !ReadLinkString(in, caption) ||
            in.Remaining() != 0) {
            return 0;
        }
        CHyperlinkRecord read;
        if (SetFrom(read.Address, address) == 0 || SetFrom(read.SubAddress, subAddress) == 0 ||
            SetFrom(read.Caption, caption) == 0) {
            return 0;
        }
        record = std::move(read);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t ReadClickableMapBody(std::span<const uint8_t> body, CClickableMapRecord& record) {
    if (body.size() <= 4) return 0;
    const std::span<const uint8_t> block = body.subspan(4);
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
        if (!in.Ok() || in.Remaining() != 0) return 0;
        if (SetFrom(record.SourceUrl, url) == 0) return 0;
        record.FileNameStatus = status;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t PushUndoData(CUndoJournal& journal, const CHyperlinkRecord& record) {
    return PushString(journal, record.Address) != 0 && PushString(journal, record.SubAddress) != 0 &&
                   PushString(journal, record.Caption) != 0
               ? 1
               : 0;
}

int32_t PopUndoData(CUndoJournal& journal, CHyperlinkRecord& record) {
    std::optional<std::u16string> caption;
    std::optional<std::u16string> subAddress;
    std::optional<std::u16string> address;
    if (!PopString(journal, caption) || !PopString(journal, subAddress) || !PopString(journal, address)) return 0;
    CHyperlinkRecord restored;
    if (SetFrom(restored.Caption, caption) == 0 || SetFrom(restored.SubAddress, subAddress) == 0 ||
        SetFrom(restored.Address, address) == 0) {
        return 0;
    }
    record = std::move(restored);
    return 1;
}

int32_t PushUndoData(CUndoJournal& journal, const CClickableMapRecord& record) {
    const std::span<const uint8_t> block = record.GetBlock();
    if (!block.empty() && journal.AddDataRecord(block.data(), static_cast<uint32_t>(block.size())) == 0) return 0;
    const auto length = static_cast<uint32_t>(block.size());
    return journal.AddDataRecord(&length, sizeof length);
}

int32_t PopUndoData(CUndoJournal& journal, CClickableMapRecord& record) {
    uint32_t length = 0;
    std::vector<uint8_t> block;
    if (!PopCount(journal, length) || !PopBytes(journal, length, block)) return 0;
    return record.SetMap(block);
}

int32_t PushUndoData(CUndoJournal& journal, const CSourceRecord& record) {
    if (PushString(journal, record.SourceUrl) == 0) return 0;
    const auto status = static_cast<uint32_t>(record.FileNameStatus);
    return journal.AddDataRecord(&status, sizeof status);
}

int32_t PopUndoData(CUndoJournal& journal, CSourceRecord& record) {
    uint32_t status = 0;
    std::optional<std::u16string> url;
    if (!PopCount(journal, status) || !PopString(journal, url)) return 0;
    if (SetFrom(record.SourceUrl, url) == 0) return 0;
    record.FileNameStatus = static_cast<int32_t>(status);
    return 1;
}

}  // namespace vlk
