#pragma once
// The character decorations of one line: each decoration collects runs (consecutive items with
// the same kind and colour merged into one rectangle, in line coordinates) while the line is
// fed, and draws them when it is flushed. The line decorator owns one of each class and feeds
// them; drawing reports no errors (a missing pen, brush or font draws nothing).
//
// Kinds: a run kind of 0 means no run. Line decorations take an extended-pen kind (1-16; the
// marker lines pack a style above the pen kind in the low 8 bits), rectangle decorations a
// brush kind + 1 (17 is the solid brush 16), the density decoration its density (the shading of
// kind / 10 per cent of the colour over white), the dot decoration its dot kind.

#include <array>
#include <cstdint>
#include <vector>

#include "control/view/canvas/rir_ext_pen.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;
struct CDecoItem;
struct CLineDrawContext;

// One run: its kind, rectangle (line coordinates) and colour.
struct CDecoRun {
    int32_t kind = 0;
    plat::gfx::Rect rect;
    plat::gfx::Colour colour = 0;
};

class CDecoration {
public:
    // butt: when 1, a pending run ended by a run of another kind or colour is extended to the
    // new run's left edge.
    CDecoration(const CLineDrawContext& context, int32_t butt);
    virtual ~CDecoration();
    CDecoration(const CDecoration&) = delete;
    CDecoration& operator=(const CDecoration&) = delete;

    // Ends the pending run (stored when its rectangle is not empty); with draw, draws every
    // stored run; then clears the pending run and the stored runs.
    virtual void Flush(bool draw);
    // Widens a pending run by the item's left and right spacing (not for items with flag
    // 0x40000): a spacing item continues a run instead of breaking it.
    virtual void Extend(const CDecoItem& item);
    // Draws one run; called by Flush with the run selected as pending.
    virtual void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) = 0;
    // Adds the item's rectangle as a run of kind and colour: joins the pending run when both
    // are equal, else stores the pending run and opens the new one. Kind 0 or no item ends the
    // pending run.
    virtual void AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item);
    // The rectangle of an item's run, in line coordinates.
    virtual plat::gfx::Rect RunRect(const CDecoItem& item) const;
    // Pushes a copy mode and an extended pen of the run kind and colour (the context's default
    // colour when 0); RestorePen pops both. SelectPen answers whether the pen was pushed.
    virtual bool SelectPen(CRirCanvas& canvas);
    virtual void RestorePen(CRirCanvas& canvas);
    virtual void StoreRun();
    virtual void SelectRun(size_t index);

    bool HasPendingRun() const { return pending_.kind != 0; }
    // Ends the pending run when there is one.
    void EndRun() {
        if (HasPendingRun()) AddRun(0, 0, nullptr);
    }
    void SetOverhang(bool on) { overhang_ = on; }
    const CDecoRun& PendingRun() const { return pending_; }
    const std::vector<CDecoRun>& StoredRuns() const { return runs_; }

protected:
    const CLineDrawContext& Context() const { return context_; }
    // The rectangle every run starts from: the item's box, widened by its spacing (unless
    // its character type is 65, 66 or -1) and by the overhang.
    plat::gfx::Rect BaseRect(const CDecoItem& item) const;
    // Moves top and bottom out by amount, held to the context's cap, when the base character
    // size is 1763 or more or the height is below it.
    plat::gfx::Rect Thicken(plat::gfx::Rect rect, int32_t amount, int32_t height) const;
    // The default colour for a run colour of 0.
    plat::gfx::Colour RunColour(plat::gfx::Colour colour) const;
    // Pushes the copy mode and an extended pen of penKind in the run colour; RestorePen pops.
    bool SelectLinePen(CRirCanvas& canvas, int32_t penKind);
    // A line across the run at its top, middle or bottom with the run's pen (SelectPen).
    enum class LineEdge { kTop, kMiddle, kBottom };
    void DrawEdgeLine(const plat::gfx::Rect& rect, LineEdge edge);
    // Whether the pending run's right edge is moved to a new run's left edge.
    int32_t Butt() const { return butt_; }
    CDecoRun& Pending() { return pending_; }
    std::vector<CDecoRun>& Runs() { return runs_; }

private:
    CDecoRun pending_;
    const CLineDrawContext& context_;
    int32_t butt_;
    std::vector<CDecoRun> runs_;
    bool overhang_ = false;
};

