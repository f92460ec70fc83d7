// Style services of the record-stream converters and loaders: pitch, font quads, the display
// preset and the native style streams a converter writes.
#include "control/styles/converter_style_services.h"

#include <algorithm>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "control/styles/attr_record_codec.h"
#include "control/styles/style_name_index.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/segment_stream.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint8_t kColumnsFromPitch = 1;
constexpr int64_t kFullRatio = 100;
constexpr int32_t kSameAsJapanese = 3;
constexpr uint16_t kDocLayoutRecord = 0x1000;
// A record encodes into at most what its 16-bit length can say.
constexpr size_t kEncodeCapacity = 0xFFFF;

enum Slot { kJapanese, kKana, kRoman, kNumeric };
enum ModeSlot { kJapaneseMode, kRomanMode, kNumericMode };

// Modes 0 and 2 leave a slot as it is. The roman and numeric slots are tested for kSameAsJapanese
// before this is asked.
bool KeepsSlot(int32_t mode) { return mode == 0 || mode == 2; }

constexpr uint32_t kPresetFirst = 450;
constexpr uint32_t kPresetSecond = 200;
constexpr DisplayPresetRecord kPreset = {1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint32_t kPerMille = 1000;

}  // namespace

// Takes the pitch from the character size or, for other column types, divides lineLength by the
// character count. CharSpace is an absolute addend when CharSpaceMode is nonzero, else a share of
// the width in 1024ths. With CharSize 353, CharHRatio 80 and CharSpace 300 the width is 282; mode
// 0 gives 300 * 282 / 1024 = 82, halved to 41, plus 141 = 182, while a nonzero mode gives 141 +
// 300 = 441. Each division drops its remainder, so the order of the operations matters.
int32_t CharPitchOf(const CDocPageLayout& layout, int32_t lineLength, int32_t& outPitch) {
    const CDocBodyFormat& body = layout.Body;
    if (body.ColumnType == kColumnsFromPitch) {
        int64_t width = body.CharSize;
        if (body.CharHRatio != kFullRatio) width = body.CharHRatio * 10 * width / 1000;
        const int64_t pitch = body.CharSpaceMode != 0 ? width / 2 + body.CharSpace
                                                      : (body.CharSpace * width / 1024) / 2 + width / 2;
        outPitch = static_cast<int32_t>(std::clamp<int64_t>(pitch, INT32_MIN, INT32_MAX));
    } else {
        // A count of no characters has no pitch.
        outPitch = body.CharCount > 0 ? lineLength / body.CharCount : 0;
    }
    return 1;
}

void FontQuadFromSettings(const ConverterFontSettings& settings, FontQuad& outQuad) {
    outQuad[kJapanese] = settings.values[0];
    outQuad[kKana] = outQuad[kJapanese];
    outQuad[kRoman] = settings.modes[kRomanMode] == kSameAsJapanese ? outQuad[kJapanese] : settings.values[1];
    // Roman is settled first because numeric copies it unless it follows the Japanese slot.
    outQuad[kNumeric] = settings.modes[kNumericMode] == kSameAsJapanese ? outQuad[kJapanese] : outQuad[kRoman];
}

// Changes only the slots whose mode asks for it, except that kana follows the Japanese slot every
// time. The order matters, as later slots copy earlier ones after their change: a quad 5, 6, 7, 8
// with modes 1, 0, 1 and values[0] = 9 becomes 9, 9, 7, 7, the numeric slot taking the kept roman
// font.
void MergeFontQuad(FontQuad& quad, const ConverterFontSettings& settings) {
    if (!KeepsSlot(settings.modes[kJapaneseMode])) quad[kJapanese] = settings.values[0];
    quad[kKana] = quad[kJapanese];
    const int32_t roman = settings.modes[kRomanMode];
    if (roman == kSameAsJapanese) {
        quad[kRoman] = quad[kJapanese];
    } else if (!KeepsSlot(roman)) {
        quad[kRoman] = settings.values[1];
    }
    const int32_t numeric = settings.modes[kNumericMode];
    if (numeric == kSameAsJapanese) {
        quad[kNumeric] = quad[kJapanese];
    } else if (!KeepsSlot(numeric)) {
        quad[kNumeric] = quad[kRoman];
    }
}

