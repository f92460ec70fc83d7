#pragma once
// The extended pen of ruled lines, character decorations and ruled-line objects, the pen triple
// that ruled-line entries and segments carry, and the colour a ruled line takes on a canvas.
//
// Kinds 0 to 16 (the graphics layer's ext_pen_styles.h draws them): 0 nothing, 1 single,
// 2 double, 3 triple, 4 to 6 dotted single/double/triple, 7 bold, 8 and 9 dashed single/double,
// 10 and 11 chain single/double, 12 and 13 two-dot chain single/double, 14 extra bold, 15 light
// single, 16 solid band. A kind outside 0 to 16 is kept but draws nothing.

#include <array>
#include <cstdint>

#include "platform/gfx/colour.h"
#include "platform/gfx/gdi_objects.h"

namespace vlk {

class CRirCanvas;

// The width factors (sixteenths) of kinds 0 to 16; 0 outside the table.
int32_t ExtPenWidthFactor(int32_t kind);

// The plain kind of a code 0 to 15: {0, 1, 2, 3, 1, 2, 3, 7, 1, 2, 1, 2, 1, 2, 7, 3} (dotted,
// dashed and chained lines become solid ones of their count); 0 (nothing) outside the table.
// The kinds of ruled-line sides at a double joint and the canvas line style of object lines.
int32_t ExtPenPlainKind(int32_t code);

// A pen of a ruled-line entry or segment side: {kind, colour, width}, width as given (before the
// kind's factor).
struct CRirPenTriple {
    int32_t kind = 0;
    plat::gfx::Colour colour = 0;
    int32_t width = 0;
    friend bool operator==(const CRirPenTriple&, const CRirPenTriple&) = default;
    // Half the drawn width: width x factor (kind) / 16 / 2 for kinds up to 15, else 0.
    int32_t HalfWidth() const;
};

class CRirExtPen {
public:
    // Kind 0 (draws nothing).
    CRirExtPen() = default;
    // Width is the given width; the pen keeps width x factor (kind) / 16.
    CRirExtPen(int32_t kind, plat::gfx::Colour colour, int32_t givenWidth);
    explicit CRirExtPen(const CRirPenTriple& triple) : CRirExtPen(triple.kind, triple.colour, triple.width) {}
    // Copies take the joins and link colours as they stand.
    CRirExtPen(const CRirExtPen&) = default;
    CRirExtPen& operator=(const CRirExtPen&) = default;

    // Joins two neighbouring pens with join j (0, 17, 18): when both kinds are not 0, a's end
    // join and b's start join become j, else 0; a's end link is a's colour and b's start link
    // b's colour.
    static void Join(CRirExtPen& a, CRirExtPen& b, int32_t join);
    // As Join, but both links are b's colour (the corner is drawn in the second side's colour).
    static void JoinInColourOf(CRirExtPen& a, CRirExtPen& b, int32_t join);

    int32_t Kind() const { return kind_; }
    int32_t Width() const { return width_; }
    plat::gfx::Colour Colour() const { return colour_; }
    int32_t StartJoin() const { return startJoin_; }
    int32_t EndJoin() const { return endJoin_; }
    void SetColour(plat::gfx::Colour colour) { colour_ = colour; }
    // The colours of the side's parts inside its start and end corners.
    void SetStartLink(plat::gfx::Colour colour) {
        hasStartLink_ = true;
        startLink_ = colour;
    }
    void SetEndLink(plat::gfx::Colour colour) {
        hasEndLink_ = true;
        endLink_ = colour;
    }
    // Sets the drawn width itself (no factor).
    void SetWidth(int32_t width) { width_ = width; }
    void SetKind(int32_t kind) { kind_ = kind; }
    void SetJoins(int32_t startJoin, int32_t endJoin) {
        startJoin_ = startJoin;
        endJoin_ = endJoin;
    }
    // The pen the graphics layer makes: kind, drawn width, colour, joins and link colours.
    plat::gfx::ExtPen ToGfx() const;

private:
    int32_t startJoin_ = 0;
    int32_t endJoin_ = 0;
    bool hasStartLink_ = false;
    bool hasEndLink_ = false;
    plat::gfx::Colour startLink_ = 0;
    plat::gfx::Colour endLink_ = 0;
    plat::gfx::Colour colour_ = 0;
    int32_t width_ = 0;
    int32_t kind_ = 0;
};

// Joins four side pens (top, right, bottom, left) around a rectangle in the ring D-A, A-B, B-C,
// C-D with the corner joins given in that order (each by CRirExtPen::Join).
void JoinRing(std::array<CRirExtPen, 4>& sides, const std::array<int32_t, 4>& joinsDaAbBcCd);

// The colour a ruled line is drawn in on the canvas: unchanged on a printer canvas, else mixed at
// 60 with the device's reference colour (its background colour).
plat::gfx::Colour RuledLineDeviceColour(const CRirCanvas& canvas, plat::gfx::Colour colour);

}  // namespace vlk
