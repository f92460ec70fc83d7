#pragma once
// System metrics, system colours and the double-click time: fixed values of a plain desktop,
// which tests may change; the tick count of the injectable clock.

#include <cstdint>

#include "platform/gfx/colour.h"

namespace plat::win {

constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2;
constexpr int32_t SM_CYHSCROLL = 3;
constexpr int32_t SM_CXICON = 11;  // the system icon size
constexpr int32_t SM_CYICON = 12;
constexpr int32_t SM_CXCURSOR = 13;
constexpr int32_t SM_CYCURSOR = 14;
constexpr int32_t SM_CXDOUBLECLK = 36;  // the double-click rectangle
constexpr int32_t SM_CYDOUBLECLK = 37;

constexpr int32_t COLOR_WINDOW = 5;
constexpr int32_t COLOR_WINDOWTEXT = 8;
constexpr int32_t COLOR_HIGHLIGHT = 13;
constexpr int32_t COLOR_3DFACE = 15;
constexpr int32_t COLOR_3DSHADOW = 16;
constexpr int32_t COLOR_BTNTEXT = 18;
constexpr int32_t COLOR_3DHILIGHT = 20;
constexpr int32_t COLOR_3DDKSHADOW = 21;
constexpr int32_t COLOR_3DLIGHT = 22;

// 0 for an index without a value.
int32_t GetSystemMetrics(int32_t index);
void SetSystemMetric(int32_t index, int32_t value);
// Black for an index without a colour.
gfx::Colour GetSysColor(int32_t index);
void SetSysColor(int32_t index, gfx::Colour colour);
// The tick count of the current clock (platform/base/clock.h), in milliseconds.
uint32_t GetTickCount();
// The longest time between the clicks of a double click, in milliseconds (500 at first).
uint32_t GetDoubleClickTime();
void SetDoubleClickTime(uint32_t milliseconds);

// The height of the icon-title font (the absolute value of its logical height): 12 at first.
int32_t GetIconTitleFontHeight();
void SetIconTitleFontHeight(int32_t height);

// The lines one notch of the mouse wheel scrolls (SPI_GETWHEELSCROLLLINES): 3 at first;
// kWheelPageScroll pages instead, 0 scrolls nothing.
constexpr uint32_t kWheelPageScroll = 0xFFFFFFFF;
uint32_t GetWheelScrollLines();
void SetWheelScrollLines(uint32_t lines);

// The dialog base units (GetDialogBaseUnits): the average character width in the low word and
// the character height in the high word, in pixels; 8 and 16 at first.
uint32_t GetDialogBaseUnits();
void SetDialogBaseUnits(uint16_t width, uint16_t height);

// Back to the fixed values.
void ResetSystemSettings();

}  // namespace plat::win
