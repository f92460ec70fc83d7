// Fixed blocks that the platform layer reads from files, the registry and documents: the
// 256-byte print value block and the 168-byte font description, both taken from the start of
// the input (zero-padded), and the input as a UTF-16 font key. The print settings read from
// any block must be consistent and normalising must keep them; a description resolves against
// the fixed-metrics faces or is refused, and names never pass their fields.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"
#include "platform/text/font_description.h"
#include "platform/text/font_fixed_service.h"
#include "platform/util/byte_order.h"

namespace plat::blocks_fuzz {

bool SameSettings(const PrintSettings& a, const PrintSettings& b) {
    return a.PrinterName() == b.PrinterName() && a.ownPrinter == b.ownPrinter && a.paperCode == b.paperCode &&
           a.orientation == b.orientation && a.copies == b.copies && a.paperWidth == b.paperWidth &&
           a.paperHeight == b.paperHeight;
}

void CheckPrintBlock(std::span<const uint8_t> data) {
    PrintValueBlock block;
    std::copy_n(data.begin(), std::min(data.size(), kPrintValueBlockSize), block.bytes);
    const PrintSettings settings = ReadPrintSettings(block);
    const bool consistent = settings.printerName[kPrinterNameBytes - 1] == '\0' &&
                            settings.ownPrinter == (settings.PrinterName().empty() ? 0 : 1) &&
                            settings.orientation <= 1 && settings.copies >= 1 && settings.copies <= kMaxPrintCopies &&
                            settings.paperWidth >= 0 && settings.paperWidth <= kMaxPaperLength &&
                            settings.paperHeight >= 0 && settings.paperHeight <= kMaxPaperLength;
    if (!consistent) std::abort();
    const uint16_t kind = PaperKindOfBlock(block);
    if (kind != (settings.paperCode == kPaperCustom ? 0 : settings.paperCode + 10)) std::abort();

    PrintValueBlock normalized = block;
    NormalizePrintValueBlock(normalized);
    if (!SameSettings(ReadPrintSettings(normalized), settings)) std::abort();
    PrintValueBlock again = normalized;
    NormalizePrintValueBlock(again);
    if (!(again == normalized)) std::abort();
}

// The description from the start of the input, zero-padded to its size.
FontDescription ReadFontDescription(std::span<const uint8_t> data) {
    std::array<uint8_t, kFontDescriptionSize> image{};
    std::copy_n(data.begin(), std::min(data.size(), image.size()), image.begin());
    return LoadFontDescription(image);
}

// A name set into a field keeps at most 31 units, ends in a 0 and splits no surrogate pair.
void CheckNameField(std::u16string_view name) {
    FontDescription font;
    font.SetFaceName(name);
    const std::u16string_view kept = font.FaceName();
    if (kept.size() >= kFontNameUnits || font.faceName[kFontNameUnits - 1] != 0) std::abort();
    if (name.substr(0, kept.size()) != kept) std::abort();
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    if (!kept.empty() && kept.size() < name.size() && isHigh(kept.back()) && isLow(name[kept.size()])) std::abort();
}

void CheckFontDescription(std::span<const uint8_t> data) {
    static const FixedFontService fonts;
    const FontDescription requested = ReadFontDescription(data);
    if (requested.FaceName().size() > kFontNameUnits || requested.StyleName().size() > kFontNameUnits) std::abort();

    FontDescription normalized = requested;
    if (fonts.NormalizeFont(requested, normalized)) {
        if (normalized.FaceName().empty() || normalized.FaceName().size() >= kFontNameUnits) std::abort();
        FontDescription twice = normalized;
        if (!fonts.NormalizeFont(normalized, twice) || !(twice == normalized)) std::abort();
    } else if (!(normalized == requested)) {
        std::abort();
    }
    const std::u16string face(requested.FaceName());
    for (const uint32_t styleClass : {font_style_class::kAsNamed, font_style_class::kBold | font_style_class::kItalic,
                                      requested.extra}) {
        FontDescription queried;
        static_cast<void>(fonts.QueryFont(face, styleClass, queried));  // an unknown face is a valid answer
    }
    CheckNameField(ConvertCp932FontName(requested.faceName));
    CheckNameField(ConvertCp932FontName(requested.styleName));
}

void CheckFontKey(std::span<const uint8_t> data) {
    std::u16string key(data.size() / 2, u'\0');
    LoadInts<ByteOrder::kLittle>(data.data(), std::span<char16_t>(key.data(), key.size()));
    const FontKeyParts parts = SplitFontKey(key);
    const bool whole = parts.style.empty() && parts.face.size() == key.size();
    const bool split = parts.face.size() + 1 + parts.style.size() == key.size() && key[parts.face.size()] == u',';
    if ((!whole && !split) || parts.style.find(u',') != std::u16string_view::npos) std::abort();
    CheckNameField(key);
}

}  // namespace plat::blocks_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plat::blocks_fuzz;
    const std::span<const uint8_t> bytes(data, size);
    CheckPrintBlock(bytes);
    CheckFontDescription(bytes);
    CheckFontKey(bytes);
    return 0;
}
