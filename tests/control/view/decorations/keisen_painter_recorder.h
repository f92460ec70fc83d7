#pragma once
// A ruled-line painter that records what it is asked to draw, for tests that check the lines,
// corners, segments and cell fills of table rows.

#include <vector>

#include "control/view/decorations/keisen_entries.h"

namespace vlk::testing {

class KeisenRecorder : public IKeisenPainter {
public:
    struct LineCall {
        plat::gfx::Point from;
        plat::gfx::Point to;
        CRirPenTriple pen;  // the pen selected when it was drawn
    };
    struct RectCall {
        plat::gfx::Rect rect;
        KeisenRectPens pens;
        int32_t kind;
        uint32_t brush;  // colour of the brush selected, 0 without one
    };

    void PushPen(const CRirPenTriple& pen) override { pens_.push_back(pen); }
    void PopPen() override {
        if (pens_.empty()) ++unbalanced;
        else pens_.pop_back();
    }
    void Line(plat::gfx::Point from, plat::gfx::Point to) override {
        lines.push_back({from, to, pens_.empty() ? CRirPenTriple{} : pens_.back()});
    }
    void RuledRect(const plat::gfx::Rect& rect, const KeisenRectPens& pens, int32_t kind) override {
        rects.push_back({rect, pens, kind, brushes_.empty() ? 0u : brushes_.back()});
    }
    struct FillCall {
        plat::gfx::Rect rect;
        int32_t style;
        uint32_t colour;
    };

    void PushBrush(int32_t /*style*/, uint32_t colour) override { brushes_.push_back(colour); }
    void Fill(const plat::gfx::Rect& rect, int32_t style, uint32_t colour) override {
        fills.push_back({rect, style, colour});
    }
    void PopBrush() override {
        if (brushes_.empty()) ++unbalanced;
        else brushes_.pop_back();
    }
    // Marks the colour so that tests see it went through the device.
    uint32_t DeviceColour(uint32_t colour) override { return colour ^ 0x010101; }

    bool Balanced() const { return unbalanced == 0 && pens_.empty() && brushes_.empty(); }

    std::vector<LineCall> lines;
    std::vector<RectCall> rects;
    std::vector<FillCall> fills;
    int unbalanced = 0;

private:
    std::vector<CRirPenTriple> pens_;
    std::vector<uint32_t> brushes_;
};

}  // namespace vlk::testing
