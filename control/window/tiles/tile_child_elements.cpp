// The tile's bottom-ruler elements and their font.

#include <algorithm>

#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// The elements' face (the control's string 141) and font description.
constexpr std::u16string_view kElementFace = u"ＭＳ Ｐゴシック";
constexpr int32_t kElementFontHeight = -12;
constexpr uint8_t kShiftJisCharset = 128;

}  // namespace

// The font is built in a local and moved in last, so running out of memory while the face is
// copied leaves elementFont_ as it was.
void CTileChild::MakeElementFont() {
    plat::gfx::Font font;
    font.face = std::u16string(kElementFace);
    font.height = kElementFontHeight;
    font.charset = kShiftJisCharset;
    elementFont_ = std::move(font);
}

// The cast gives null both for a missing pane and for a pane of another class; either way nothing
// is refreshed.
void CTileChild::RefreshBottomRuler() const {
    if (auto* ruler = dynamic_cast<CTileBottomRuler*>(GetPane(kPaneBottomRuler))) ruler->Refresh();
}

// Takes ownership of the element. The index is clamped to the list: with three elements, -1
// inserts at the front and 10 appends. A null element changes nothing and tells nobody.
void CTileChild::AddElement(std::unique_ptr<CRulerElement> element, int32_t index) {
    if (!element) return;
    if (const CTilePane* ruler = GetPane(kPaneBottomRuler)) element->SetOwnerWindow(ruler->GetHandle());
    const auto at = static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(elements_.size())));
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(at), std::move(element));
    NotifyElementsChanged();
}

// Erasing destroys the element, so pointers got earlier from GetElement dangle afterwards. With
// duplicate identifiers just the first one goes.
int32_t CTileChild::RemoveElement(int32_t id) {
    const int32_t index = FindElement(id);
    if (index < 0) return 0;
    elements_.erase(elements_.begin() + index);
    NotifyElementsChanged();
    return 1;
}

int32_t CTileChild::FindElement(int32_t id) const {
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i]->GetId() == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// An unknown identifier becomes index -1, which GetElementAt answers with null.
CRulerElement* CTileChild::GetElement(int32_t id) const { return GetElementAt(FindElement(id)); }

CRulerElement* CTileChild::GetElementAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return nullptr;
    return elements_[static_cast<size_t>(index)].get();
}

void CTileChild::SetElementNumber(int32_t id, int32_t number, int32_t redraw) {
    CRulerElement* element = GetElement(id);
    // An element that shows no number yet is set even when its stored number already equals the
    // new one.
    if (element != nullptr && (!element->ShowsNumber() || element->GetNumber() != number)) element->SetNumber(number, redraw);
}

void CTileChild::NotifyElementsChanged() {
    const plat::win::WindowHandle tile = GetHandle();
    // The element list can change without a live tile window; there are then no child panes to
    // tell.
    if (tile == 0 || !plat::win::IsWindow(tile)) return;
    for (plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
        if (auto* pane = dynamic_cast<CTilePane*>(plat::win::WindowObject::FromHandle(child))) pane->OnElementsChanged();
    }
}

}  // namespace vlk
