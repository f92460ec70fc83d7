/*
 * Collects the patterns, images and fonts that pages refer to by number, and writes the shared
 * dictionary naming them. Patterns and images go to the file as they are asked for, while their
 * dictionary entries gather in strings. Write puts those entries into the object reserved at
 * construction, so it must come after the last request.
 */
#include "platform/gfx/pdf/pdf_resources.h"

#include "platform/gfx/pdf/pdf_number.h"
#include "platform/util/byte_order.h"

namespace plat::gfx::pdf {

int32_t PdfResources::Pattern(const BrushPatternRows& rows, double pointsPerDot, int32_t pageHeightDots) {
    // The eight rows packed into one integer make the cell part of the map key, so equal cells
    // share a pattern.
    const uint64_t bits = LoadBig<uint64_t>(rows.data());
    const auto [entry, added] = patterns_.try_emplace({bits, pointsPerDot, pageHeightDots}, 0);
    if (!added) return entry->second;
    // The size already counts the new entry, so numbers start at 1.
    entry->second = static_cast<int32_t>(patterns_.size());
    const uint32_t object = file_.Reserve();
    AppendResourceEntry(patternEntries_, 'P', entry->second, object);
    // Pattern space is device pixels, y down, as on the page.
    std::string dictionary = "/Type/Pattern/PatternType 1/PaintType 2/TilingType 1/BBox[0 0 8 8]/XStep 8/YStep 8"
                             "/Resources<<>>/Matrix[";
    // Flips y and puts the origin at the page's top: at 0.12 points a dot, a page of 7000 dots has
    // its row 0 at 840 points.
    AppendReals(dictionary, pointsPerDot, 0.0, 0.0, -pointsPerDot, 0.0);
    AppendReal(dictionary, pageHeightDots * pointsPerDot);
    dictionary += ']';
    // The cell as an image mask of its 8 rows (bit 7 the leftmost pixel, as in the rows):
    // readers paint a mask's pixels exactly, where small filled squares may be smoothed.
    std::string cell = "8 0 0 -8 0 8 cm BI/IM true/W 8/H 8/BPC 1/D[1 0]/F/AHx ID ";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const uint8_t row : rows) {
        cell += kDigits[row >> 4];
        cell += kDigits[row & 0xF];
    }
    cell += "> EI\n";
    file_.WriteStream(object, dictionary, cell);
    return entry->second;
}

int32_t PdfResources::Image(int32_t width, int32_t height, std::span<const uint8_t> rgb, std::span<const uint8_t> alpha) {
    const uint32_t object = file_.Reserve();
    std::string dictionary = "/Type/XObject/Subtype/Image/Width ";
    AppendInt(dictionary, width);
    dictionary += "/Height ";
    AppendInt(dictionary, height);
    dictionary += "/BitsPerComponent 8";
    if (!alpha.empty()) {
        const uint32_t mask = file_.Reserve();
        // The mask takes the dictionary before /SMask is added, so it shares the size entries but
        // has no mask itself.
        file_.WriteStream(mask, dictionary + "/ColorSpace/DeviceGray", alpha);
        dictionary += "/SMask ";
        AppendInt(dictionary, mask);
        dictionary += " 0 R";
    }
    file_.WriteStream(object, dictionary + "/ColorSpace/DeviceRGB", rgb);
    AppendResourceEntry(imageEntries_, 'I', ++images_, object);
    return images_;
}

void PdfResources::Write() {
    std::string out = "<</ProcSet[/PDF/Text/ImageB/ImageC]/ColorSpace<</CS0[/Pattern/DeviceRGB]>>/Font<<";
    out += fonts_.ResourceEntries();
    out += ">>/Pattern<<";
    out += patternEntries_;
    out += ">>/XObject<<";
    out += imageEntries_;
    out += ">>>>";
    // Pages could already refer to this object, as its number was reserved early.
    file_.WriteObject(object_, out);
    fonts_.WriteAll(file_);
}

}  // namespace plat::gfx::pdf
