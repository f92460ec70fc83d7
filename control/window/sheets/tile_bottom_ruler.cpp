/*
 * Places the child windows of a tile's bottom ruler and paints the cells of the tile's elements
 * between them. LayOut gathers the client size, element widths and view settings into one input,
 * has LayOutBottomRuler work out the rectangles, then applies them to the buttons, scroll bar and
 * split box. It also stores elementsStart_, which painting and hit testing read later, so a layout
 * must run after a change of widths or settings before either gives matching cells. The buttons
 * are not held in members but looked up by control id whenever they are needed.
 */
#include "control/window/sheets/tile_bottom_ruler.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/ruler_frames.h"
#include "control/window/sheets/ruler_layout.h"
#include "control/window/sheets/vire_ruler_button.h"
#include "control/window/tiles/ruler_element.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/device.h"
#include "platform/util/utf16_string.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;
using plat::gfx::Rect;

namespace {

int32_t ButtonId(bool second) { return second ? ruler_child::kSecondButton : ruler_child::kFirstButton; }

}  // namespace

// Keeps one entry for each element, even for a width of 0, because HitTestMessageSlot uses the
// index in this list to fetch the element. With a start of 50 and widths 40, -5 and 30, the list
// is 40, 0, 30: a point at x 90 passes the first two cells and hits the third, whose right edge is
// 120.
std::vector<int32_t> CTileBottomRuler::ElementWidths() const {
    std::vector<int32_t> widths;
    const CTileChild* tile = GetTile();
    if (tile == nullptr) return widths;
    for (int32_t i = 0; i < tile->GetElementCount(); ++i) {
        widths.push_back(std::max(tile->GetElementAt(i)->GetWidth(), 0));
    }
    return widths;
}

void CTileBottomRuler::LayOut() {
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (!client) return;
    const CTileChild* tile = GetTile();
    const CViewSettings* settings = GetViewSettings();
    BottomRulerInput input;
    input.client = *client;
    input.markFlags = MarkFlags();
    // Without view settings the ruler is laid out as in the draft view.
    input.printImage = settings != nullptr && settings->GetScreenType() != kScreenDraft;
    for (const int32_t width : ElementWidths()) input.elementsWidth += width;
    const CTilePane* right = tile != nullptr ? tile->GetPane(kPaneRightRuler) : nullptr;
    const std::optional<Rect> rightClient = right != nullptr ? win::GetClientRect(right->GetHandle()) : std::nullopt;
    // A tile without a right ruler, or one whose client area cannot be read, counts as width 0.
    input.rightRulerWidth = rightClient ? static_cast<int32_t>(rightClient->Width()) : 0;
    input.barHeight = win::GetSystemMetrics(win::SM_CYHSCROLL);
    const BottomRulerLayout layout = LayOutBottomRuler(input);
    PlaceButton(false, layout.firstButton);
    PlaceButton(true, layout.secondButton);
    elementsStart_ = layout.elementsStart;
    PlaceScrollBar(layout.scrollBar);
    PlaceSplitBox(layout.splitBox, layout.keepSplitBox);
}

// An empty rectangle means the button is not to be shown, so an existing one is destroyed.
// Otherwise an existing button is only moved, and a new one is made when none is found, so
// repeated layouts do not pile up buttons.
void CTileBottomRuler::PlaceButton(bool second, const Rect& rect) {
    const win::WindowHandle button = win::GetDlgItem(GetHandle(), ButtonId(second));
    if (rect.IsEmpty()) {
        if (button != 0) static_cast<void>(win::DestroyWindow(button));  // our own child
        return;
    }
    if (button != 0) {
        static_cast<void>(win::MoveWindow(button, rect));
        return;
    }
    auto made = std::unique_ptr<CBottomRulerButton>(new (std::nothrow) CBottomRulerButton(second));
    // A button that cannot be made is left out; the ruler works without it. Once its window
    // exists the button belongs to it.
    if (made != nullptr && made->CreateWindowObject(u"", kStyleButton, rect, GetHandle(), ButtonId(second))) {
        // Ownership is given up only after the window was created; on failure the unique_ptr still
        // deletes the object.
        static_cast<void>(made.release());
    }
}

