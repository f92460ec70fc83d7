#pragma once
// The faces text is drawn with: the font file of a device font (found through the font service,
// the machine's faces when the installed service has none), opened once per process for cairo
// to draw (platform/text's FreeTypeFace, the loader of the measuring faces too: a face of its
// own, since cairo locks it and a measuring service locks its faces) and by HarfBuzz for glyph
// lookup, vertical alternates and advances. Faces are shared by every device and thread and
// live until the process ends.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/gdi_objects.h"
#include "platform/text/font_service.h"

namespace plat::gfx {

class GlyphFace {
public:
    // The face that draws the font's face name, weight and italic; the default serif face when
    // that face is not installed; null when no face can be read at all.
    static std::shared_ptr<const GlyphFace> ForFont(const Font& font);

    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    cairo_font_face_t* CairoFace() const { return cairoFace_; }
    // The glyph of a character, 0 when the face has none. With upright set the character's
    // vertical alternate ('vert', 'vrt2') is taken where the face has one.
    uint32_t Glyph(char32_t code, bool upright) const;
    // The horizontal advance of a glyph in ems.
    double Advance(uint32_t glyph) const;
    // Whether the glyph is the character's own and no smaller code maps to it: a PDF writer that
    // reads a glyph's text back from the face's character map then finds this character, so
    // the glyph needs no text of its own. False for glyph 0, alternates and codes above the
    // basic plane.
    bool MapsBackTo(uint32_t glyph, char32_t code) const;
    // The ascent of the em box in ems; the descent is the rest of the em.
    double Ascent() const { return ascent_; }
    // The bytes of one table of the font file (tag as four big-endian bytes), kept as long as the
    // face; empty when the face has no such table.
    std::span<const uint8_t> Table(uint32_t tag) const;
    // The face's PostScript name, or "Font" when it has none; letters, digits and '-' only.
    std::string PostScriptName() const;
    // Whether the weight or slant asked for is made by drawing (the face has no bold or italic
    // of its own): wider strokes, or a slant of the glyphs.
    bool SyntheticBold() const { return syntheticBold_; }
    bool SyntheticItalic() const { return syntheticItalic_; }

private:
    struct Parts;
    GlyphFace() = default;
    static std::shared_ptr<const GlyphFace> Load(const FontFileLocation& file, bool bold, bool italic);

    std::unique_ptr<Parts> parts_;
    cairo_font_face_t* cairoFace_ = nullptr;
    double ascent_ = 0.88;
    bool syntheticBold_ = false;
    bool syntheticItalic_ = false;
};

}  // namespace plat::gfx
