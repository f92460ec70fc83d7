#include "control/clipboard/transfer_frame_streams.h"

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"
#include "control/fileio/doc_element_info.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"

namespace vlk {

namespace {

// The frame types "PasteProperty" tells apart.
constexpr int16_t kParagraphFrameType = 1;
constexpr int16_t kPageFrameType = 2;

// Marks exactly the listed frames for the frame table's selection save (the figures of figure
// frames flagged for transfer), and unmarks every frame again however the save ends.
class CMarkedFrames {
public:
    CMarkedFrames(CDocFrameTable& table, std::span<const uint32_t> frames) : table_(table) {
        UnmarkAll();
        for (const uint32_t listed : frames) {
            const auto frame = static_cast<int32_t>(listed);
            if (table_.IsFigureFrame(frame) != 0) {
                table_.MarkFigureFrame(frame);
            } else {
                table_.MarkFrame(frame);
            }
        }
    }
    ~CMarkedFrames() { UnmarkAll(); }
    CMarkedFrames(const CMarkedFrames&) = delete;
    CMarkedFrames& operator=(const CMarkedFrames&) = delete;

private:
    void UnmarkAll() {
        FrameIterator it;
        while (table_.NextFrameWithState(it, 0) != 0) it.frame->Unmark();
    }
    CDocFrameTable& table_;
};

}  // namespace

void WriteTransferFrames(CDocFrameTable& table, std::span<const uint32_t> frames, plat::IStorage* storage) {
    const CMarkedFrames marked(table, frames);
    // Every listed frame is the table's: a frame the table does not hold would not be written.
    if (table.GetMarkedCount() != static_cast<int32_t>(frames.size())) throw CpErrorCode(transfer_code::kBadStructure);
    const CDocElementInfo info;
    CFrameStreamSet streams(&table, storage, CFrameStreamSet::Mode::kSaveSelection, &info);
    table.SetTransferStreams(&streams);
    const int32_t written = table.CopySelectedFrames(0, 1);
    table.SetTransferStreams(nullptr);
    if (written != 1) throw CpErrorCode(transfer_code::kWriteFailed);
}

void NoteFrameTypes(const CDocFrameTable& table, std::span<const uint32_t> frames, CPasteProperty& property) {
    for (const uint32_t frame : frames) {
        const int16_t type = table.GetFrameType(static_cast<int32_t>(frame));
        property.type1Frames = property.type1Frames || type == kParagraphFrameType;
        property.type2Frames = property.type2Frames || type == kPageFrameType;
        property.otherFrames = property.otherFrames || (type != kParagraphFrameType && type != kPageFrameType);
    }
}

}  // namespace vlk
