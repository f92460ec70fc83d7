#pragma once
// The root of the objects that the document model's area-object factory makes (area contexts,
// text accessors, the item probe). The caller owns what it gets and lets it go with Release.

namespace vlk {

class CAreaObject {
public:
    virtual ~CAreaObject() = default;
    void Release() { delete this; }

protected:
    CAreaObject() = default;
    CAreaObject(const CAreaObject&) = delete;
    CAreaObject& operator=(const CAreaObject&) = delete;
};

}  // namespace vlk
