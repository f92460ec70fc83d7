// The "AutoLayout" stream's bytes (see auto_layout_stream.h).

#include "control/frameobjects/auto_layout_stream.h"

#include <bit>
#include <cmath>

#include "control/frameobjects/auto_layout_list.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Turns the area list and status words into the stream's bytes and parses such bytes back.
// Encoding walks the live records, while decoding fills a plain AlStoredLayout and never touches a
// list, so the caller can apply the result after success. Both sides must handle the same fields
// in the same order, because nothing in the bytes labels them.
constexpr uint16_t kVersion[4] = {1, 4, 2, 1};
// The four 16-bit version words fill bytes 0 to 7, so the length field starts at 8.
constexpr size_t kLengthAt = 8;
// The least an area block and a slot record take: a block without slots, a slot of empty strings.
constexpr size_t kAreaBlockBytes = 4 + 4 + 4 * 8 + 4;
// Four bytes of type plus five two-byte terminators, for the text and four font names, make 14.
constexpr size_t kFrameRecordBytes = 4 + 5 * 2;

void AppendDouble(plat::BigEndianAppender& out, double value) { out.Append(std::bit_cast<uint64_t>(value)); }

void AppendText(plat::BigEndianAppender& out, const std::u16string& text) {
    for (const char16_t unit : text) {
        // A zero inside the text would read back as its end and shift every later field, so the
        // text is cut there.
        if (unit == 0) break;
        out.Append(static_cast<uint16_t>(unit));
    }
    out.Append(uint16_t{0});
}

bool ReadDouble(plat::BigEndianReader& in, double& value) {
    value = std::bit_cast<double>(in.U64());
    // NaN and infinities are refused as well as a short read; value has already been overwritten
    // by then.
    return in.Ok() && std::isfinite(value);
}

bool ReadText(plat::BigEndianReader& in, std::u16string& text) {
    text.clear();
    for (;;) {
        const uint16_t unit = in.U16();
        // Checked before the unit is used, so a read past the end is not taken for a terminator or
        // for text.
        if (!in.Ok()) return false;
        if (unit == 0) return true;
        text.push_back(static_cast<char16_t>(unit));
    }
}

}  // namespace

std::vector<uint8_t> EncodeAutoLayout(const CAlAreaList& list, uint32_t status, uint32_t statusEnable,
                                      int32_t currentRecord) {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    for (const uint16_t word : kVersion) out.Append(word);
    // Holds the place of the length, which is known only at the end.
    out.Append(uint32_t{8});
    out.Append(static_cast<uint32_t>(list.GetCardKind()));
    out.Append(status);
    out.Append(statusEnable);
    out.Append(static_cast<uint32_t>(currentRecord));
    out.Append(static_cast<uint32_t>(list.GetCount()));
    for (const std::shared_ptr<CAlAreaRecord>& area : list.Areas()) {
        out.Append(static_cast<uint32_t>(area->type));
        out.Append(static_cast<uint32_t>(area->page));
        // Top goes before left, and sizes replace the far edges: {5, 70, 32, 130} is written as
        // 70, 5, 27, 60.
        AppendDouble(out, area->rect.top);
        AppendDouble(out, area->rect.left);
        AppendDouble(out, area->rect.right - area->rect.left);
        AppendDouble(out, area->rect.bottom - area->rect.top);
        out.Append(static_cast<uint32_t>(area->frames.size()));
        for (const CAlFrameRecord& frame : area->frames) {
            out.Append(static_cast<uint32_t>(frame.type));
            AppendText(out, frame.text);
            for (const std::u16string& name : frame.fontNames) AppendText(out, name);
        }
    }
    // The length counts the whole stream, header included; an empty list gives 32.
    plat::StoreBig(bytes.data() + kLengthAt, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

int32_t DecodeAutoLayout(std::span<const uint8_t> bytes, AlStoredLayout& out) {
    // Clears earlier results, but a failure further on can leave out partly filled, so it is
    // usable only after kOk.
    out = {};
    plat::BigEndianReader in(bytes);
    for (const uint16_t word : kVersion) {
        // A mismatch on bytes that were really there means another version; running out of bytes
        // is a read failure.
        if (in.U16() != word) return in.Ok() ? al_stream::kBadVersion : al_stream::kReadFailed;
    }
    static_cast<void>(in.U32());  // the length: the blocks themselves say where they end
    out.cardKind = in.I32();
    out.status = in.U32();
    out.statusEnable = in.U32();
    out.currentRecord = in.I32();
    const uint32_t areaCount = in.U32();
    // Dividing avoids the overflow a multiplication could have, and bounds the reserve below. With
    // 100 bytes left and 44 per block, a count of 2 passes and 3 fails.
    if (!in.Ok() || areaCount > in.Remaining() / kAreaBlockBytes) return al_stream::kReadFailed;
    out.areas.reserve(areaCount);
    for (uint32_t a = 0; a < areaCount; ++a) {
        AlStoredArea area;
        area.type = in.I32();
        area.page = in.I32();
        if (!ReadDouble(in, area.top) || !ReadDouble(in, area.left) || !ReadDouble(in, area.width) ||
            !ReadDouble(in, area.height)) {
            return al_stream::kReadFailed;
        }
        const uint32_t frameCount = in.U32();
        // The same bound before the resize: 30 bytes left allow two slots of 14.
        if (!in.Ok() || frameCount > in.Remaining() / kFrameRecordBytes) return al_stream::kReadFailed;
        area.frames.resize(frameCount);
        for (AlStoredFrame& frame : area.frames) {
            frame.type = in.I32();
            if (!ReadText(in, frame.text)) return al_stream::kReadFailed;
            for (std::u16string& name : frame.fontNames) {
                if (!ReadText(in, name)) return al_stream::kReadFailed;
            }
        }
        out.areas.push_back(std::move(area));
    }
    // Bytes after the last area are ignored, and type codes and pages come back unchecked.
    return al_stream::kOk;
}

}  // namespace vlk
