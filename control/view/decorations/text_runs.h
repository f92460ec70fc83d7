#pragma once
// The text runs of a line: its characters gathered by look, so that each look's characters are
// drawn with one text output. An item joins the current run when its look and its vertical
// position equal the run's; else the current run is kept aside and the kept run of the new look
// at that position is resumed, or a new run starts at the item. Edit-mark items are not text
// runs (the space marks draw them).

#include <cstdint>
#include <string>
#include <vector>

#include "control/view/decorations/deco_item.h"

namespace vlk {

struct CLineDrawContext;

// One run: its look, start (line coordinates), codes and the x offset of each character from
// the start, followed by the offset of the end of the last character.
struct CTextRun {
    CCharLook look;
    plat::gfx::Point start;
    std::u16string codes;
    std::vector<int32_t> offsets;
};

class CTextRunCollector {
public:
    explicit CTextRunCollector(const CLineDrawContext& context) : context_(context) {}

    void Add(const CCharLook& look, const CDecoItem& item);
    // Draws every run and forgets them.
    void Draw();
    // The current run and the kept ones, the current last.
    std::vector<CTextRun> Runs() const;

private:
    void Keep();
    void DrawRun(const CTextRun& run);

    const CLineDrawContext& context_;
    std::vector<CTextRun> kept_;
    std::vector<CTextRun> current_;  // none or one
};

// The point a look's text stands on for an item: on its base line (the middle of the item's
// box in a vertical line), or its top for a look aligned by its box.
plat::gfx::Point TextPoint(const CCharLook& look, const CDecoItem& item);

}  // namespace vlk
