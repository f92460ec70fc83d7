#include "platform/gfx/pdf/pdf_text.h"

#include <cmath>
#include <string_view>

#include "platform/gfx/glyph_face.h"
#include "platform/gfx/pdf/pdf_number.h"
#include "platform/gfx/pdf/pdf_path.h"

namespace plat::gfx::pdf {

namespace {

// The largest em drawn, in device pixels along either axis (as the cairo devices hold it).
constexpr double kMaxEmPixels = 1 << 16;
// The slant of synthetic italic, and the stroke of synthetic bold as a part of the em.
constexpr double kItalicSlant = 0.2;
constexpr double kBoldStroke = 1.0 / 24;
// How far (in ems) a glyph may lie off its line before a new line is started for it, and how far
// along it before it is placed by a new line rather than by an adjustment.
constexpr double kOffLine = 1e-3;
constexpr double kFarAlong = 1e4;
// Adjustments are in thousandths of an em, written to tenths of that: readers that split
// words at a gap of a tenth of an em then see the gaps the layout gave.
constexpr double kShiftSteps = 10;

char* WriteHex4(char* p, uint32_t code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = kDigits[(code >> shift) & 0xF];
    return p;
}

// The text of glyph i from the batch's clusters (one a glyph); empty when they do not fit.
class ClusterText {
public:
    explicit ClusterText(const GlyphBatch& batch) : batch_(batch), sound_(batch.clusters.size() == batch.glyphs.size()) {}
    // Called for each glyph in order.
    std::string_view Next() {
        if (!sound_) return {};
        const cairo_text_cluster_t& c = batch_.clusters[index_++];
        if (c.num_bytes < 0 || c.num_glyphs != 1 || static_cast<size_t>(c.num_bytes) > batch_.utf8.size() - at_) {
            sound_ = false;
            return {};
        }
        const std::string_view text(batch_.utf8.data() + at_, static_cast<size_t>(c.num_bytes));
        at_ += static_cast<size_t>(c.num_bytes);
        return text;
    }

private:
    const GlyphBatch& batch_;
    bool sound_;
    size_t index_ = 0, at_ = 0;
};

}  // namespace

void AppendGlyphText(std::string& out, const GlyphBatch& batch, PdfFont& font, Colour colour, TextState& state) {
    const cairo_matrix_t& m = batch.matrix;
    if (!(std::hypot(m.xx, m.yx) <= kMaxEmPixels && std::hypot(m.xy, m.yy) <= kMaxEmPixels)) return;
    // Text space has y up; the glyph's y axis in the batch points down.
    double a = m.xx, b = m.yx, c = -m.xy, d = -m.yy;
    const bool italic = batch.face && batch.face->SyntheticItalic();
    if (italic) {
        c += kItalicSlant * a;
        d += kItalicSlant * b;
    }
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-9)) return;

    out += "BT\n";
    if (state.font != font.Number()) {
        out += "/F";
        AppendInt(out, font.Number());
        out += " 1 Tf\n";
        state.font = font.Number();
    }
    if (state.fill != colour) {
        AppendColour(out, colour, false);
        state.fill = colour;
    }
    // The render mode outlives the text object: a batch that sets one puts it back at the end.
    const bool bold = batch.face && batch.face->SyntheticBold();
    const bool stroked = batch.outlineKind != 0 || bold;
    if (batch.outlineKind != 0) {
        AppendColour(out, colour, true);
        out += "1 w 1 Tr\n";
    } else if (bold) {
        AppendColour(out, colour, true);
        AppendReal(out, std::hypot(m.xy, m.yy) * kBoldStroke);
        out += " w 2 Tr\n";
    }
    double lineX = 0, lineY = 0;  // the device origin of the current line
    double pen = 0;               // where the next glyph goes on the line, in ems
    bool started = false;         // a line is open: inside "[<" ... ">]TJ"
    ClusterText text(batch);
    for (const cairo_glyph_t& g : batch.glyphs) {
        const std::string_view chars = text.Next();
        if (g.index > 0xFFFF || !font.Has(static_cast<uint32_t>(g.index))) continue;
        const double dx = g.x - lineX, dy = g.y - lineY;
        const double tx = (dx * d - dy * c) / det, ty = (dy * a - dx * b) / det;
        const bool newLine = std::fabs(ty) > kOffLine || !(std::fabs(tx - pen) < kFarAlong);
        // A line far from the last one (or the first) is placed by the whole matrix.
        const bool placed = !started || (newLine && !(std::fabs(tx) < kFarAlong && std::fabs(ty) < kFarAlong));
        if (placed) {
            if (started) out += ">]TJ\n";
            AppendReals(out, a, b, c, d, g.x, g.y);
            out += "Tm\n[<";
            lineX = g.x;
            lineY = g.y;
        } else if (newLine) {
            // The line moves by what is written (to thousandths), so that rounding does not add
            // up along a column of lines.
            const double mx = std::round(tx * 1000) / 1000, my = std::round(ty * 1000) / 1000;
            out += ">]TJ\n";
            AppendReals(out, mx, my);
            out += "Td\n[<";
            lineX += mx * a + my * c;
            lineY += mx * b + my * d;
        }
        // The glyph, after the adjustment that brings it to its place on the line (a positive
        // number moves it back), gathered and appended at once.
        char gathered[kMaxNumberChars + 8];
        char* p = gathered;
        if (placed || newLine) {
            started = true;
            pen = 0;
        } else {
            const double steps = (pen - tx) * 1000 * kShiftSteps;  // within kFarAlong ems
            if (const auto shift = static_cast<int64_t>(steps < 0 ? steps - 0.5 : steps + 0.5); shift != 0) {
                *p++ = '>';
                p = WriteReal(p, static_cast<double>(shift) / kShiftSteps);
                *p++ = '<';
                pen -= static_cast<double>(shift) / kShiftSteps / 1000;
            }
        }
        const PdfFont::Shown shown = font.Use(static_cast<uint32_t>(g.index), chars);
        p = WriteHex4(p, shown.code);
        out.append(gathered, p);
        pen += shown.width / 1000;
    }
    if (started) out += ">]TJ\n";
    out += stroked ? "0 Tr\nET\n" : "ET\n";
}

}  // namespace plat::gfx::pdf
