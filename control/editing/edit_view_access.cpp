/*
 * Asks the view site afresh on each call; the draft test reads the default screen type but the
 * print test the active tile's, so both can hold at once.
 */
#include "control/editing/edit_view_access.h"

#include "control/editing/edit_public.h"

namespace vlk {

namespace {

constexpr int32_t kDraftScreen = 0;
constexpr int32_t kPrintScreen = 2;

}  // namespace

CViewAccess::CViewAccess(const CEditPublic& root) : site_(root.ViewSite()) {}

bool CViewAccess::IsDraftScreen() const {
    return site_.DefaultScreenType() == kDraftScreen;
}

bool CViewAccess::IsPrintScreen() const {
    return site_.ActiveTileScreenType() == kPrintScreen;
}

bool CViewAccess::ShowsHiddenParas() const {
    return site_.ShowsHiddenParas();
}

}  // namespace vlk
