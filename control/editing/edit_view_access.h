#pragma once
// What the engine reads of the view through the edit root object's view site: whether the
// draft or the print screen is shown and whether hidden lines are shown.

#include "control/editing/edit_view_site.h"

namespace vlk {

class CEditPublic;

class CViewAccess {
public:
    explicit CViewAccess(const CEditPublic& root);

    // The pane manager's default view settings have screen type 0; false without settings.
    bool IsDraftScreen() const;
    // The active tile's view settings have screen type 2.
    bool IsPrintScreen() const;
    bool ShowsHiddenParas() const;

private:
    IEditViewSite& site_;
};

}  // namespace vlk
