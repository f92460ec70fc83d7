#pragma once
// The fonts of a PDF document: each face drawn with becomes a composite font (glyph ids as
// two-byte codes, widths of the glyphs used, the font file cut down to them, and a map from
// glyph to text so that readers find the characters again). The fonts are written at the end of
// the document, once every glyph used is known.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/pdf/pdf_file.h"
#include "platform/gfx/pdf/truetype_subset.h"

namespace plat::gfx {
class GlyphFace;
}

namespace plat::gfx::pdf {

class PdfFont {
public:
    PdfFont(const GlyphFace& face, uint32_t object, int32_t number);

    // Whether the face's outlines can be embedded (a glyf face whose tables read soundly); a face
    // that cannot has its glyphs drawn as paths instead.
    bool Embeddable() const { return metrics_.has_value(); }
    // The resource name's number (/F<n>) and the font's object.
    int32_t Number() const { return number_; }
    uint32_t Object() const { return object_; }
    // Whether a glyph id can be shown with this font.
    bool Has(uint32_t glyph) const { return glyph < widths_.size(); }
    // A glyph as shown: its two-byte code and its width in thousandths of an em (as written).
    struct Shown {
        uint32_t code;
        double width;
    };
    // Marks a glyph (Has) used to show the text (UTF-8; empty when not known). Its code is its id,
    // or, where the glyph already shows another text (characters that share a glyph), a code of
    // its own past the glyph ids, so that readers find each character again.
    Shown Use(uint32_t glyph, std::string_view utf8) {
        if (used_[glyph] && (utf8.empty() || text_[glyph] == utf8)) return {glyph, widths_[glyph]};
        return Mark(glyph, utf8);
    }
    // Writes the font's objects; the file fails when memory runs out.
    void Write(PdfFile& file) const;

private:
    Shown Mark(uint32_t glyph, std::string_view utf8);
    // The font's name (with its subset's tag) in the font and descriptor objects.
    std::string CidFont(const std::string& name, uint32_t descriptor, uint32_t cidToGid) const;
    // The map from code to glyph: empty when every code is its glyph's id.
    std::vector<uint8_t> CodeToGlyphMap() const;
    std::string Descriptor(const std::string& name, uint32_t fontFile) const;

    const GlyphFace& face_;
    uint32_t object_;
    int32_t number_;
    std::optional<FaceMetrics> metrics_;
    std::vector<bool> used_;
    std::vector<double> widths_;
    std::vector<std::string> text_;  // the first text shown by each glyph, UTF-8
    // The codes past the glyph ids: by glyph and text, and each one's glyph in code order.
    std::map<std::pair<uint32_t, std::string>, uint32_t> sharedCodes_;
    std::vector<uint32_t> sharedGlyphs_;
};

class PdfFonts {
public:
    // The document's font for a face; null when the face is null.
    PdfFont* For(const GlyphFace* face, PdfFile& file);
    // The entries of the resources' font dictionary (/F1 5 0 R ...).
    std::string ResourceEntries() const;
    void WriteAll(PdfFile& file) const;

private:
    std::map<const GlyphFace*, PdfFont*> byFace_;
    std::vector<std::unique_ptr<PdfFont>> fonts_;  // in the order first used
    const GlyphFace* lastFace_ = nullptr;
    PdfFont* lastFont_ = nullptr;
};

}  // namespace plat::gfx::pdf
