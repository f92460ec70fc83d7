/*
 * Holds a device's drawing objects in a map from handle to variant and reads the "@" mark of face
 * names. The constructor enters the stock objects, Add numbers new ones after them and Remove
 * refuses to take them out.
 */
#include "platform/gfx/gdi_objects.h"

#include "platform/text/text_services.h"

namespace plat::gfx {

ObjectTable::ObjectTable() {
    objects_.emplace(kStockPen, Pen{});
    objects_.emplace(kStockBrush, Brush{});
    objects_.emplace(kStockFont, Font{});
    objects_.emplace(kStockExtPen, ExtPen{});
}

ObjectHandle ObjectTable::Add(GraphicsObject object) {
    // The stock objects count towards the limit. Stopping here also means the search below finds a
    // free handle.
    if (objects_.size() >= kMaxDeviceObjects) return 0;
    // Handles are not reused until the counter wraps; then the next free one is taken.
    while (next_ <= kStockExtPen || objects_.count(next_)) ++next_;
    const ObjectHandle handle = next_++;
    objects_.emplace(handle, std::move(object));
    return handle;
}

const GraphicsObject* ObjectTable::Find(ObjectHandle handle) const {
    // The pointer stays good while other objects come and go, until this one is removed.
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

GraphicsObject* ObjectTable::Find(ObjectHandle handle) {
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
}

bool ObjectTable::Remove(ObjectHandle handle) {
    if (handle <= kStockExtPen) return false;
    return objects_.erase(handle) == 1;
}

// Rests on ObjectKind listing the kinds in the variant's order.
ObjectKind KindOf(const GraphicsObject& object) { return static_cast<ObjectKind>(object.index()); }

namespace {

// The view points into the caller's string, which must outlive it.
std::u16string_view WithoutVerticalMark(std::u16string_view face) {
    if (!face.empty() && face.front() == u'@') face.remove_prefix(1);
    return face;
}

}  // namespace

std::u16string_view PlainFaceName(const Font& font) { return WithoutVerticalMark(font.face); }

bool IsEditMarkFace(std::u16string_view face) { return WithoutVerticalMark(face) == kEditMarkFaceName; }

bool IsVerticalFont(const Font& font) { return font.vertical || (!font.face.empty() && font.face.front() == u'@'); }

}  // namespace plat::gfx
