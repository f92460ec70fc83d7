// Font files from outside: whatever the bytes, opening a font over them either fails over to
// nothing (no other face is known) or measures every code with a width of 0 to 32 ems and line
// extents that are not negative, in both directions.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/font_catalog_service.h"
#include "platform/text/measuring_freetype_service.h"

namespace {

using namespace plat;

// The bytes as a file that FreeType can open by name, without touching the disk.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("font", 0)) {
        if (fd_ >= 0 && write(fd_, data, size) != static_cast<ssize_t>(size)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MemoryFile file(data, size);
    if (!file.IsOpen()) return 0;
    FontFace face;
    face.names = {u"Fuzzed"};
    face.classBits = font_class::kJapanese;
    face.pitchAndFamily = FacePitchAndFamily(false);
    face.styles = {{u"Regular", kRegularWeight, false, true, file.Path(), 0}};
    const CatalogFontService fonts(FontCatalog({face}, {u"Fuzzed", u"", u"", u"", u"", u""}));
    FreeTypeMeasuringService measuring(fonts);

    FontDescription description;
    description.SetFaceName(u"Fuzzed");
    const std::u16string codes = {0x0000, 0x0009, u'A', u' ', u'i', u'0', u'ｱ', u'漢', u'あ', u'、', u'　',
                                  0xE000, 0xFFFD, 0xFFFF, 0xD842, 0xDFB7, 0xDC00};
    for (const TextDirection direction : {TextDirection::kHorizontal, TextDirection::kVertical}) {
        std::unique_ptr<MeasuringFont> font;
        const FontOpenResult result = measuring.OpenFont(description, 1024, direction, font);
        if (result == FontOpenResult::kNoFont) continue;
        if (result != FontOpenResult::kOpened || !font) std::abort();
        int32_t widths[20] = {};
        if (codes.size() > std::size(widths) || !font->GetCharWidths(codes, std::span(widths, codes.size()))) std::abort();
        for (size_t i = 0; i < codes.size(); ++i) {
            if (widths[i] < 0 || widths[i] >= 32 * 1024) std::abort();
        }
        if (font->LineMetrics().ascent < 0 || font->LineMetrics().descent < 0) std::abort();
    }
    return 0;
}
