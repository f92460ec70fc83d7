#pragma once
// A figure frame (kind 4): places one drawing figure of the document's figure manager on the
// page. The frame holds only its figure number, the index of the figure's entry in the figure
// manager; the entry and the drawing data live in the manager. Its record in the Figure stream
// is the entry's stored words (figure_record.h). Every operation that needs the figure manager
// fails without one.

#include <cstdint>

#include "control/frames/doc_frame.h"

namespace vlk {

class CFigureManager;

class CFigureDocFrame final : public CDocFrame {
public:
    CFigureDocFrame();
    ~CFigureDocFrame() override;

    uint16_t GetKind() const override { return kFigure; }
    int32_t GetFigureNumber() const override { return figureNumber_; }
    // Records undo 57 when the number changes.
    void SetFigureNumber(int32_t number);
    // Whether the figure number names an entry in use of the figure manager; 0 without one.
    int32_t IsFigureValid() const;

    // Moves the figure to the destination of layout kind `layoutKind` and id `id`, its top left
    // corner at (x, y): within its page when the destination is its own.
    void Place(int32_t layoutKind, int32_t id, int32_t x, int32_t y) override;
    // Turns the figure against the orientation and swaps the frame's width and height.
    void ApplyOrientation(int32_t orientation) override;
    int32_t CapabilityA() const override { return 1; }
    int32_t CapabilityB() const override { return 1; }

    // The figure record into the Figure stream; a selection save first copies figures that
    // leave their destination into the selection's body or footnote drawing data.
    [[nodiscard]] int32_t Save(CFrameStreamSet& streams) override;
    // A figure record from the Figure stream, added to the figure manager as a new entry (an
    // insertion records it for undo and turns destination kinds 0 and 2 into 3 and 4).
    [[nodiscard]] int32_t Load(CFrameStreamSet& streams) override;
    // Maps a layout-box destination to the box's new index; 0 when the box was not inserted.
    [[nodiscard]] int32_t AfterInsertLoad(CIndexMap& indexMap) override;

    // Code 57 pushes the figure number before the record; the others are the base's.
    [[nodiscard]] int32_t RecordUndo(uint32_t code) override;
    [[nodiscard]] int32_t RestoreUndo(CUndoJournal& journal, uint32_t code) override;
    // Records undo 50 and 57, then removes the figure from the manager with its undo record;
    // nothing without a figure manager.
    void Detach() override;
    // Records undo 57 and then 50.
    void Discard() override;

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;
    // The table's figure manager; null without a table or when it cannot be made.
    CFigureManager* Manager() const;

    int32_t figureNumber_ = -1;
};

}  // namespace vlk