int32_t GetDisplayPreset(int32_t index, const DisplayPresetRecord& scale, int32_t& outFirst, int32_t& outSecond,
                         DisplayPresetRecord& outRecord) {
    if (index == 0) {
        outFirst = 0;
        outSecond = 0;
        std::fill(std::begin(outRecord), std::end(outRecord), 0u);
        return 1;
    }
    outFirst = static_cast<int32_t>(kPresetFirst);
    outSecond = static_cast<int32_t>(kPresetSecond);
    std::copy(std::begin(kPreset), std::end(kPreset), std::begin(outRecord));
    // The first two entries are scaled per mille, a scale of 750 giving 750; the 64-bit product
    // cannot overflow. Entry 8 is taken from the scale as it stands.
    outRecord[0] = static_cast<uint32_t>(uint64_t{kPreset[0]} * scale[0] / kPerMille);
    outRecord[1] = static_cast<uint32_t>(uint64_t{kPreset[1]} * scale[1] / kPerMille);
    outRecord[8] = scale[8];
    // An index other than 0 or 1 also fills the outputs with the preset, but answers 0.
    return index == 1 ? 1 : 0;
}

int32_t WriteDocLayoutRecord(plat::IStream* stream, CDocPageLayout& layout, uint32_t& outLength) {
    outLength = 0;
    // This changes the caller's layout, and the records stay hidden after the call, whether or not
    // the write succeeds.
    for (CHeaderFooterRecord& record : layout.HeaderFooter) record.Visible = 0;
    std::vector<uint8_t> buffer(kEncodeCapacity);
    uint16_t length = 0;
    // The footnote area is left out, and without stores no bytes kept from an earlier decode are
    // written.
    if (EncodeDocPageLayout(buffer, layout, nullptr, nullptr, style_stream_format::kCurrentFormat, length, true, false,
                            true) != kCodecOk) {
        return engine_result::kWriteFailed;
    }
    if (length == 0) return engine_result::kOk;
    // The record's header: its 16-bit tag and 32-bit length, big-endian.
    uint8_t header[6] = {};
    // A length of 300 gives the header 10 00 00 00 01 2C. outLength reports the encoded bytes
    // without these six.
    plat::BigEndianWriter out(header);
    out.Write(kDocLayoutRecord);
    out.Write(uint32_t{length});
    if (WriteRecordBytes(stream, header) != 1 || WriteRecordBytes(stream, std::span(buffer).first(length)) != 1) {
        return engine_result::kWriteFailed;
    }
    outLength = length;
    return engine_result::kOk;
}

// Writes the version, one segment per style and then the name index. An empty list leaves the
// stream untouched, and outTotal stays 0 unless every step succeeds.
int32_t SavePageStyleList(plat::IStream* stream, std::span<const CPageStyleEntry* const> list, uint32_t& outTotal) {
    outTotal = 0;
    if (list.empty()) return engine_result::kOk;
    CSegmentStream segments;
    if (!AttachForWriting(segments, stream)) return engine_result::kWriteFailed;
    bool ok = WriteStreamVersion(segments, style_stream_format::kStreamVersion, style_stream_format::kRecordVariant);
    CStyleNameIndex index;
    uint32_t total = 0;
    for (size_t k = 0; k < list.size() && ok; ++k) {
        const auto segment = static_cast<uint32_t>(style_stream_format::kFirstRecordSegment + k);
        const uint32_t size = WritePageStyleRecordSegment(segments, segment, *list[k], style_stream_format::kCurrentFormat);
        // A size of 0 means the segment was not written; the && then keeps the style out of the
        // index, and the loop ends. The index entry carries the segment number, so a name leads
        // back to its record.
        ok = size != 0 && index.Add(list[k]->name, segment, list[k]->id);
        total += size;
    }
    if (!ok) {
        static_cast<void>(segments.Detach(false));  // the failure is what is reported
        return engine_result::kWriteFailed;
    }
    // Written last, since it needs the entries of all the records. Its own result code goes to the
    // caller instead of kWriteFailed.
    const int32_t written = index.Write(segments);
    if (written != 1) {
        static_cast<void>(segments.Detach(false));  // the index's failure is what is reported
        return written;
    }
    // Detaching can itself fail, so the total is handed out only after it.
    if (!segments.Detach(true)) return engine_result::kWriteFailed;
    outTotal = total;
    return engine_result::kOk;
}

}  // namespace vlk
