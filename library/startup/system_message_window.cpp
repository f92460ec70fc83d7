#include "library/startup/system_message_window.h"

#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "platform/gfx/device.h"
#include "platform/text/code_page_932.h"
#include "platform/text/measuring_service.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace klib {
namespace {

constexpr char16_t kWindowClass[] = u"DIZEZ_SystemWindow";
constexpr char16_t kFontFace[] = u"ＭＳ ゴシック";
constexpr int32_t kFontHeight = -12;
constexpr int32_t kCharacterHeight = 12;
constexpr int32_t kNormalWeight = 400;
constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kPitchAndFamily = 0x11;

// The window font measured for this text: its average character width, its character height
// and the width of the text in it. Nothing when no face can measure.
struct FontMeasure {
    int32_t charWidth = 0;
    int32_t charHeight = 0;
    int32_t textWidth = 0;
};

// The window shown, its text and the font measured for it when it was made.
struct MessageWindowState {
    std::u16string text;
    plat::win::WindowHandle window = 0;
    FontMeasure measure;
};

MessageWindowState& State() {
    static MessageWindowState state;
    return state;
}

std::optional<FontMeasure> MeasureText(std::u16string_view text) {
    plat::FontDescription description;
    description.height = kFontHeight;
    description.weight = kNormalWeight;
    description.charSet = kShiftJisCharset;
    description.pitchAndFamily = kPitchAndFamily;
    description.SetFaceName(kFontFace);
    std::unique_ptr<plat::MeasuringFont> font;
    if (!plat::Opened(plat::CurrentMeasuringService().OpenFont(description, kCharacterHeight,
                                                                plat::TextDirection::kHorizontal, font))) {
        return std::nullopt;
    }
    const auto pixels = [](int64_t cells) {
        return static_cast<int32_t>((cells * kCharacterHeight + plat::kFullCell - 1) / plat::kFullCell);
    };
    const plat::FontLineMetrics line = font->LineMetrics();
    std::vector<int32_t> widths(text.size());
    if (!font->GetCharWidths(text, widths)) return std::nullopt;
    // The average width of a font is that of its "x".
    return FontMeasure{pixels(font->CharWidth(U'x')), pixels(int64_t{line.ascent} + line.descent),
                       pixels(std::accumulate(widths.begin(), widths.end(), int64_t{0}))};
}

plat::gfx::Font WindowFont() {
    plat::gfx::Font font;
    font.face = kFontFace;
    font.height = kFontHeight;
    font.weight = kNormalWeight;
    font.charset = kShiftJisCharset;
    font.textColour = plat::gfx::kBlack;
    return font;
}

// Draws the text centred across the client area less the margins, at the top of that part.
void PaintMessage(plat::win::WindowHandle window) {
    const MessageWindowState& state = State();
    const FontMeasure& measure = state.measure;
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    (void)plat::win::BeginPaint(window);
    auto dc = plat::win::WindowDC::Get(window);
    if (!client || !dc) return;
    const plat::gfx::Rect textRect{client->left + measure.charWidth - 1, client->top + measure.charHeight - 1,
                                   client->right - (measure.charWidth - 1), client->bottom - (measure.charHeight - 1)};
    plat::gfx::Device& device = dc->GetDevice();
    const plat::gfx::ObjectHandle font = device.CreateFont(WindowFont());
    if (font == 0) return;
    const plat::gfx::ObjectHandle previous = device.SelectObject(font);
    device.SetBackgroundTransparent(true);
    const int32_t left = textRect.left + (static_cast<int32_t>(textRect.Width()) - measure.textWidth) / 2;
    (void)device.TextOut({left, textRect.top}, 0, nullptr, plat::gfx::TextRun{state.text, {}, {}});
    (void)device.SelectObject(previous);
    (void)device.DeleteObject(font);
}

intptr_t MessageWindowProc(const plat::win::Message& message) {
    if (message.message != plat::win::WM_PAINT) return plat::win::DefaultWindowProc(message);
    if (plat::win::GetUpdateRect(message.window)) PaintMessage(message.window);
    return 0;
}

void DestroyShownWindow() {
    MessageWindowState& state = State();
    const plat::win::WindowHandle window = std::exchange(state.window, 0);
    if (window != 0) (void)plat::win::DestroyWindow(window);
}

}  // namespace

void ShowSystemMessageWindow(std::u16string_view text) {
    MessageWindowState& state = State();
    DestroyShownWindow();
    state.text = text;
    const std::optional<FontMeasure> measure = MeasureText(text);
    if (!measure) return;
    state.measure = *measure;
    const auto bytes = static_cast<int64_t>(plat::Utf16ToCp932Lossy(text).size());
    const int64_t width = bytes * measure->charWidth + 2 * measure->charWidth;
    const int64_t height = (5 * measure->charHeight) / 4 + 2 * measure->charHeight;
    // A text too long for any window is kept for the close but shows nothing.
    if (width > plat::gfx::kMaxSurfaceSide || height > plat::gfx::kMaxSurfaceSide) return;
    const auto left = static_cast<int32_t>((plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN) - width) / 2);
    const auto top = static_cast<int32_t>((plat::win::GetSystemMetrics(plat::win::SM_CYSCREEN) - height) / 2);
    plat::win::WindowDescription description;
    description.className = kWindowClass;
    description.rect = plat::gfx::Rect{left, top, left + static_cast<int32_t>(width), top + static_cast<int32_t>(height)};
    description.proc = &MessageWindowProc;
    description.style = plat::win::kStylePopup | plat::win::kStyleVisible | plat::win::kStyleClipSiblings |
                        plat::win::kStyleBorder;
    // The text goes with the window too, so that those who watch the windows can read it.
    description.text = text;
    state.window = plat::win::CreateWindow(description);
    if (state.window != 0) (void)plat::win::UpdateWindow(state.window);
}

void CloseSystemMessageWindow() {
    DestroyShownWindow();
    State().text.clear();
    auto* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const auto workPlace = RequireObjectProperty(*application, u"WorkPlace");
    if (!CallMethodByName(*workPlace, u"Dispel", nullptr)) RaiseMissingMember();
}

SystemMessageScope::~SystemMessageScope() {
    if (!open_) return;
    try {
        CloseSystemMessageWindow();
    } catch (...) {
        // Left by an error already on its way: the window is down, the work place's answer
        // cannot be reported over it.
        kelto::ResetMacroError();
    }
}

void SystemMessageScope::Close() {
    open_ = false;
    CloseSystemMessageWindow();
}

}  // namespace klib
