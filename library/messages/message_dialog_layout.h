#pragma once
// The sizes and positions of the library's message dialogs, in pixels, from the host's dialog
// units and the measured widths of the lines and button captions: the message dialog with
// buttons ("MsgBox"), its size as GETMSGBOXSIZE reports it, and the self-closing confirmation
// ("MsgCfm"); where the lines and buttons stand inside them.

#include <cstdint>
#include <span>
#include <vector>

namespace klib {

inline constexpr size_t kMaxMessageLines = 4;
inline constexpr size_t kMaxMessageButtons = 5;
inline constexpr int32_t kMessageIconSize = 32;

struct DialogUnits {
    int32_t horizontal = 0;  // dux
    int32_t vertical = 0;    // duy
};

// The application window and the screen, for centring.
struct DialogPlacement {
    int32_t appLeft = 0;
    int32_t appTop = 0;
    int32_t appWidth = 0;
    int32_t appHeight = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

enum class MessageBoxSizing {
    kShown,     // the dialog shown by ALERTMESSAGE
    kMeasured,  // the size GETMSGBOXSIZE reports: a narrower text margin, buttons widened later
};

struct MessageBoxLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t textLeft = 0;
    int32_t textWidth = 0;  // the widest line
    std::vector<int32_t> buttonWidths;
    int32_t buttonTop = 0;
    int32_t buttonHeight = 0;
    int32_t buttonGap = 0;
};

// At most four lines and five buttons count; the widths are the measured ones (a button's
// caption measured with "(A)" after it).
MessageBoxLayout LayOutMessageBox(DialogUnits units, std::span<const int32_t> lineWidths,
                                  std::span<const int32_t> captionWidths, MessageBoxSizing sizing,
                                  const DialogPlacement& placement);

struct ConfirmLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t textLeft = 0;
    int32_t textWidth = 0;
};

ConfirmLayout LayOutConfirmMessage(DialogUnits units, std::span<const int32_t> lineWidths,
                                   const DialogPlacement& placement);

// The tops of `count` lines placed against base `base` (halved first): centred as a block on it,
// or, not centred, one line centred on it and several from `firstTop` down.
std::vector<int32_t> MessageLineTops(int32_t count, int32_t base, int32_t lineHeight, int32_t gap, bool centred,
                                     int32_t firstTop);
// The left edges of a row of buttons centred in a dialog `dialogWidth` wide.
std::vector<int32_t> MessageButtonLefts(std::span<const int32_t> widths, int32_t gap, int32_t dialogWidth);

}  // namespace klib
