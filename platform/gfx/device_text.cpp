// Text output: characters laid out along a line of the font's direction, each drawn as a glyph
// of the font's face (or as the strokes of an edit mark) at its own position.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "platform/gfx/device.h"
#include "platform/gfx/edit_mark_glyphs.h"
#include "platform/gfx/glyph_face.h"
#include "platform/gfx/real_point.h"
#include "platform/gfx/text_state.h"
#include "platform/text/char_width_class.h"
#include "platform/util/byte_order.h"

namespace plat::gfx {

namespace {

// One character of the run: its code, where its cell starts along the line and lies across it
// (logical units), its advance and how it stands.
struct PlacedChar {
    char32_t code = 0;
    size_t firstUnit = 0;
    double along = 0;
    double across = 0;
    double advance = 0;  // logical units
    bool upright = true;  // vertical text: stands upright; else lies turned
    uint32_t glyph = 0;   // in the face, as the character stands; 0 for edit marks
};

// The device directions of a text's line: along it and across it (towards the glyphs' feet),
// per logical unit.
struct LineFrame {
    RealPoint origin;
    RealPoint along;
    RealPoint across;
    RealPoint At(double a, double c) const { return origin + a * along + c * across; }
};

// Appends the code's UTF-8 bytes; their count.
int AppendUtf8(char32_t code, std::string& out) {
    char bytes[4];
    int n = 0;
    if (code < 0x80) {
        bytes[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
        bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xF0 | (code >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    out.append(bytes, static_cast<size_t>(n));
    return n;
}

// The characters of the codes: a surrogate pair is one character on its first unit; a lone
// surrogate becomes U+FFFD.
std::vector<PlacedChar> SplitCharacters(std::u16string_view codes) {
    std::vector<PlacedChar> chars;
    chars.reserve(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        char32_t code = codes[i];
        const size_t first = i;
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < codes.size() && codes[i + 1] >= 0xDC00 && codes[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (codes[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        chars.push_back({code, first});
    }
    return chars;
}

// Within +-1e9; NaN goes to the upper bound.
double ClampedCoordinate(double v) {
    if (!(v <= 1e9)) return 1e9;
    return v < -1e9 ? -1e9 : v;
}
// The characters of a text output laid out on their line.
struct TextLayout {
    LineFrame frame;
    std::vector<PlacedChar> chars;
    double em = 0;        // logical units
    double wide = 0;      // the width of a full-width character, logical units
    double ascent = 0;    // of the em box, in ems
    double shift = 0;     // along the line, for the alignment
    double baseline = 0;  // across the line: the baseline (vertical text: the column's middle)
    bool vertical = false;
    bool centred = false;  // each glyph centred on its position

    // Where a character's cell starts along the line, and where its em box's top lies across it.
    double CellStart(const PlacedChar& c) const { return c.along + shift - (centred ? c.advance / 2 : 0); }
    double CellTop(const PlacedChar& c) const {
        return vertical ? c.across + baseline - em / 2 : c.across + baseline - ascent * em;
    }
};

// Lays the run out in the font: advances from the face (or the marks), positions from the run,
// the alignment's shift along the line and the baseline across it.
TextLayout LayOutText(const Font& font, const TextRun& run, const GlyphFace* face, const LineFrame& frame) {
    TextLayout layout;
    layout.frame = frame;
    layout.em = std::fabs(static_cast<double>(font.height));
    layout.wide = font.width != 0 ? std::fabs(static_cast<double>(font.width)) : layout.em;
    layout.ascent = face ? face->Ascent() : 0.88;
    layout.vertical = IsVerticalFont(font);
    layout.centred = (font.alignment & text_align::kGlyphCentred) == text_align::kGlyphCentred;
    layout.chars = SplitCharacters(run.codes);
    double next = 0;
    for (PlacedChar& c : layout.chars) {
        c.upright = !layout.vertical || IsFullWidthCode(c.code);
        const bool standsUpright = layout.vertical && c.upright;
        double advanceEm = 1;
        if (!face) {
            advanceEm = EditMarkAdvance(c.code);
        } else {
            c.glyph = face->Glyph(c.code, standsUpright);
            if (!standsUpright) advanceEm = face->Advance(c.glyph) * layout.wide / layout.em;
        }
        c.advance = advanceEm * layout.em;
        c.along = run.along.empty() ? next : run.along[c.firstUnit];
        c.across = run.across.empty() ? 0 : run.across[c.firstUnit];
        next = c.along + c.advance + run.spacing;
    }
    const uint32_t align = font.alignment;
    if (!layout.chars.empty()) {
        const double extent = layout.chars.back().along + layout.chars.back().advance;
        if ((align & text_align::kAlongMask) == text_align::kCentre) layout.shift = -extent / 2;
        if ((align & text_align::kAlongMask) == text_align::kRight) layout.shift = -extent;
    }
    const double em = layout.em, ascent = layout.ascent, descent = 1 - ascent;
    const uint32_t across = align & text_align::kAcrossMask;
    if (align & text_align::kMiddle) {
        layout.baseline = layout.vertical ? 0 : (ascent - descent) / 2 * em;
    } else if (across == text_align::kTop) {
        layout.baseline = layout.vertical ? em / 2 : ascent * em;
    } else if (across == text_align::kBottom) {
        layout.baseline = layout.vertical ? -em / 2 : -descent * em;
    }
    return layout;
}

// The em box of each character, filled with the paint's fill.
void FillTextCells(DrawBackend& backend, const TextLayout& layout, const Paint& paint) {
    for (const PlacedChar& c : layout.chars) {
        const double a0 = layout.CellStart(c), a1 = a0 + c.advance;
        const double top = layout.CellTop(c), bottom = top + layout.em;
        std::vector<Point> corners;
        for (const auto& [a, k] : {std::pair{a0, top}, {a1, top}, {a1, bottom}, {a0, bottom}})
            corners.push_back(RoundedPoint(layout.frame.At(a, k)));
        backend.Draw(Shape{Shape::Kind::kPolygon, std::move(corners), {}, nullptr}, paint);
    }
}

// The edit marks as strokes of the paint's pen, moved by a device offset.
void DrawEditMarks(DrawBackend& backend, const TextLayout& layout, const Paint& paint, RealPoint offset) {
    for (const PlacedChar& c : layout.chars) {
        const double a0 = layout.CellStart(c), top = layout.CellTop(c);
        for (const MarkStroke& stroke : EditMarkStrokes(c.code)) {
            for (size_t i = 1; i < stroke.size(); ++i) {
                std::vector<Point> ends;
                for (const MarkPoint& m : {stroke[i - 1], stroke[i]})
                    ends.push_back(RoundedPoint(offset + layout.frame.At(a0 + m.x * c.advance, top + m.y * layout.em)));
                backend.Draw(Shape{Shape::Kind::kLine, std::move(ends), {}, nullptr}, paint);
            }
        }
    }
}

// The glyphs in batches of one orientation, moved by a device offset.
void DrawGlyphs(DrawBackend& backend, const TextLayout& layout, const GlyphFace& face, const Paint& paint, RealPoint offset,
                Colour colour, int32_t outlineKind) {
    GlyphBatch batch;
    batch.glyphs.reserve(layout.chars.size());
    batch.clusters.reserve(layout.chars.size());
    batch.utf8.reserve(3 * layout.chars.size());
    batch.face = &face;
    batch.colour = colour;
    batch.outlineKind = outlineKind;
    batch.textFromGlyphs = true;
    const auto flush = [&] {
        if (!batch.glyphs.empty()) backend.Text(batch, paint);
        batch.glyphs.clear();
        batch.utf8.clear();
        batch.clusters.clear();
        batch.textFromGlyphs = true;
    };
    const LineFrame& frame = layout.frame;
    const double em = layout.em, wide = layout.wide, ascent = layout.ascent;
    bool batchUpright = true;
    for (const PlacedChar& c : layout.chars) {
        if (c.code < 0x20) continue;
        if (c.upright != batchUpright) flush();
        batchUpright = c.upright;
        const double a0 = layout.CellStart(c), middle = c.across + layout.baseline;
        RealPoint glyphX, glyphY, origin;  // the glyph's axes (device, a whole em) and its origin
        if (!layout.vertical) {
            glyphX = wide * frame.along;
            glyphY = em * frame.across;
            origin = frame.At(a0, middle);
        } else if (c.upright) {
            glyphX = wide * (-1.0 * frame.across);
            glyphY = em * frame.along;
            origin = frame.At(a0 + ascent * em, middle + wide / 2);
        } else {
            // Turned: the glyph's top towards the column's right, its em box centred on the middle.
            glyphX = wide * frame.along;
            glyphY = em * frame.across;
            origin = frame.At(a0, middle + (ascent - (1 - ascent)) / 2 * em);
        }
        cairo_matrix_init(&batch.matrix, glyphX.x, glyphX.y, glyphY.x, glyphY.y, 0, 0);
        origin = offset + origin;
        batch.glyphs.push_back({c.glyph, ClampedCoordinate(origin.x), ClampedCoordinate(origin.y)});
        batch.textFromGlyphs = batch.textFromGlyphs && face.MapsBackTo(c.glyph, c.code);
        batch.clusters.push_back({AppendUtf8(c.code, batch.utf8), 1});
    }
    flush();
}

}  // namespace

std::optional<Size> MeasureText(const Font& font, std::u16string_view codes) {
    const std::shared_ptr<const GlyphFace> face = IsEditMarkFace(font.face) ? nullptr : GlyphFace::ForFont(font);
    if (!face && !IsEditMarkFace(font.face)) return std::nullopt;
    const TextLayout layout = LayOutText(font, TextRun{codes, {}, {}, 0}, face.get(), LineFrame{});
    const double extent = layout.chars.empty() ? 0 : layout.chars.back().along + layout.chars.back().advance;
    if (!(extent >= 0 && extent <= 1e9)) return std::nullopt;
    return Size{static_cast<int32_t>(std::lround(extent)), static_cast<int32_t>(std::lround(layout.em))};
}

Font Device::TextFont() const {
    if (kind_ == DeviceKind::kPrinterPage) {
        TextStateImage image;
        const auto word = [this](int32_t part) { return LoadLittle<int32_t>(TextStatePart(part).data()); };
        image.words = {word(2), word(3), word(1)};
        std::copy_n(TextStatePart(4).begin(), image.record.size(), image.record.begin());
        std::copy_n(TextStatePart(5).begin(), image.effects.size(), image.effects.begin());
        if (auto font = LoadTextState(image)) return *font;
    }
    return SelectedFont();
}

void Device::StoreTextStateFont(const Font& font) {
    const TextStateImage image = StoreTextState(font);
    // Assigned in place: a font is selected for every text output, and the parts keep their room.
    const auto storeWord = [](std::vector<uint8_t>& part, int32_t value) {
        uint8_t bytes[4];
        StoreLittle(bytes, value);
        part.assign(bytes, bytes + 4);
    };
    storeWord(textState_[0], image.words[2]);
    storeWord(textState_[1], image.words[0]);
    storeWord(textState_[2], image.words[1]);
    textState_[3].assign(image.record.begin(), image.record.end());
    textState_[4].assign(image.effects.begin(), image.effects.end());
}

bool Device::TextOut(Point at, uint32_t options, const Rect* box, const TextRun& run) {
    if ((!run.along.empty() && run.along.size() != run.codes.size()) ||
        (!run.across.empty() && run.across.size() != run.codes.size()))
        return false;
    if ((options & (kTextOpaque | kTextClipped)) && !box) return false;
    const auto p0 = ToDevice(at);
    // The exact scale, so that every run of a font is drawn at one size: a vector measured
    // between rounded device points changes with the run's place.
    const auto unitsX = mapping_.DeviceUnitsPerLogicalX(), unitsY = mapping_.DeviceUnitsPerLogicalY();
    if (!p0 || !unitsX || !unitsY) return false;
    const RealPoint ex{*unitsX, 0}, ey{0, *unitsY};
    const Font font = TextFont();
    if (options & kTextOpaque && !FillRect(*box, font.backColour)) return false;
    Paint paint = MakePaint(false, false);
    if (options & kTextClipped) {
        const auto clipBox = mapping_.LogicalToDevice(*box);
        if (!clipBox) return false;
        paint.clip = paint.clip.Intersect(clipBox->Normalised());
    }
    Note("text out");
    if (font.height == 0 || run.codes.empty() || paint.clip.IsEmpty()) return true;
    const bool marks = IsEditMarkFace(font.face);
    const std::shared_ptr<const GlyphFace> face = marks ? nullptr : GlyphFace::ForFont(font);
    if (!marks && !face) return true;

    // The line's frame: along it and across it, towards the glyphs' feet (leftwards in a column).
    LineFrame frame{{static_cast<double>(p0->x), static_cast<double>(p0->y)}, ex, ey};
    if (IsVerticalFont(font)) {
        frame.along = ey;
        frame.across = -1.0 * ex;
    } else if (font.escapement % 3600 != 0) {
        const double angle = font.escapement * std::numbers::pi / 1800;
        frame.along = std::cos(angle) * ex + (-std::sin(angle)) * ey;
        frame.across = std::sin(angle) * ex + std::cos(angle) * ey;
    }
    const TextLayout layout = LayOutText(font, run, face.get(), frame);
    if (!mode_.backgroundTransparent) {
        Paint cells = paint;
        cells.fill = DeviceColour(font.backColour);
        FillTextCells(*backend_, layout, cells);
    }
    // The shadow first, then the text (or its outline).
    const Point shadow = font.effects.shadowOffset;
    const bool shadowed = shadow.x != 0 || shadow.y != 0;
    const RealPoint shadowOffset = static_cast<double>(shadow.x) * ex + static_cast<double>(shadow.y) * ey;
    const Colour colour = font.effects.outlineKind != 0 ? font.effects.outlineColour : font.textColour;
    if (marks) {
        const double emPixels = layout.em * std::hypot(ey.x, ey.y);
        Paint pen = paint;
        pen.stroke = Stroke{PenStyle::kSolid, std::max(1, static_cast<int32_t>(std::lround(std::fmin(emPixels / 14, 100)))),
                            DeviceColour(font.effects.shadowColour)};
        if (shadowed) DrawEditMarks(*backend_, layout, pen, shadowOffset);
        pen.stroke->colour = DeviceColour(colour);
        DrawEditMarks(*backend_, layout, pen, {});
        return true;
    }
    if (shadowed) DrawGlyphs(*backend_, layout, *face, paint, shadowOffset, DeviceColour(font.effects.shadowColour), 0);
    DrawGlyphs(*backend_, layout, *face, paint, {}, DeviceColour(colour), font.effects.outlineKind);
    return true;
}

}  // namespace plat::gfx
