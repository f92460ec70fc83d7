#pragma once
// What the container asks of an embedded object: the object's server side is outside the
// control, so an item reaches its object only through these interfaces.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gfx/geometry.h"

namespace vlk {

class CVadFrameInfo;

// The object's hit interface: whether a point hits the object drawn in a rectangle.
class IObjectHitQuery {
public:
    virtual ~IObjectHitQuery() = default;
    // 1 for a hit.
    virtual int32_t HitQuery(plat::gfx::Point point, const plat::gfx::Rect& rect) = 0;
};

// The object's vertical baseline metrics.
struct BaselineMetrics {
    bool valid = false;
    int32_t m1 = 0;
    int32_t m2 = 0;
    int32_t m3 = 0;
};

class IEmbeddedObject {
public:
    virtual ~IEmbeddedObject() = default;
    // The hit interface; null when the object has none.
    virtual std::shared_ptr<IObjectHitQuery> QueryHitInterface() = 0;
    virtual bool HasBaselineMetrics() const = 0;
    // False when the object gives no metrics.
    virtual bool GetBaselineMetrics(int32_t& m1, int32_t& m2, int32_t& m3) = 0;
    // The extent the object reports; nullopt until it reports one.
    virtual std::optional<plat::gfx::Size> GetNaturalExtent() const = 0;
    // Whether the object's class offers an outline rectangle within a text band.
    virtual bool OffersOutline() const = 0;
    // The part of the object that text must avoid within band, for the item at position;
    // nullopt when the object gives none.
    virtual std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect& band, plat::gfx::Point position) = 0;
    virtual bool IsRunning() const = 0;
    // Sets the object's extent, running it when needed; false (nothing changed) for an object
    // that does not recompose on resize.
    virtual bool SetExtent(plat::gfx::Size /*extent*/) { return false; }
    // Stops a running object without saving it.
    virtual void Close() = 0;
};

// Makes the object of an item from the document's storage; null when it cannot.
class IEmbeddedObjectLoader {
public:
    virtual std::unique_ptr<IEmbeddedObject> LoadObject(const CVadFrameInfo& item) = 0;

protected:
    ~IEmbeddedObjectLoader() = default;
};

}  // namespace vlk
