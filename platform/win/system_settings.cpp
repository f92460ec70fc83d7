/*
 * Keeps one process-wide record of desktop settings that callers read and overwrite. Every access
 * goes through TheSettings, which fills in the defaults on first use, and then takes the record's
 * single mutex. Values are copied out under that lock, so no caller holds a reference into the
 * maps.
 */
#include "platform/win/system_settings.h"

#include <map>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/util/process_wide.h"

namespace plat::win {

namespace {

struct Settings {
    std::mutex mutex;
    std::map<int32_t, int32_t> metrics;
    std::map<int32_t, gfx::Colour> colours;
    uint32_t doubleClickTime = 0;
    int32_t iconTitleFontHeight = 0;
    uint32_t wheelScrollLines = 0;
    uint32_t dialogBaseUnits = 0;
};

void FillDefaults(Settings& s) {
    s.metrics = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXVSCROLL, 17},
                 {SM_CYHSCROLL, 17},  {SM_CXICON, 32},     {SM_CYICON, 32},
                 {SM_CXCURSOR, 32},   {SM_CYCURSOR, 32},
                 {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}};
    s.doubleClickTime = 500;
    s.iconTitleFontHeight = 12;
    s.wheelScrollLines = 3;
    s.dialogBaseUnits = 16u << 16 | 8u;
    s.colours = {{COLOR_WINDOW, 0xFFFFFF},   {COLOR_WINDOWTEXT, 0x000000}, {COLOR_HIGHLIGHT, 0xD77800},
                 {COLOR_3DFACE, 0xF0F0F0},   {COLOR_3DSHADOW, 0xA0A0A0},   {COLOR_BTNTEXT, 0x000000},
                 {COLOR_3DHILIGHT, 0xFFFFFF}, {COLOR_3DDKSHADOW, 0x696969}, {COLOR_3DLIGHT, 0xE3E3E3}};
}

// The once_flag makes concurrent first callers wait until the defaults are in. FillDefaults needs
// no lock here, since no caller has the reference yet.
Settings& TheSettings() {
    static plat::ProcessWide<Settings> settings;
    static std::once_flag filled;
    std::call_once(filled, [] { FillDefaults(*settings); });
    return *settings;
}

// The return value is copied before the lock is released.
template <typename T>
T ReadSetting(T Settings::*field) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    return s.*field;
}

// T is deduced from both arguments, so the value must have exactly the field's type.
template <typename T>
void WriteSetting(T Settings::*field, T value) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    s.*field = value;
}

}  // namespace

int32_t GetSystemMetrics(int32_t index) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    // Looked up with find, because operator[] would add an entry for each unknown index asked
    // about.
    const auto it = s.metrics.find(index);
    return it == s.metrics.end() ? 0 : it->second;
}

void SetSystemMetric(int32_t index, int32_t value) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    s.metrics[index] = value;
}

gfx::Colour GetSysColor(int32_t index) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    const auto it = s.colours.find(index);
    return it == s.colours.end() ? gfx::kBlack : it->second;
}

void SetSysColor(int32_t index, gfx::Colour colour) {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    // Only the low 24 bits are kept: 0xFF123456 is stored as 0x123456.
    s.colours[index] = colour & 0xFFFFFF;
}

uint32_t GetTickCount() {
    return CurrentClock().TickCount();
}

uint32_t GetDoubleClickTime() { return ReadSetting(&Settings::doubleClickTime); }

void SetDoubleClickTime(uint32_t milliseconds) { WriteSetting(&Settings::doubleClickTime, milliseconds); }

int32_t GetIconTitleFontHeight() { return ReadSetting(&Settings::iconTitleFontHeight); }

void SetIconTitleFontHeight(int32_t height) { WriteSetting(&Settings::iconTitleFontHeight, height); }

uint32_t GetWheelScrollLines() { return ReadSetting(&Settings::wheelScrollLines); }

void SetWheelScrollLines(uint32_t lines) { WriteSetting(&Settings::wheelScrollLines, lines); }

uint32_t GetDialogBaseUnits() { return ReadSetting(&Settings::dialogBaseUnits); }

void SetDialogBaseUnits(uint16_t width, uint16_t height) {
    // The cast comes before the shift because a uint16_t promotes to signed int, which a height of
    // 0x8000 or more would overflow. Width 8 and height 16 give 0x00100008.
    WriteSetting(&Settings::dialogBaseUnits, static_cast<uint32_t>(height) << 16 | width);
}

void ResetSystemSettings() {
    Settings& s = TheSettings();
    std::lock_guard lock(s.mutex);
    // Assigning whole maps also drops indices that were added since and have no default.
    FillDefaults(s);
}

}  // namespace plat::win
