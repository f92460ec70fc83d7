// Drives the buttons of a control's sheets through a sequence read from the bytes: presses,
// releases, double clicks and moves with and without the left button, and the right button's
// press and release, at any point of either of two tiles' sheets, sent at once or queued (so that
// a drag of the selection finds its input waiting, dropped back into the control or anywhere
// else), with any modifier keys, in any function mode and key assignment, with macro recording on
// or off, and cancel mode between them; scroll messages of any code, position and bar to the
// sheets, the left button on the rulers' scroll bars, their split boxes and the resize bar between
// the tiles, the capture taken by any of these windows or let go, timer messages of any id, the
// clock moved on so that running timers fire, middle-button panning, and the buttons on the ruler
// gauges (marker drags, drops, cancels, the unit button). Any sequence must leave a control that
// can still be torn down; only crashes and hangs matter.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/selection_drop_target.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/sheets/ruler_unit_button.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "control/window/tiles/tile_split_box.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/base/clock.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/util/word_packing.h"
#include "platform/win/windows.h"

namespace {

using namespace vlk;
namespace win = plat::win;

constexpr size_t kStepBytes = 4;
constexpr size_t kMaxSteps = 256;
constexpr int32_t kFunctionModes = 18;
constexpr size_t kPumpLimit = 2000;

class FuzzSheets {
public:
    FuzzSheets() {
        win::ResetWindows();
        if (CreateEngine(control_, site_) != 1) std::abort();
        CDocumentModel* model = GetDocumentModel(control_);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = u"一行目の文。\t二列目\r二行目の文です。\rThe third line.";
        if (body == nullptr || body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) <= 0) std::abort();
        if (GetLayoutManager(control_)->ResetLayout(0) != 1) std::abort();
        window_ = CreateControlWindow(control_, plat::gfx::Rect{0, 0, 160, 100}, 0);
        if (window_ == nullptr) std::abort();
        static_cast<void>(win::ShowWindow(window_->GetHandle(), false));
        CEditPublic* root = GetEditRoot(control_);
        if (root == nullptr || !InstallEditController(*root)) std::abort();
        // Dragged selections drop back into the control.
        if (!RegisterSelectionDropTarget(control_)) std::abort();
        CPaneManager* manager = GetPaneManager(&control_);
        CTileChild* first = manager->GetFirstTile();
        if (first == nullptr || !win::MoveWindow(first->GetHandle(), {0, 0, 160, 48})) std::abort();
        if (manager->CreateTile(first, {0, 52, 160, 100}) == nullptr) std::abort();
        if (manager->CreateResizeBar({0, 48, 160, 52}, false) == nullptr) std::abort();
        manager->RebuildTileList();
    }
    ~FuzzSheets() {
        win::SetModifierKeys(0);
        DestroyControlWindow(control_);
        control_.DestroyEngine();
        win::ResetWindows();
    }
    FuzzSheets(const FuzzSheets&) = delete;
    FuzzSheets& operator=(const FuzzSheets&) = delete;

