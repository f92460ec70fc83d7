#pragma once
// The font service: turns face names and font descriptions into resolved descriptions of
// installed faces, lists the installed faces, and gives the default fonts. Code asks
// CurrentFontService(); tests put a fixed-metrics service in place with ScopedFontService.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_description.h"

namespace plat {

// The two process-wide default descriptions: A answers the font id -4, B every other id that
// names no font of a document.
enum class DefaultFont : uint8_t { kA, kB };

enum class FontScript : uint8_t { kJapanese, kRoman };

// Where the glyphs of a face's style are stored.
struct FontFileLocation {
    std::string path;   // UTF-8
    int32_t index = 0;  // the face within a font collection file
};

class FontService {
public:
    virtual ~FontService() = default;

    // The requested description resolved against the installed faces: the face's own name
    // (a well-known name that an installed face stands in for is kept as given), the style
    // that the style name names (else the one that weight and italic ask for), character set,
    // pitch and family, class word and the simulation bits of the flag word; every other field
    // as requested. False, with normalized untouched, when no installed face has that name.
    [[nodiscard]] virtual bool NormalizeFont(const FontDescription& requested, FontDescription& normalized) const = 0;

    // The description of a face named by a key "face,style" or a face name alone, in the style
    // that styleClass asks for (font_style_class). Height and the other logical-font fields are
    // 0. False, with out untouched, for an unknown face, an unknown style under kAsNamed or an
    // invalid class.
    [[nodiscard]] virtual bool QueryFont(std::u16string_view name, uint32_t styleClass, FontDescription& out) const = 0;

    // The installed faces that the filter (font_filter) selects, in a stable order: one
    // description per style, or per face with kRegularOnly.
    virtual std::vector<FontDescription> InstalledFonts(uint32_t filter) const = 0;

    // A default description in the regular style; A uses the Japanese sans-serif face, B the
    // Japanese serif face. Without any installed face only its script fields are set.
    virtual FontDescription DefaultDescription(DefaultFont which) const = 0;

    // The face that a document of the script uses when it names none; "" when none is installed.
    virtual std::u16string DefaultFaceName(FontScript script) const = 0;

    // The description of an external-character font (kind 0 or 1) named by its face name or
    // the name of its font file without folder and extension. False, with out untouched, for
    // another kind or a font that is not installed.
    [[nodiscard]] virtual bool ExternalCharFont(int32_t kind, std::u16string_view name, FontDescription& out) const = 0;

    // The font file that draws the requested description's face in the style that NormalizeFont
    // gives it (a simulated emphasis is drawn from the style it is simulated on). False, with out
    // untouched, when no installed face has that name or the face has no file (built-in faces).
    [[nodiscard]] virtual bool FindFontFile(const FontDescription& requested, FontFileLocation& out) const = 0;
};

// The process's font service: the one installed, else the machine's.
FontService& CurrentFontService();
// The fontconfig service over the fonts of the machine, created on first use.
FontService& MachineFontService();
// Installs a service (null restores the default); returns the one it replaces, null for the
// default. The caller keeps the installed service alive while it is installed.
FontService* InstallFontService(FontService* service);

// Installs a service for the lifetime of the scope.
class ScopedFontService {
public:
    explicit ScopedFontService(FontService& service) : previous_(InstallFontService(&service)) {}
    ~ScopedFontService() { InstallFontService(previous_); }
    ScopedFontService(const ScopedFontService&) = delete;
    ScopedFontService& operator=(const ScopedFontService&) = delete;

private:
    FontService* previous_;
};

}  // namespace plat
