// Measures arbitrary stored text as paragraph runs and as a ruled-line cell's text, and lays
// side frames of arbitrary frame entries over 32 lines. Input: a count of paragraph entries
// (byte 0, at most 16) with {u16 start, u16 length} each, a count of frame entries (at most 8)
// with {u16 line, placement, stored kind, u16 width, u16 height, left gap, right gap} each, then
// the stored text. Every run must stay inside its paragraph and every area frame inside its
// line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;

constexpr size_t kMostParagraphs = 16;
constexpr size_t kMostFrames = 8;
constexpr uint16_t kLines = 32;
constexpr int32_t kRunColumnLimit = 511;

class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t U8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    uint16_t U16() {
        const uint8_t low = U8();
        return static_cast<uint16_t>(low | (U8() << 8));
    }
    std::span<const uint8_t> Rest() const { return bytes_.subspan(std::min(at_, bytes_.size())); }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

bool FillText(StoredTextBuffers& text, std::span<const uint8_t> bytes) {
    if (!text.Prepare()) return false;
    const std::vector<uint8_t> words(bytes.size() * 4, 0);
    if (!text.bytes->Insert(0, bytes) || !text.words->Insert(0, words)) return false;
    text.length = static_cast<uint32_t>(bytes.size());
    return true;
}

void SetPageSettings(CDocSerializer& settings) {
    std::array<uint8_t, 16> head{};
    plat::StoreLittle<uint16_t>(head.data() + 6, 4000);
    std::array<uint8_t, 48> line{};
    plat::StoreLittle<uint16_t>(line.data(), 40);
    plat::StoreLittle<uint16_t>(line.data() + 4, 20);
    settings.SetRecord(SettingsRecordKind::kPageFormat, head);
    settings.SetRecord(SettingsRecordKind::kLine, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(std::span(data, size));
    std::vector<std::pair<uint16_t, uint16_t>> paragraphs(std::min<size_t>(input.U8(), kMostParagraphs));
    for (auto& [start, length] : paragraphs) {
        start = input.U16();
        length = input.U16();
    }
    CFrameObjectTables tables;
    const size_t frames = std::min<size_t>(input.U8(), kMostFrames);
    for (size_t i = 0; i < frames; ++i) {
        FrameTableEntry entry;
        entry.sortKey = input.U16();
        entry.item.placement = input.U8();
        entry.item.storedKind = input.U8();
        entry.item.alongExtent = input.U16();
        entry.item.acrossExtent = input.U16();
        entry.item.margins = {input.U8(), input.U8()};
        (void)tables.InsertSortedEntry(entry);  // a full table only drops the entry
    }
    const std::span<const uint8_t> text = input.Rest();

    CRecordSerializer serializer{RecordSerializerDocument{}};
    SetPageSettings(serializer.Settings());
    CStoredTexts texts;
    StoredTextBuffers* main = texts.PrepareTextBuffers(StoredTextWhich::kMain);
    StoredTextBuffers cell;
    if (main == nullptr || !FillText(*main, text) || !FillText(cell, text)) return 0;
    StoredTextPass pass;
    pass.serializer = &serializer;
    pass.texts = &texts;
    pass.frameObjects = &tables;
    int32_t nextFrame = 0;
    pass.createStoredFrame = [&nextFrame](const StoredFrameItem&, const FrameLineWidths&) { return nextFrame++; };
    CStoredParagraphReader reader(pass);
    StoredReadingScope scope;
    scope.textLength = static_cast<uint32_t>(text.size());
    reader.SetReadingScope(scope);

    for (size_t i = 0; i < paragraphs.size(); ++i) {
        reader.SelectParagraph(static_cast<int32_t>(i));
        reader.Entry(static_cast<int32_t>(i)).start = paragraphs[i].first;
        reader.Entry(static_cast<int32_t>(i)).length = paragraphs[i].second;
    }
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const int32_t result = reader.MeasureParagraphAt(static_cast<int32_t>(i));
        Check(result == 0 || result == 1);
        if (result == 1) Check(reader.RunBytes() <= paragraphs[i].second);
        for (int32_t k = 0; k < reader.MeasuredCharCount(); ++k) {
            uint8_t code = 0;
            uint32_t word = 0;
            (void)reader.GetMeasuredChar(k, code, word);
        }
    }
    CStoredParagraphReader::CellTextRun run;
    run.text = &cell;
    Check(reader.MeasureCellText(4, run) <= 1);
    // A cell's run ends at the cell's width; its columns stay within the run's limit (an item
    // whose result is hidden keeps its stored columns without taking width).
    Check(reader.RunEndState() != kLineRunning || reader.RunColumns() <= kRunColumnLimit);

    for (uint16_t line = 0; line < kLines; ++line) {
        reader.SplitLineWidth(4000, 40);
        Check(reader.PlaceSideFrames(line, 4000, 40, 50) == 1);
        for (int32_t s = 0; s < 2; ++s) {
            const StoredFrameSlot& slot = reader.SideFrames().SlotAt(s);
            // An area frame is cut to the line's usable columns.
            if (slot.state == 1 && slot.areaFlag != 0) Check(slot.entry.item.alongExtent <= 38 * 100);
        }
        reader.AdvanceFrameSlots(line % 3 == 0 ? 40 : 60);
    }
    reader.FinishFrameExtents();
    return 0;
}