CBottomRulerButton* CTileBottomRuler::GetButton(bool second) const {
    const win::WindowHandle button = GetHandle() != 0 ? win::GetDlgItem(GetHandle(), ButtonId(second)) : 0;
    // The cast gives null when the window found belongs to another class, so callers must test the
    // result.
    return dynamic_cast<CBottomRulerButton*>(win::WindowObject::FromHandle(button));
}

// The widths are read afresh on each call while the start comes from the last layout.
Rect CTileBottomRuler::ElementRect(int32_t id) const {
    const CTileChild* tile = GetTile();
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (tile == nullptr || !client) return {};
    return ElementRectAt(*client, elementsStart_, ElementWidths(), tile->FindElement(id));
}

void CTileBottomRuler::Refresh() {
    if (GetHandle() == 0) return;
    LayOut();
    SyncScrollBar(0);
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    // UpdateWindow paints before it returns, so the layout has to be finished by now.
    static_cast<void>(win::UpdateWindow(GetHandle()));
}

// Answers 1 even before the window exists, when there is nothing to lay out. Unlike in Refresh,
// the bar is synchronised after the repaint and with 1 instead of 0.
int32_t CTileBottomRuler::OnSettingsChanged(const CTilePacket& /*old*/) {
    if (GetHandle() == 0) return 1;
    LayOut();
    static_cast<void>(win::InvalidateRect(GetHandle(), nullptr));
    static_cast<void>(win::UpdateWindow(GetHandle()));
    SyncScrollBar(1);
    return 1;
}

void CTileBottomRuler::OnMoved() {
    CScrollBarRuler::OnMoved();
    for (const bool second : {false, true}) {
        if (const CBottomRulerButton* button = GetButton(second)) {
            static_cast<void>(win::InvalidateRect(button->GetHandle(), nullptr));
        }
    }
}

void CTileBottomRuler::Paint() {
    static_cast<void>(win::BeginPaint(GetHandle()));
    const CViewSettings* settings = GetViewSettings();
    if (settings != nullptr && settings->IsPaintSuspended()) return;
    const std::unique_ptr<win::WindowDC> dc = win::WindowDC::Get(GetHandle());
    const std::optional<Rect> client = win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    plat::gfx::Device& device = dc->GetDevice();
    const RulerColours colours = SystemRulerColours();
    DrawOutlinedBox(device, *client, colours.face, colours.darkShadow);
    const CTileChild* tile = GetTile();
    if (tile == nullptr) return;
    for (int32_t i = 0; i < tile->GetElementCount(); ++i) {
        const CRulerElement& element = *tile->GetElementAt(i);
        const Rect rect = ElementRect(element.GetId());
        // Cells wholly outside the client area are skipped before any text is built.
        if (rect.Intersect(*client).IsEmpty()) continue;
        DrawElementFrame(device, rect, element.GetFrameStyle(), colours);
        // A number takes precedence over the element's text, and an element with neither is drawn
        // with an empty string.
        const std::u16string text = element.ShowsNumber() ? plat::Utf8ToUtf16(std::to_string(element.GetNumber()))
                                                          : element.GetText().value_or(u"");
        DrawElementText(device, rect, text, element.GetFont(), element.GetAlignment());
    }
}

intptr_t CTileBottomRuler::WindowProc(const win::Message& message) {
    switch (message.message) {
        case win::WM_CREATE: {
            // The base class handles creation first, and its result is what the window gets back.
            // Only elements the tile already has at this point receive the handle.
            const intptr_t result = CScrollBarRuler::WindowProc(message);
            // The tile's elements ask this ruler to redraw them.
            if (const CTileChild* tile = GetTile()) {
                for (int32_t i = 0; i < tile->GetElementCount(); ++i) tile->GetElementAt(i)->SetOwnerWindow(GetHandle());
            }
            return result;
        }
        case win::WM_PAINT: Paint(); return 0;
        case win::WM_LBUTTONDOWN: OnLButtonDown(win::UnpackPointParam(message.lParam)); return 0;
        default: return CScrollBarRuler::WindowProc(message);
    }
}

}  // namespace vlk