    void Step(const uint8_t* step) {
        const uint8_t a = step[1];
        const uint8_t b = step[2];
        const uint8_t c = step[3];
        switch (step[0] % 12) {
            case 0: Mouse(a, b, c, false); break;
            case 6: Mouse(a, b, c, true); break;
            case 1: static_cast<void>(control_.SetFunctionMode(a % kFunctionModes)); break;
            case 2:
                control_.SetKeyAssign(1 + (a & 1));
                // A drop of the control's own drag is recorded while a macro records.
                control_.SetMacroRecording((a & 2) != 0);
                break;
            case 3: Modifiers(a); break;
            case 4: CancelOrSetCursor(a); break;
            case 7: Scroll(a, b, c); break;
            case 8: BarMouse(a, b, c); break;
            case 9: Capture(a); break;
            case 10: Timer(a, b, c); break;
            case 11: Pan(a, b, c); break;
            case 5: GaugeMouse(a, b, c); break;
            default: Pump(); break;
        }
    }

private:
    // A button message at a point of one tile's sheet, sent or queued; the point may lie outside
    // the sheet.
    void Mouse(uint8_t kind, uint8_t x, uint8_t y, bool queued) {
        constexpr uint32_t kMessages[] = {win::WM_LBUTTONDOWN, win::WM_LBUTTONUP,   win::WM_LBUTTONDBLCLK,
                                          win::WM_MOUSEMOVE,   win::WM_MOUSEMOVE,   win::WM_RBUTTONDOWN,
                                          win::WM_RBUTTONUP};
        const uint32_t message = kMessages[kind % 7];
        const CTileSheet* sheet = SheetOf(kind);
        if (sheet == nullptr) return;
        // The button's key bit on all but the plain move, then Shift and Control as the keys.
        const uintptr_t keys = (kind % 7 == 4 ? 0 : 1) | (modifiers_ & 1 ? 4 : 0) | (modifiers_ & 2 ? 8 : 0);
        const int32_t px = static_cast<int32_t>(x) - 48;
        const int32_t py = static_cast<int32_t>(y) / 2 - 32;
        if (queued) {
            static_cast<void>(win::PostMessage(sheet->GetHandle(), message, keys, win::PackPointParam({px, py})));
        } else {
            static_cast<void>(win::SendMessage(sheet->GetHandle(), message, keys, win::PackPointParam({px, py})));
        }
    }
    // The active sheet of one of the tiles (the high bit of `which`), and one of its rulers with
    // a scroll bar (bit 6: the bottom ruler).
    const CTileChild* TileOf(uint8_t which) const {
        const CPaneManager* manager = GetPaneManager(&control_);
        if (manager == nullptr || manager->GetTiles().empty()) return nullptr;
        return manager->GetTiles()[static_cast<size_t>(which >> 7) % manager->GetTiles().size()];
    }
    CTileSheet* SheetOf(uint8_t which) const {
        const CTileChild* tile = TileOf(which);
        return tile != nullptr ? tile->GetActiveSheet() : nullptr;
    }
    CScrollBarRuler* RulerOf(uint8_t which) const {
        const CTileChild* tile = TileOf(which);
        const int32_t id = (which & 0x40) != 0 ? kPaneBottomRuler : kPaneRightRuler;
        return tile != nullptr ? dynamic_cast<CScrollBarRuler*>(tile->GetPane(id)) : nullptr;
    }
    // A scroll message to a sheet: any code (the page jumps 256 and 257 among them), a 16-bit
    // position, and the ruler's bar, another window or none as its sender.
    void Scroll(uint8_t kind, uint8_t high, uint8_t low) {
        CTileSheet* sheet = SheetOf(kind);
        if (sheet == nullptr) return;
        const uint32_t code = (kind & 0x0F) < 10 ? kind & 0x0F : 256 + (kind & 1);
        const CScrollBarRuler* ruler = RulerOf(kind);
        const intptr_t bar = (kind & 0x10) == 0 ? 0 : ruler != nullptr ? ruler->GetScrollBar() : window_->GetHandle();
        const uint32_t message = (kind & 0x20) != 0 ? win::WM_HSCROLL : win::WM_VSCROLL;
        static_cast<void>(win::SendMessage(sheet->GetHandle(), message, plat::JoinHalves(static_cast<uint16_t>(code), static_cast<uint16_t>(high << 8 | low)), bar));
    }
    // The left button's press, move or release at a point of a ruler's scroll bar.
    void BarMouse(uint8_t kind, uint8_t x, uint8_t y) {
        const CScrollBarRuler* ruler = RulerOf(kind);
        const uint8_t choice = (kind & 0x3F) % 11;
        win::WindowHandle window = 0;
        if (choice < 3) {
            window = ruler != nullptr ? ruler->GetScrollBar() : 0;
        } else if (choice < 7) {
            window = ruler != nullptr ? win::GetDlgItem(ruler->GetHandle(), CTileSplitBox::kBoxId) : 0;
        } else if (const CPaneManager* manager = GetPaneManager(&control_)) {
            const std::vector<CTileResizeBar*> bars = manager->GetResizeBars();
            window = bars.empty() ? 0 : bars.front()->GetHandle();
        }
        if (window == 0) return;
        constexpr uint32_t kMessages[] = {win::WM_LBUTTONDOWN, win::WM_MOUSEMOVE, win::WM_LBUTTONUP, win::WM_LBUTTONDBLCLK};
        const plat::gfx::Point point{static_cast<int32_t>(x) - 16, static_cast<int32_t>(y) - 16};
        if (const auto screen = win::ClientToScreen(window, point)) win::SetCursorPos(*screen);
        static_cast<void>(win::SendMessage(window, kMessages[choice < 3 ? choice : (choice - 3) % 4], win::MK_LBUTTON,
                                           win::PackPointParam(point)));
    }
    // A button message at a point of a tile's horizontal or vertical ruler gauge (bit 6), or a
    // click on the horizontal gauge's unit button.
    void GaugeMouse(uint8_t kind, uint8_t x, uint8_t y) {
        const CTileChild* tile = TileOf(kind);
        auto* gauge = tile != nullptr ? dynamic_cast<CVireRulerGauge*>(tile->GetPane((kind & 0x40) != 0 ? kPaneVRuler : kPaneHRuler))
                                      : nullptr;
        if (gauge == nullptr) return;
        const plat::gfx::Point point{static_cast<int32_t>(x) - 16, static_cast<int32_t>(y) / 4 - 8};
        if (const auto screen = win::ClientToScreen(gauge->GetHandle(), point)) win::SetCursorPos(*screen);
        const intptr_t at = win::PackPointParam(point);
        switch ((kind & 0x3F) % 6) {
            case 0: static_cast<void>(win::SendMessage(gauge->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, at)); break;
            case 1: static_cast<void>(win::SendMessage(gauge->GetHandle(), win::WM_MOUSEMOVE, win::MK_LBUTTON, at)); break;
            case 2: static_cast<void>(win::SendMessage(gauge->GetHandle(), win::WM_LBUTTONUP, 0, at)); break;
            case 3: static_cast<void>(win::SendMessage(gauge->GetHandle(), win::WM_RBUTTONDOWN, 0, at)); break;
            case 4: static_cast<void>(win::SendMessage(gauge->GetHandle(), win::WM_MOUSEMOVE, 0, at)); break;
            default:
                if (CRulerUnitButton* button = gauge->GetUnitButton()) {
                    const win::WindowHandle handle = button->GetHandle();
                    static_cast<void>(win::SendMessage(handle, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({2, 2})));
                    static_cast<void>(win::SendMessage(handle, win::WM_LBUTTONUP, 0, at));
                }
                break;
        }
    }
    // The capture taken by a sheet, a scroll bar or the control's window, or let go.
    void Capture(uint8_t which) {
        const CTileSheet* sheet = SheetOf(which);
        const CScrollBarRuler* ruler = RulerOf(which);
        switch (which & 3) {
            case 0: static_cast<void>(win::ReleaseCapture()); break;
            case 1: if (sheet != nullptr) static_cast<void>(win::SetCapture(sheet->GetHandle())); break;
            case 2: if (ruler != nullptr && ruler->GetScrollBar() != 0) static_cast<void>(win::SetCapture(ruler->GetScrollBar())); break;
            default: static_cast<void>(win::SetCapture(window_->GetHandle())); break;
        }
    }
    // The control's cancel, or WM_SETCURSOR to a sheet with the pointer over it or over the
    // control window.
    void CancelOrSetCursor(uint8_t which) {
        const CTileSheet* sheet = SheetOf(which >> 2);
        if ((which & 1) == 0 || sheet == nullptr) {
            static_cast<void>(win::SendMessage(window_->GetHandle(), win::WM_CANCELMODE, 0, 0));
            return;
        }
        const win::WindowHandle over = (which & 2) != 0 ? sheet->GetHandle() : window_->GetHandle();
        static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_SETCURSOR, over, 0));
    }
    // A timer message of any id to a sheet, or the clock moved on by up to a second with the
    // timers that fall due run.
    void Timer(uint8_t which, uint8_t id, uint8_t time) {
        if ((which & 1) != 0) {
            clock_.Advance(uint32_t{time} * 4);
            Pump();
            return;
        }
        if (const CTileSheet* sheet = SheetOf(which)) static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_TIMER, id % 8, 0));
    }
    // Panning from a point of a sheet (as a middle-button press with the host's session
    // starts it), a move with or without the middle button, the middle button's press and
    // release, and the wheel.
    void Pan(uint8_t kind, uint8_t x, uint8_t y) {
        CTileSheet* sheet = SheetOf(kind);
        if (sheet == nullptr) return;
        const plat::gfx::Point point{static_cast<int32_t>(x) - 48, static_cast<int32_t>(y) / 2 - 32};
        const intptr_t at = win::PackPointParam(point);
        if (const auto screen = win::ClientToScreen(sheet->GetHandle(), point)) win::SetCursorPos(*screen);
        switch (kind % 6) {
            case 0: sheet->StartPanning(point); break;
            case 1: static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MOUSEMOVE, win::MK_MBUTTON, at)); break;
            case 2: static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MOUSEMOVE, 0, at)); break;
            case 3: static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MBUTTONDOWN, win::MK_MBUTTON, at)); break;
            case 4: static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MBUTTONUP, 0, at)); break;
            default: {
                const auto delta = static_cast<uint16_t>((x & 1) != 0 ? 120 : -120);
                static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MOUSEWHEEL, plat::JoinHalves(static_cast<uint16_t>(y & 0x0C), delta), 0));
                break;
            }
        }
    }
    void Modifiers(uint8_t bits) {
        modifiers_ = bits & 7;
        win::SetModifierKeys(modifiers_);
    }
    static void Pump() {
        win::Message message;
        for (size_t done = 0; done < kPumpLimit && win::PeekMessage(message, true); ++done) {
            static_cast<void>(win::DispatchMessage(message));
        }
    }

    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CControlWindow* window_ = nullptr;
    uint8_t modifiers_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    FuzzSheets sheets;
    for (size_t step = 0; step < kMaxSteps && (step + 1) * kStepBytes <= size; ++step) {
        sheets.Step(data + step * kStepBytes);
    }
    return 0;
}
