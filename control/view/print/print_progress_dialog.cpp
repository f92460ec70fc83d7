/*
 * Builds the dialog window and its child items from one table and turns a press of the cancel
 * button into a callback. Item texts live in a map keyed by item id, which Create fills from the
 * table, so SetItemText has an effect only after Create has reached that item. WindowProc handles
 * the cancel command itself and leaves other messages to the base class.
 */
#include "control/view/print/print_progress_dialog.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/util/word_packing.h"
#include "platform/win/windows.h"

namespace vlk {

namespace win = plat::win;
namespace gfx = plat::gfx;

namespace {

// The dialog and its items in pixels (dialog units of the 12-point dialog font, 2 pixels a unit).
constexpr int32_t kUnit = 2;
constexpr gfx::Size kDialogSize{123 * kUnit, 70 * kUnit};

struct DialogItem {
    int32_t id;
    gfx::Rect rect;  // dialog units
    std::u16string_view text;
};

constexpr DialogItem kItems[] = {
    {CPrintProgressDlg::kCancelButton, {45, 49, 45 + 31, 49 + 12}, u"ｷｬﾝｾﾙ"},
    {CPrintProgressDlg::kStatusLine, {10, 10, 10 + 49, 10 + 8}, u"印刷中です．．．"},
    {CPrintProgressDlg::kDocumentName, {10, 25, 10 + 100, 25 + 8}, u""},
    {CPrintProgressDlg::kPageText, {64, 10, 64 + 47, 10 + 8}, u""},
};

// The cancel button's 45, 49, 76, 61 becomes 90, 98, 152, 122.
gfx::Rect InPixels(const gfx::Rect& units) {
    return {units.left * kUnit, units.top * kUnit, units.right * kUnit, units.bottom * kUnit};
}

}  // namespace

CPrintProgressDlg::CPrintProgressDlg(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}

CPrintProgressDlg::~CPrintProgressDlg() { DestroyWindowObject(); }

bool CPrintProgressDlg::Create(win::WindowHandle parent) {
    gfx::Point at{0, 0};
    if (parent != 0) {
        if (const auto frame = win::GetWindowRect(parent)) {
            // Held where the dialog's own rectangle still fits in 32 bits.
            const auto centred = [](int64_t start, int64_t extent, int32_t size) {
                // A parent at 100 that is 1000 wide puts the 246 wide dialog at 100 + 377 = 477. A
                // parent smaller than the dialog gives a negative shift, so the dialog overhangs
                // it on both sides. The 64-bit sum cannot overflow before it is clamped.
                return static_cast<int32_t>(std::clamp<int64_t>(start + (extent - size) / 2, INT32_MIN,
                                                                INT32_MAX - int64_t{size}));
            };
            at = {centred(frame->left, frame->Width(), kDialogSize.width),
                  centred(frame->top, frame->Height(), kDialogSize.height)};
        }
    }
    const gfx::Rect rect{at.x, at.y, at.x + kDialogSize.width, at.y + kDialogSize.height};
    if (!CreateWindowObject(u"#32770", 0, rect, 0, kResourceId)) return false;
    for (const DialogItem& item : kItems) {
        win::WindowDescription description;
        description.className = item.id == kCancelButton ? u"Button" : u"Static";
        description.parent = GetHandle();
        description.rect = InPixels(item.rect);
        description.id = item.id;
        description.style = win::kStyleChild | win::kStyleVisible;
        description.proc = win::DefaultWindowProc;
        if (win::CreateWindow(description) == 0) {
            // One missing item fails the whole dialog, so a caller never gets a partly built one.
            DestroyWindowObject();
            return false;
        }
        texts_[item.id] = std::u16string(item.text);
    }
    return true;
}

void CPrintProgressDlg::Show() {
    if (GetHandle() != 0) (void)win::ShowWindow(GetHandle(), true);
}

bool CPrintProgressDlg::IsShown() const { return GetHandle() != 0 && win::IsWindowVisible(GetHandle()); }

void CPrintProgressDlg::SetItemText(int32_t id, std::u16string text) {
    // Unknown ids are dropped rather than added to the map.
    if (const auto found = texts_.find(id); found != texts_.end()) found->second = std::move(text);
}

std::u16string CPrintProgressDlg::GetItemText(int32_t id) const {
    const auto found = texts_.find(id);
    return found != texts_.end() ? found->second : std::u16string();
}

intptr_t CPrintProgressDlg::WindowProc(const win::Message& message) {
    // The low half of wParam carries the item id; the high half, a notification code, is ignored.
    if (message.message == win::WM_COMMAND && plat::LowHalf(message.wParam) == kCancelButton) {
        // The callback may be empty, and calling an empty std::function would throw.
        if (onCancel_) onCancel_();
        DestroyWindowObject();
        return 0;
    }
    return WindowObject::WindowProc(message);
}

}  // namespace vlk