// Underline: a line at the bottom of the run (the top in a vertical line).
class CDecoUnderLine : public CDecoration {
public:
    explicit CDecoUnderLine(const CLineDrawContext& context, int32_t butt = 1) : CDecoration(context, butt) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    plat::gfx::Rect RunRect(const CDecoItem& item) const override;
};

// Marker line of marked items (field marks, tabs, ...): the style of the item's character
// type; adjacent runs of equal pen kind and colour that do not join leave a 60-unit gap.
class CDecoCFrameLine : public CDecoUnderLine {
public:
    explicit CDecoCFrameLine(const CLineDrawContext& context) : CDecoUnderLine(context, 0) {}
    void AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item) override;
    plat::gfx::Rect RunRect(const CDecoItem& item) const override;
    // The pen of the packed style's pen kind (its low 8 bits).
    bool SelectPen(CRirCanvas& canvas) override;
    // The packed style and colour of an item; false (kind 0) when it has none.
    virtual bool ItemStyle(const CDecoItem& item, int32_t& kind, plat::gfx::Colour& colour) const;
};

// The overflow line under items that ran past the line's end (kind 0xFF01, red).
class CDecoOverflowLine : public CDecoCFrameLine {
public:
    CDecoOverflowLine(const CLineDrawContext& context, bool enabled) : CDecoCFrameLine(context), enabled_(enabled) {}
    bool Enabled() const { return enabled_; }

private:
    bool enabled_;
};

// The overflow mark of ruled-line cells: ">" at the run's right end on the base line.
class CDecoKeiOverflowLine : public CDecoCFrameLine {
public:
    CDecoKeiOverflowLine(const CLineDrawContext& context, bool enabled) : CDecoCFrameLine(context), enabled_(enabled) {}
    bool Enabled() const { return enabled_; }
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;

private:
    bool enabled_;
};

// Overline: a line at the top of the run (the bottom in a vertical line).
class CDecoUpperLine : public CDecoration {
public:
    explicit CDecoUpperLine(const CLineDrawContext& context) : CDecoration(context, 1) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    plat::gfx::Rect RunRect(const CDecoItem& item) const override;
};

// Strike-through: a line halfway between top and bottom.
class CDecoCenterLine : public CDecoration {
public:
    explicit CDecoCenterLine(const CLineDrawContext& context) : CDecoration(context, 1) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
};

// Rectangle decorations: the run filled with a brush of kind (run kind - 1).
class CDecoRect : public CDecoration {
public:
    explicit CDecoRect(const CLineDrawContext& context, int32_t butt = 1) : CDecoration(context, butt) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    plat::gfx::Rect RunRect(const CDecoItem& item) const override;
    // Pushes the mode and the run's brush; RestoreBrush pops both. False when nothing was
    // pushed (a brush kind outside the table).
    virtual bool SelectBrush(CRirCanvas& canvas);
    virtual void RestoreBrush(CRirCanvas& canvas);

protected:
    // The run rectangle in device coordinates, normalised and grown by one device pixel.
    plat::gfx::Rect DeviceRect(const plat::gfx::Rect& rect) const;
    // The brush kind and colour of the selected run.
    virtual int32_t BrushKind() const;
    virtual plat::gfx::Colour BrushColour() const;
    // Fills a device rectangle with the run's brush.
    void FillRun(const plat::gfx::Rect& deviceRect);
};

class CDecoReverseRect : public CDecoRect {
public:
    explicit CDecoReverseRect(const CLineDrawContext& context) : CDecoRect(context) {}
};

class CDecoPatternRect : public CDecoRect {
public:
    explicit CDecoPatternRect(const CLineDrawContext& context) : CDecoRect(context) {}
};

// Shading: the solid brush in the shading of (run kind / 10) per cent of the run colour over white.
class CDecoDensity : public CDecoRect {
public:
    explicit CDecoDensity(const CLineDrawContext& context) : CDecoRect(context) {}

protected:
    int32_t BrushKind() const override;
    plat::gfx::Colour BrushColour() const override;
};

// Summary highlight in the colour of the item's summary level.
class CDecoSummarize : public CDecoRect {
public:
    explicit CDecoSummarize(const CLineDrawContext& context) : CDecoRect(context) {}
};

