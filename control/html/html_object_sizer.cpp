/*
 * Works out an object's size in two stages: ObjectSize turns the page's width and height into 0.01
 * mm and fills a missing side from the natural aspect, then FitToTextArea shrinks the result until
 * it fits. FitObjectSize runs both after capping percentages. ReferenceWidth serves both stages,
 * so a percentage and the limit it is held to refer to the same width.
 */
#include "control/html/html_object_sizer.h"

#include <algorithm>

#include "control/core/olebase/picture_conversions.h"
#include "control/html/html_import_session.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// a × b ÷ c in 64 bits, held to 32; a when c is 0 (no aspect to keep).
int32_t MulDiv(int64_t a, int64_t b, int64_t c) { return c == 0 ? plat::SaturateInt32(a) : plat::SaturateInt32(a * b / c); }

bool IsGiven(int32_t value, int32_t unit) {
    return value != 0 && (unit == CHtmlObjectSizer::kPixels || unit == CHtmlObjectSizer::kPercent);
}

}  // namespace

int32_t CHtmlObjectSizer::ReferenceWidth(int32_t cellWidth) const {
    // Without characters per line a cell's share cannot be had: the text width stands.
    if (cellWidth == 0 || session_.charsPerLine <= 0) return session_.textWidth;
    // The cell width counts half characters, so a full line is twice charsPerLine. With 80
    // characters per line and a text width of 16000, a cell of 40 gets 40 * 16000 / 160 = 4000.
    return plat::SaturateInt32(int64_t{cellWidth} * session_.textWidth / (2 * int64_t{session_.charsPerLine}));
}

int32_t CHtmlObjectSizer::ObjectSize(const HtmlObjectSizeRequest& request, HtmlObjectSize& out) const {
    const int32_t nw = request.natural.width;
    const int32_t nh = request.natural.height;
    const bool inCell = request.cellWidth != 0;
    const int32_t referenceHeight = inCell ? nh : session_.textHeight;
    const bool widthGiven = IsGiven(request.width, request.widthUnit);
    const bool heightGiven = IsGiven(request.height, request.heightUnit);
    if (!widthGiven && !heightGiven) {
        out = request.natural;
        return 1;
    }
    int32_t width = nw;
    if (widthGiven) {
        width = request.widthUnit == kPixels ? PixelsToHimetric(request.width)
                                             : MulDiv(request.width, ReferenceWidth(request.cellWidth), 100);
    }
    int32_t height = 0;
    if (heightGiven && request.heightUnit == kPixels) {
        height = PixelsToHimetric(request.height);
    } else if (heightGiven && !inCell) {
        height = MulDiv(request.height, referenceHeight, 100);
    } else {
        // Reached without a usable height, which includes a percentage in a cell. A natural size
        // of 2000 x 1000 with a width of 8000 gives 1000 * 8000 / 2000 = 4000.
        height = nw == 0 ? nh : MulDiv(nh, width, nw);
    }
    // Must follow the height: until here a missing width was only the natural one. Natural 2000 x
    // 1000 with a height of 500 gives a width of 1000.
    if (!widthGiven) width = nh == 0 ? nw : MulDiv(height, nw, nh);
    out = {width, height};
    return 1;
}

int32_t CHtmlObjectSizer::FitObjectSize(const HtmlObjectSizeRequest& request, HtmlObjectSize& out) const {
    HtmlObjectSizeRequest capped = request;
    if (capped.widthUnit == kPercent) capped.width = std::min(capped.width, 100);
    if (capped.heightUnit == kPercent) capped.height = std::min(capped.height, 100);
    static_cast<void>(ObjectSize(capped, out));
    static_cast<void>(FitToTextArea(out, request.cellWidth));
    return 1;
}

bool CHtmlObjectSizer::FitToTextArea(HtmlObjectSize& size, int32_t cellWidth) const {
    const HtmlObjectSize before = size;
    const int32_t referenceWidth = ReferenceWidth(cellWidth);
    if (referenceWidth > 0 && size.width > referenceWidth) {
        // The height is scaled first because the formula needs the old width. With limits of 16000
        // x 6000, a size of 20000 x 10000 becomes 16000 x 8000 here and 12000 x 6000 below; the
        // second step only narrows the width, so the first limit still holds.
        size.height = MulDiv(size.height, referenceWidth, size.width);
        size.width = referenceWidth;
    }
    if (session_.textHeight > 0 && size.height > session_.textHeight) {
        size.width = MulDiv(size.width, session_.textHeight, size.height);
        size.height = session_.textHeight;
    }
    // Integer division can bring a very thin side down to 0, so each side is raised to at least 1.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size.width != before.width || size.height != before.height;
}

}  // namespace vlk
