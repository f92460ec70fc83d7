#pragma once
// The printer canvas: the canvas a print draws its papers on. It opens a spool document on the
// printer, starts and ends printed pages, converts paper positions from 0.01 mm to printer
// dots, keeps the paper and zoom of enlarged printing, and makes screen-only operations
// harmless on paper. Destroying it ends the spool document (aborts it when the abort flag is
// set). Every printer failure is kept as the last printer error and makes the call return 0.

#include <array>
#include <cstdint>
#include <optional>

#include "control/view/canvas/rir_canvas.h"
#include "platform/print/virtual_printer.h"

namespace vlk {

class CPrnCanvas : public CRirCanvas {
public:
    // The printer the spool document goes to; it outlives the canvas.
    explicit CPrnCanvas(plat::VirtualPrinter& printer);
    ~CPrnCanvas() override;

    // (value × dots per inch + 1270) / 2540, with a 64-bit product; results beyond 32 bits are
    // held at the nearest 32-bit value.
    static int32_t MmToDevice(int32_t value, int32_t dotsPerInch);

    // Opens the spool document; 1 when it is open.
    [[nodiscard]] int32_t Open(const plat::gfx::Size* size, const plat::gfx::Rect* rect) override;
    [[nodiscard]] int32_t StartDoc();
    // Ends the spool document now (aborting it when the abort flag is set) instead of at the
    // canvas's end: 1 when it ended, 0 with the printer error kept (or without a document).
    [[nodiscard]] int32_t EndDoc();
    // Starts a printed page for the first cell of a sheet and sets up the cell: scale, origin
    // (shifted by the offsets, 0.01 mm) and the page's text object.
    [[nodiscard]] int32_t StartPage(int32_t horizontalOffset, int32_t verticalOffset);
    // Ends the cell; ends the printed page after the sheet's last cell or when last is set.
    [[nodiscard]] int32_t EndPage(bool last);
    // Clips to the paper and, when zoomed, to the zoomed page.
    [[nodiscard]] int32_t ClipToPage();
    void SetPaperSize(int32_t width, int32_t height);
    // A ratio not 0 is the zoom in per cent, at least 5 and at most what keeps the page inside
    // the largest extent; ratio 0 fits the page into the printable size.
    void SetZoomForPaper(int32_t ratio, plat::gfx::Size pageSize);
    void SetAbort(bool abort) { abort_ = abort; }
    int32_t GetLastError() const { return lastPrinterError_; }
    int32_t Zoom() const { return cells_[0].x; }

    [[nodiscard]] int32_t SelectFont(const CRirTextObject& text, bool forced) override;
    // Applies a text state part by part, each only when the device's differs; 0 at once when
    // selected is false, or at the first part that fails.
    [[nodiscard]] int32_t SelectTextState(const CRirTextState& state, bool selected);
    // Does nothing; 1 when forced is set.
    [[nodiscard]] int32_t PopFont(bool forced) override { return Report(forced); }
    // The origin is where logical (0, 0) lands, in dots; unless absolute, from the sheet origin.
    [[nodiscard]] int32_t SetOrigin(int32_t x, int32_t y, bool absolute) override;
    [[nodiscard]] int32_t GetOrigin(plat::gfx::Point& out) override;
    // Kept for every page of the document: each page has a device of its own.
    [[nodiscard]] int32_t SetMappingDescriptor(const plat::gfx::MappingDescriptor& descriptor) override;
    [[nodiscard]] int32_t GetClipRectLogical(plat::gfx::Rect& out) override { return Report(false); }
    const DeviceContext* GetDC() const override { return nullptr; }

private:
    static constexpr int32_t kMaxCells = 64;
    int32_t PrinterFailure(int32_t error);
    void CloseDocument();

    plat::VirtualPrinter& printer_;
    bool jobOpen_ = false;
    plat::gfx::Point sheetOrigin_;
    plat::gfx::Point sheetOriginDots_;
    bool abort_ = false;
    plat::gfx::Size paperSize_;
    plat::gfx::Size printableSize_;
    plat::gfx::Size zoomedPageSize_;
    int32_t lastPrinterError_ = 0;
    plat::gfx::ObjectHandle savedTextObject_ = 0;
    // Pair 0: horizontal and vertical zoom in per cent; pairs 1 to 64: the cells of a sheet.
    std::array<plat::gfx::Point, kMaxCells + 1> cells_{};
    int32_t cellCount_ = 1;
    int32_t currentCell_ = 1;
    plat::gfx::Point sheetOffset_;
    std::optional<plat::gfx::MappingDescriptor> mapping_;
};

}  // namespace vlk