// The five colours of a raised button; the defaults are those used when the system colours
// cannot be read.
struct CButtonColours {
    plat::gfx::Colour face = 0xC0C0C0;
    plat::gfx::Colour light = 0xC0C0C0;
    plat::gfx::Colour highlight = 0xFFFFFF;
    plat::gfx::Colour shadow = 0x808080;
    plat::gfx::Colour darkShadow = 0;
};

// Macro buttons: a face-coloured box with 50-wide bevels and a black outline.
class CDecoMacroButton : public CDecoRect {
public:
    CDecoMacroButton(const CLineDrawContext& context, const CButtonColours& colours)
        : CDecoRect(context), colours_(colours) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    const CButtonColours& Colours() const { return colours_; }
    bool Enabled() const { return enabled_; }

private:
    CButtonColours colours_;
    bool enabled_ = true;
};

// Borders: each run draws as a box of four extended pens, whose start and end sides draw only
// where the border starts and ends in the run (a border cut by the line's end is open there).
class CDecoBoundLine : public CDecoRect {
public:
    explicit CDecoBoundLine(const CLineDrawContext& context) : CDecoRect(context, 0) {}
    void Flush(bool draw) override;
    void Extend(const CDecoItem& item) override;
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    void StoreRun() override;
    void SelectRun(size_t index) override;
    // Feeds the border of an item, kind 0 included (it ends the pending run): every feed first
    // reopens a closed border; a start ends the pending run and marks the start side; an end
    // marks the end side and ends the run at once, closing the border (a spacing item that
    // follows then widens the closed run).
    void AddBorder(int32_t kind, plat::gfx::Colour colour, const CDecoItem& item);
    // The pens of the sides top, right, bottom, left of a run: the start side (left; top in a
    // vertical line) draws only where the border starts, the end side (right; bottom) only
    // where it ends; neighbouring drawn sides are joined (17, in the second side's colour).
    std::array<CRirExtPen, 4> SidePens(int32_t kind, plat::gfx::Colour colour, bool starts, bool ends) const;

protected:
    // The side flags of the selected run (while it draws) or of the pending one.
    bool StartsHere() const { return sides_.start; }
    bool EndsHere() const { return sides_.end; }

private:
    struct Sides {
        bool start = false;
        bool end = false;
    };
    Sides sides_;
    std::vector<Sides> runSides_;
    bool closed_ = false;
};

// Shaped tags of tag items (character types 0x3F and 0x40), filled polygons.
class CDecoTag : public CDecoRect {
public:
    explicit CDecoTag(const CLineDrawContext& context) : CDecoRect(context) {}
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    void StoreRun() override;
    void SelectRun(size_t index) override;
    void Flush(bool draw) override;
    // Feeds an item: its tag kind and colour (an item with flag 0x40000 first ends the run).
    void AddItem(const CDecoItem& item);
    // 1-3 for a tag record's first byte 0-2 (character type 0x3F), 4 for type 0x40, else 0.
    int32_t TagKind(const CDecoItem& item) const;
    static plat::gfx::Colour TagColour(int32_t kind);
    // The corners of a kind's shape on a rectangle: eight for kind 3, four for kinds 1, 2, 4,
    // none for others.
    static void TagShape(int32_t kind, const plat::gfx::Rect& rect, std::vector<plat::gfx::Point>& points);
    bool Enabled() const { return enabled_; }

protected:
    // Tags fill with the solid brush whatever their kind.
    int32_t BrushKind() const override;

private:
    std::vector<std::vector<plat::gfx::Point>> runPoints_;
    std::vector<plat::gfx::Point> points_;
    bool enabled_ = true;
};

// Emphasis dots: a comma (kind 1) or a dot (kind 2) above every character of the run.
class CDecoDot : public CDecoration {
public:
    explicit CDecoDot(const CLineDrawContext& context) : CDecoration(context, 1) {}
    void Flush(bool draw) override;
    void AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item) override;
    void DrawRun(int32_t kind, plat::gfx::Colour colour, const plat::gfx::Rect& rect) override;
    plat::gfx::Rect RunRect(const CDecoItem& item) const override;
    void StoreRun() override;
    void SelectRun(size_t index) override;

private:
    // Where a run's positions lie in the offset arrays, and its first point.
    struct Positions {
        size_t first = 0;
        int64_t count = -1;  // -1 while the run is open
        plat::gfx::Point base;
    };
    std::vector<int32_t> xOffsets_, yOffsets_;
    Positions open_;
    std::vector<Positions> runPositions_;
};

}  // namespace vlk
