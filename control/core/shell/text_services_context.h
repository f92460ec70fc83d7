#pragma once
// The control's text and font services context: the screen font and the device font the
// style-sheet, frame and layout code measure with, each made on first use, their selections,
// and the width area with the widths of the characters 32-127. The engine build makes one per
// control; it goes with the control.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/text/measuring_font.h"

namespace vlk {

// The page-parameter library's device handles: a device font is made with one and gives it
// back when it goes.
class IDeviceFontHandles {
public:
    virtual ~IDeviceFontHandles() = default;
    // A handle for a new device font; 0 when the library has none to give.
    virtual uint32_t Acquire() = 0;
    // Takes back a handle that Acquire gave.
    virtual void Return(uint32_t handle) = 0;
};

class CTextServicesContext {
public:
    enum class FontKind : uint8_t { kScreen = 0, kDevice = 1 };
    // The characters the width area holds: 32 to 127.
    static constexpr char32_t kFirstWidthChar = 32;
    static constexpr size_t kWidthChars = 96;
    // The character size the fonts measure at: widths come in its units.
    static constexpr int32_t kMeasuringSize = 1024;

    // Everything cleared, no selection (measuring values -1), the width area allocated and not
    // filled. `deviceHandles` (not owned; null: device fonts get handle 0) outlives the context.
    // A memory shortage raises the class library's memory exception.
    explicit CTextServicesContext(IDeviceFontHandles* deviceHandles);
    // Releases the selections and deletes both fonts, the device font's handle going back
    // first; the width area goes with the context.
    ~CTextServicesContext();
    CTextServicesContext(const CTextServicesContext&) = delete;
    CTextServicesContext& operator=(const CTextServicesContext&) = delete;

    // The font of that kind, made on first use from the text library's default description;
    // a font that cannot be made raises the class library's memory exception.
    const plat::MeasuringFont& Font(FontKind kind);
    bool HasFont(FontKind kind) const { return Slot(kind).font != nullptr; }
    // The page-parameter handle the device font was made with; 0 without one.
    uint32_t GetDeviceHandle() const { return Slot(FontKind::kDevice).deviceHandle; }

    // Selects the font (made on first use) for measuring: it replaces the font selected before
    // in the context, and its measuring value becomes its line height. Answers the selection's
    // handle (never 0).
    uint32_t Select(FontKind kind);
    // The selection's handle, 0 when the font is not selected.
    uint32_t GetSelection(FontKind kind) const { return Slot(kind).selection; }
    // The font that the selection replaced; null when it replaced none.
    const plat::MeasuringFont* GetReplaced(FontKind kind) const { return Slot(kind).replaced; }
    // The selected font's measuring value, -1 when the font is not selected.
    int16_t GetMeasuringValue(FontKind kind) const { return Slot(kind).measuringValue; }
    // Gives each selection's replaced font back as the context's current font, clears the
    // selections and sets both measuring values to -1.
    void ReleaseSelections();
    // The font that measuring uses now; null when none is selected.
    const plat::MeasuringFont* GetCurrent() const { return current_; }

    // The fonts changed on the machine: a device font that exists is made again (its selection
    // released, its handle given back and a new one taken); nothing without one.
    void InformFontChanged();

    // Fills the width area with the widths of the characters 32-127, measured with the device
    // font for device metrics, else with the screen font: the first set along horizontal lines,
    // the second along vertical lines. A font that cannot be made raises as Font does.
    void FillWidths(bool deviceMetrics);
    bool IsWidthAreaFilled() const { return widths_->filled; }
    // The width of a character of the first set; -1 before the area is filled and for a
    // character outside 32-127.
    int32_t CharWidth(char32_t code) const;

private:
    struct FontSlot {
        std::unique_ptr<plat::MeasuringFont> font;
        uint32_t deviceHandle = 0;
        uint32_t selection = 0;
        const plat::MeasuringFont* replaced = nullptr;
        int16_t measuringValue = -1;
    };
    // Two sets of widths, the filled flag, the first set and the context the area belongs to.
    struct WidthArea {
        std::array<std::array<int32_t, kWidthChars>, 2> sets{};
        bool filled = false;
        const std::array<int32_t, kWidthChars>* first = nullptr;
        CTextServicesContext* context = nullptr;
    };

    FontSlot& Slot(FontKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const FontSlot& Slot(FontKind kind) const { return slots_[static_cast<size_t>(kind)]; }
    // Makes the font of a slot; the device font takes a page-parameter handle.
    void MakeFont(FontKind kind);
    // Releases a slot's selection and deletes its font, giving the device handle back first.
    void DeleteFont(FontKind kind);
    void ReleaseSelection(FontSlot& slot);

    IDeviceFontHandles* deviceHandles_;
    std::array<FontSlot, 2> slots_;
    const plat::MeasuringFont* current_ = nullptr;
    uint32_t lastSelection_ = 0;
    std::unique_ptr<WidthArea> widths_;
};

}  // namespace vlk
