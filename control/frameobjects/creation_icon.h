#pragma once
// The icon a new embedded item is created with: a copy of the icon record asked for, its
// picture built, and that picture as the medium the item's creation takes; and the icon part of
// the creation's finish.

#include "control/frames/icon_label.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

class CVadFrameInfo;

class CCreationIcon {
public:
    // With iconic the record's picture is built (from the fallback files where its own file
    // gives no icon); without, or when no picture can be built, the item shows its content.
    CCreationIcon(bool iconic, const CIconLabel& icon);
    // Releases the picture unless a creation took it.
    ~CCreationIcon();
    CCreationIcon(const CCreationIcon&) = delete;
    CCreationIcon& operator=(const CCreationIcon&) = delete;

    // Whether the item is made to show the icon.
    bool IsIconic() const { return picture_.tymed != 0; }
    // The picture a creation is given; null when the item shows its content.
    const plat::StgMedium* Picture() const { return IsIconic() ? &picture_ : nullptr; }
    // Passes a creation's result on, noting that a creation which succeeded took the picture.
    plat::HRESULT Created(plat::HRESULT result);
    // The finish of a made item: shown as an icon or not, as made; its icon record becomes the
    // one asked for (with the fallback file and index the picture came from, and a copy of the
    // picture).
    void FinishItem(CVadFrameInfo& item) const;

private:
    CIconLabel record_;
    plat::StgMedium picture_{};
    bool made_ = false;
};

}  // namespace vlk
