#pragma once
// Pens, brushes, fonts and regions, and the table of a device that holds them under 32-bit
// handles. Handles 1 to 4 are the stock pen, brush, font and extended pen; they are never
// deleted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"

namespace plat::gfx {

enum class PenStyle : int32_t {
    kSolid = 0,
    kDot = 1,
    kDash = 2,
    kDashDot = 3,
    kDashDotDot = 4,
    kNull = 5,  // draws no outline
};

struct Pen {
    PenStyle style = PenStyle::kSolid;
    int32_t width = 0;  // logical units; 0 is one pixel at any scale
    Colour colour = kBlack;
};

// Brush kinds (ext_pen_styles.h): 16 solid, 0 to 15 hatches and dot screens over an 8-by-8
// pixel cell fixed to the device; a kind outside 0 to 16 fills nothing.
constexpr int32_t kBrushSolid = 16;

struct Brush {
    bool hollow = false;  // fills nothing
    Colour colour = kWhite;
    int32_t kind = kBrushSolid;
};

// Text alignment bits of a font: where the point given to text output lies on the text.
namespace text_align {
inline constexpr uint32_t kTop = 0;        // the top of the em box (in vertical text: its right edge)
inline constexpr uint32_t kRight = 2;      // the point is the end of the text along its line
inline constexpr uint32_t kCentre = 6;     // the point is the middle of the text along its line
inline constexpr uint32_t kAlongMask = 6;
inline constexpr uint32_t kBottom = 8;     // the bottom of the em box (vertical text: its left edge)
inline constexpr uint32_t kBaseline = 24;  // the baseline (vertical text: the middle of the column)
inline constexpr uint32_t kAcrossMask = 24;
inline constexpr uint32_t kGlyphCentred = 0x60;  // both bits: each glyph is centred on its own position
inline constexpr uint32_t kMiddle = 128;   // the middle of the em box across the line (over kAcrossMask)
}  // namespace text_align

// Outline and shadow of drawn text.
struct TextEffects {
    int32_t outlineKind = 0;          // 0: none; other kinds draw the glyph outlines only
    Colour outlineColour = kBlack;
    Point shadowOffset;               // logical units along x and y; (0, 0): no shadow
    Colour shadowColour = 0x808080;
    friend bool operator==(const TextEffects&, const TextEffects&) = default;
};

// A font (the text object of the device): face and size, the turn and the style, and what the
// text is drawn with. A face named with a leading "@", the vertical flag, or an escapement of
// 2700 on such a face set vertical text: lines run top to bottom, full-width characters stand
// upright (with their vertical alternates) and the others lie turned 90 degrees clockwise. Any
// other escapement turns the whole text counter-clockwise by that many tenths of a degree. The
// face "VellEditMark" (also with "@") draws the edit marks as our own strokes.
struct Font {
    std::u16string face;
    int32_t height = 0;      // logical units: the em (the sign is ignored)
    int32_t width = 0;       // logical width of a full-width character; 0: the em
    int32_t escapement = 0;  // tenths of a degree
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = 0;
    uint32_t alignment = 0;  // text_align bits
    bool vertical = false;
    Colour textColour = kBlack;
    Colour backColour = kWhite;  // the cells' background while the device background is opaque
    TextEffects effects;
    friend bool operator==(const Font&, const Font&) = default;
};

// Whether a face (with or without "@") is the edit-mark face (plat::kEditMarkFaceName).
bool IsEditMarkFace(std::u16string_view face);
// Whether the font sets vertical text, and its face name without the "@".
bool IsVerticalFont(const Font& font);
std::u16string_view PlainFaceName(const Font& font);

// The pen of ruled lines and character decorations. The kind (0 to 16, ext_pen_styles.h) gives
// the line pattern; 0 and kinds outside the table draw nothing. The width (logical units, 0 is
// one pixel) is the whole band the pattern's lines fill. The joins name how the pen meets its
// neighbour at its start and end around a rectangle: 0 none (the side ends at the corner), 17
// single corner (the side runs on over the neighbour's band), 18 double corner (the pattern's
// lines meet the neighbour's like mitred frames; rounded when the neighbour draws nothing).
// A link colour, when set, is the colour of the side's part inside the corner.
struct ExtPen {
    int32_t kind = 0;
    int32_t width = 0;
    Colour colour = kBlack;
    int32_t startJoin = 0;
    int32_t endJoin = 0;
    std::optional<Colour> startLink = std::nullopt;
    std::optional<Colour> endLink = std::nullopt;
};

constexpr int32_t kJoinNone = 0;
constexpr int32_t kJoinSingle = 17;
constexpr int32_t kJoinDouble = 18;

using ObjectHandle = uint32_t;
using GraphicsObject = std::variant<Pen, Brush, Font, ExtPen, Region>;

// The selectable kinds come first.
enum class ObjectKind { kPen = 0, kBrush = 1, kFont = 2, kExtPen = 3, kRegion = 4 };
constexpr int kSelectableKinds = 4;

constexpr ObjectHandle kStockPen = 1;
constexpr ObjectHandle kStockBrush = 2;
constexpr ObjectHandle kStockFont = 3;
constexpr ObjectHandle kStockExtPen = 4;  // kind 0: draws nothing
// The most objects one device holds at once; creation beyond it fails.
constexpr size_t kMaxDeviceObjects = 65536;

class ObjectTable {
public:
    ObjectTable();

    // 0 when the table is full.
    [[nodiscard]] ObjectHandle Add(GraphicsObject object);
    const GraphicsObject* Find(ObjectHandle handle) const;
    GraphicsObject* Find(ObjectHandle handle);
    // False for an unknown or stock handle.
    [[nodiscard]] bool Remove(ObjectHandle handle);

private:
    std::unordered_map<ObjectHandle, GraphicsObject> objects_;
    ObjectHandle next_ = kStockExtPen + 1;
};

ObjectKind KindOf(const GraphicsObject& object);

}  // namespace plat::gfx
