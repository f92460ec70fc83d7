#pragma once
// The size of an imported picture or control in 0.01 mm from its HTML WIDTH and HEIGHT, over the
// import's text metrics (HtmlImportSession: characters per line, text width and height). A
// value 0 means not given; units are kPixels or kPercent, any other unit counts as not given.
// In a table cell (cell width in half-character positions, 0 outside a table) widths refer to
// the cell and percentages of the height are ignored.

#include <cstdint>

namespace vlk {

struct HtmlImportSession;

struct HtmlObjectSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What the page gives for an object.
struct HtmlObjectSizeRequest {
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthUnit = 0;
    int32_t heightUnit = 0;
    HtmlObjectSize natural;  // the object's own size, 0.01 mm
    int32_t cellWidth = 0;   // half-character positions; 0 outside a table
};

class CHtmlObjectSizer {
public:
    static constexpr int32_t kPixels = 1;
    static constexpr int32_t kPercent = 2;

    explicit CHtmlObjectSizer(const HtmlImportSession& session) : session_(session) {}

    // The size as given, the missing side from the natural aspect. Returns 1.
    int32_t ObjectSize(const HtmlObjectSizeRequest& request, HtmlObjectSize& out) const;
    // As ObjectSize with percentages above 100 taken as 100, then fitted to the text area.
    // Returns 1.
    int32_t FitObjectSize(const HtmlObjectSizeRequest& request, HtmlObjectSize& out) const;
    // Scales the size down, keeping its aspect, to the reference width and then to the text
    // height; each side at least 1. Whether it changed the size.
    bool FitToTextArea(HtmlObjectSize& size, int32_t cellWidth) const;

    // The width sizes refer to: the text width, or in a cell its share of the line.
    int32_t ReferenceWidth(int32_t cellWidth) const;

private:
    const HtmlImportSession& session_;
};

}  // namespace vlk
