#pragma once
// Pens, brushes, fonts and regions, and the table of a device that holds them under 32-bit
// handles. Handles 1 to 4 are the stock pen, brush, font and extended pen; they are never
// deleted.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/gfx/colour.h"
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

struct Font {
    std::u16string face;
    int32_t height = 0;      // logical units
    int32_t width = 0;       // 0: the face's own
    int32_t escapement = 0;  // tenths of a degree
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = 0;
};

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
