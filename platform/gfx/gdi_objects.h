#pragma once
// Pens, brushes, fonts and regions, and the table of a device that holds them under 32-bit
// handles. Handles 1 to 4 are the stock pen, brush, font and extended pen; they are never
// deleted.

#include <cstdint>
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

struct Brush {
    bool hollow = false;  // fills nothing
    Colour colour = kWhite;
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

// The pen of ruled lines and character decorations. Kind 0 draws nothing; the other kinds
// (1 to 16) draw, for now, one solid line of the pen's width: their line patterns are not yet
// drawn. The joins name how the pen meets its neighbours around a rectangle (0 none).
struct ExtPen {
    int32_t kind = 0;
    int32_t width = 0;  // logical units; 0 is one pixel
    Colour colour = kBlack;
    int32_t startJoin = 0;
    int32_t endJoin = 0;
};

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
