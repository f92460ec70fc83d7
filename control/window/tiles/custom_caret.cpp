#include "control/window/tiles/custom_caret.h"

#include "platform/gfx/raster_op.h"
#include "platform/win/input_state.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

CCustomCaret::~CCustomCaret() { Stop(); }

void CCustomCaret::Toggle() {
    // The rectangle is inverted, so the second inversion restores what lay under it. A sheet
    // without a window (gone meanwhile) gets no drawing, but the flag still follows the calls.
    drawn_ = !drawn_;
    if (sheet_ == 0 || width_ <= 0 || height_ <= 0) return;
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(sheet_);
    if (!dc) return;
    plat::gfx::Device& device = dc->GetDevice();
    device.SetRasterOp(plat::gfx::kRopInvertDest);
    const plat::gfx::Rect rect{x_, y_, x_ + width_, y_ + height_};
    static_cast<void>(device.FillRect(rect, plat::gfx::Colour{}));  // nothing to report: drawing fails silently
}

bool CCustomCaret::EraseIfDrawn() {
    if (!drawn_) return false;
    Toggle();
    return true;
}

void CCustomCaret::RedrawIfVisible() {
    if (visible_ && !drawn_) Toggle();
}

void CCustomCaret::SetSheet(plat::win::WindowHandle sheet) {
    EraseIfDrawn();
    sheet_ = sheet;
    RedrawIfVisible();
}

void CCustomCaret::SetPosition(int32_t x, int32_t y) {
    EraseIfDrawn();
    x_ = x;
    y_ = y;
    RedrawIfVisible();
}

void CCustomCaret::SetSize(int32_t width, int32_t height) {
    EraseIfDrawn();
    width_ = width;
    height_ = height;
    RedrawIfVisible();
}

void CCustomCaret::Show() {
    if (!drawn_) Toggle();
    visible_ = true;
}

void CCustomCaret::Hide() {
    EraseIfDrawn();
    visible_ = false;
}

void CCustomCaret::Stop() {
    Hide();
    if (timerRunning_) {
        static_cast<void>(plat::win::KillTimer(timerWindow_, timerId_));  // a window already gone has no timer left
        timerRunning_ = false;
    }
}

bool CCustomCaret::StartBlink(plat::win::WindowHandle window, uintptr_t id) {
    if (plat::win::SetTimer(window, id, plat::win::GetCaretBlinkTime()) == 0) return false;
    timerRunning_ = true;
    timerId_ = id;
    timerWindow_ = window;
    return true;
}

}  // namespace vlk
