// Measures arbitrary bytes as a stored text line by line, reads a paragraph header wherever a
// line starts on one, and looks for a footnote text item at every line start. Every line that
// is not the text's end or damaged moves on; no line passes 256 columns unless its first
// character alone does.
//
// Input: byte 0 the maximum columns of a line (1-256), byte 1 its line-break lists (bit 0: the
// full stop 0x81 0x42 may hang, limit byte 1 >> 4; bit 1: 0x81 0x75 may not end a line; bit 2:
// half a pitch between width classes; bit 3: no overhang past the line), then the stored text.
#include <cstdint>
#include <vector>

#include "control/records/doc_serializer.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;

constexpr int32_t kPitch = 100;

std::vector<uint8_t> ForbiddenBlock(uint8_t first, uint8_t second, uint8_t level) {
    std::vector<uint8_t> block(61, 0);
    block[0] = first;
    block[1] = second;
    block[60] = level;
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint16_t maxColumns = static_cast<uint16_t>(data[0] + 1);
    const uint8_t lists = data[1];
    const std::vector<uint8_t> text(data + 2, data + size);

    vlk::CStoredTexts texts;
    vlk::StoredTextBuffers* buffers = texts.PrepareTextBuffers(vlk::StoredTextWhich::kMain);
    if (buffers == nullptr || !buffers->bytes->Insert(0, text)) return 0;
    buffers->length = static_cast<uint32_t>(text.size());

    vlk::CRecordSerializer serializer(vlk::RecordSerializerDocument{});
    if ((lists & 1) != 0) {
        serializer.Settings().SetRecord(vlk::SettingsRecordKind::kHeadForbidden,
                                        ForbiddenBlock(0x81, 0x42, static_cast<uint8_t>(lists >> 4)));
    }
    if ((lists & 2) != 0) {
        serializer.Settings().SetRecord(vlk::SettingsRecordKind::kTailForbidden, ForbiddenBlock(0x81, 0x75, 0));
    }
    vlk::StoredTextPass pass;
    pass.texts = &texts;
    pass.serializer = &serializer;
    vlk::CStoredParagraphReader reader(pass);
    vlk::StoredReadingScope scope;
    scope.textLength = buffers->length;
    reader.SetReadingScope(scope);
    reader.LoadLineSettings();

    uint32_t position = 0;
    while (position < text.size()) {
        vlk::StoredAttrState attrs;
        const uint32_t header = reader.ReadHeaderEntries(position, 0, attrs);
        Check(attrs.code2Position == 0 || (attrs.code2Position > position && attrs.code2Position < position + header));
        uint16_t key = 0;
        (void)reader.FindFootnoteTextItem(position, key);

        vlk::StoredLineState state;
        state.paragraphStart = position;
        state.columnPitch = kPitch;
        state.linePitch = 135;
        state.maxColumns = maxColumns;
        state.lineLength = maxColumns * kPitch;
        if ((lists & 4) != 0) state.paragraphFlags |= vlk::kParagraphWidthSpacing;
        if ((lists & 8) != 0) state.paragraphFlags |= vlk::kParagraphLimitOverhang;
        reader.MeasureParagraphLine(state);
        if (state.endState == vlk::kLineDamaged || state.endState == vlk::kLineTextEnd) break;
        Check(state.lineBytes > 0);
        Check(state.columns <= 256 || state.lineBytes == state.current.byteCount);
        position += state.lineBytes;
    }
    return 0;
}
