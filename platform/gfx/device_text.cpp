// Text output: characters laid out along a line of the font's direction, each drawn as a glyph
// of the font's face (or as the strokes of an edit mark) at its own position.

#include <cmath>
#include <numbers>

#include "platform/gfx/device.h"
#include "platform/gfx/edit_mark_glyphs.h"
#include "platform/gfx/glyph_face.h"
#include "platform/gfx/text_state.h"
#include "platform/text/char_width_class.h"
#include "platform/text/text_services.h"

namespace plat::gfx {

namespace {

struct Vec {
    double x = 0;
    double y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// One character of the run: its code, where its cell starts along the line and lies across it
// (logical units), its advance and how it stands.
struct PlacedChar {
    char32_t code = 0;
    size_t firstUnit = 0;
    double along = 0;
    double across = 0;
    double advance = 0;  // logical units
    bool upright = true;  // vertical text: stands upright; else lies turned
};

// The device directions of a text's line: along it and across it (towards the glyphs' feet),
// per logical unit.
struct LineFrame {
    Vec origin;
    Vec along;
    Vec across;
    Vec At(double a, double c) const { return origin + a * along + c * across; }
};

std::string Utf8Of(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The characters of the codes: a surrogate pair is one character on its first unit; a lone
// surrogate becomes U+FFFD.
std::vector<PlacedChar> Characters(std::u16string_view codes) {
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

double Clamped(double v) { return std::fmax(-1e9, std::fmin(1e9, v)); }

}  // namespace

Font Device::TextFont() const {
    if (kind_ == DeviceKind::kPrinterPage) {
        TextStateImage image;
        const auto word = [this](int32_t part) {
            const std::span<const uint8_t> bytes = TextStatePart(part);
            return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                        uint32_t{bytes[3]} << 24);
        };
        image.words = {word(2), word(3), word(1)};
        std::copy_n(TextStatePart(4).begin(), image.record.size(), image.record.begin());
        std::copy_n(TextStatePart(5).begin(), image.effects.size(), image.effects.begin());
        if (auto font = LoadTextState(image)) return *font;
    }
    return SelectedFont();
}

void Device::StoreTextStateFont(const Font& font) {
    const TextStateImage image = StoreTextState(font);
    const auto wordBytes = [](int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        return std::vector<uint8_t>{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                                    static_cast<uint8_t>(u >> 24)};
    };
    textState_[0] = wordBytes(image.words[2]);
    textState_[1] = wordBytes(image.words[0]);
    textState_[2] = wordBytes(image.words[1]);
    textState_[3].assign(image.record.begin(), image.record.end());
    textState_[4].assign(image.effects.begin(), image.effects.end());
}

bool Device::TextOut(Point at, uint32_t options, const Rect* box, const TextRun& run) {
    if ((!run.along.empty() && run.along.size() != run.codes.size()) ||
        (!run.across.empty() && run.across.size() != run.codes.size()))
        return false;
    if ((options & (kTextOpaque | kTextClipped)) && !box) return false;
    const auto p0 = ToDevice(at);
    if (!p0) return false;
    // Device directions per logical unit, measured over a long span for precision.
    constexpr int32_t kSpan = 10000;
    const auto px = ToDevice({static_cast<int32_t>(std::clamp<int64_t>(int64_t{at.x} + kSpan, INT32_MIN, INT32_MAX)), at.y});
    const auto py = ToDevice({at.x, static_cast<int32_t>(std::clamp<int64_t>(int64_t{at.y} + kSpan, INT32_MIN, INT32_MAX))});
    if (!px || !py) return false;
    const Vec ex{static_cast<double>(px->x - p0->x) / kSpan, static_cast<double>(px->y - p0->y) / kSpan};
    const Vec ey{static_cast<double>(py->x - p0->x) / kSpan, static_cast<double>(py->y - p0->y) / kSpan};

    Paint paint = MakePaint(false, false);
    if (options & kTextOpaque) {
        const Font font = TextFont();
        if (!FillRect(*box, font.backColour)) return false;
    }
    if (options & kTextClipped) {
        const auto clipBox = mapping_.LogicalToDevice(*box);
        if (!clipBox) return false;
        paint.clip = paint.clip.Intersect(clipBox->Normalised());
    }
    const Font font = TextFont();
    const double em = std::fabs(static_cast<double>(font.height));
    if (em == 0 || run.codes.empty() || paint.clip.IsEmpty()) return true;
    const double wide = font.width != 0 ? std::fabs(static_cast<double>(font.width)) : em;
    const bool vertical = IsVerticalFont(font);
    const bool marks = IsEditMarkFace(font.face);
    std::shared_ptr<const GlyphFace> face;
    if (!marks) {
        face = GlyphFace::ForFont(font);
        if (!face) return true;
    }
    const double ascent = face ? face->Ascent() : 0.88, descent = 1.0 - ascent;

    // The line's frame: along and across (towards the feet) in device space.
    LineFrame frame{{static_cast<double>(p0->x), static_cast<double>(p0->y)}, ex, ey};
    if (vertical) {
        frame.along = ey;
        frame.across = -1.0 * ex;
    } else if (font.escapement % 3600 != 0) {
        const double angle = font.escapement * std::numbers::pi / 1800;
        frame.along = std::cos(angle) * ex + (-std::sin(angle)) * ey;
        frame.across = std::sin(angle) * ex + std::cos(angle) * ey;
    }

    std::vector<PlacedChar> chars = Characters(run.codes);
    double next = 0;
    for (PlacedChar& c : chars) {
        c.upright = !vertical || IsFullWidthCode(c.code);
        double advanceEm = 0;
        if (marks) {
            advanceEm = EditMarkAdvance(static_cast<char16_t>(c.code));
        } else if (vertical && c.upright) {
            advanceEm = 1;
        } else {
            advanceEm = face->Advance(face->Glyph(c.code, false)) * wide / em;
        }
        c.advance = advanceEm * em;
        c.along = run.along.empty() ? next : run.along[c.firstUnit];
        c.across = run.across.empty() ? 0 : run.across[c.firstUnit];
        next = c.along + c.advance + run.spacing;
    }
    // Alignment along the line, then across it: where the baseline (vertical text: the column's
    // middle) lies from the point.
    const uint32_t align = font.alignment;
    double shift = 0;
    const double extent = chars.back().along + chars.back().advance;
    if ((align & text_align::kAlongMask) == text_align::kCentre) {
        shift = -extent / 2;
    } else if ((align & text_align::kAlongMask) == text_align::kRight) {
        shift = -extent;
    }
    double baseline = 0;
    const uint32_t acrossAlign = align & text_align::kAcrossMask;
    if (vertical) {
        if (acrossAlign == text_align::kTop && !(align & text_align::kMiddle)) baseline = em / 2;
        if (acrossAlign == text_align::kBottom && !(align & text_align::kMiddle)) baseline = -em / 2;
    } else if (align & text_align::kMiddle) {
        baseline = (ascent - descent) / 2 * em;
    } else if (acrossAlign == text_align::kTop) {
        baseline = ascent * em;
    } else if (acrossAlign == text_align::kBottom) {
        baseline = -descent * em;
    }
    const bool centred = (align & text_align::kGlyphCentred) != 0;

    // Opaque cells: the em box of each character in the font's background colour.
    if (!mode_.backgroundTransparent) {
        Paint cell = paint;
        cell.fill = DeviceColour(font.backColour);
        for (const PlacedChar& c : chars) {
            const double a0 = c.along + shift - (centred ? c.advance / 2 : 0), a1 = a0 + c.advance;
            const double top = vertical ? c.across + baseline - em / 2 : c.across + baseline - ascent * em;
            const double bottom = top + em;
            std::vector<Point> corners;
            for (const auto& [a, k] : {std::pair{a0, top}, {a1, top}, {a1, bottom}, {a0, bottom}}) {
                const Vec v = frame.At(a, k);
                corners.push_back({static_cast<int32_t>(std::lround(Clamped(v.x))), static_cast<int32_t>(std::lround(Clamped(v.y)))});
            }
            backend_->Draw(Shape{Shape::Kind::kPolygon, std::move(corners), {}, nullptr}, cell);
        }
    }

    // Draws everything once at a device offset in a colour (the shadow first, then the text).
    const auto draw = [&](Vec offset, Colour colour) {
        if (marks) {
            Paint strokePaint = paint;
            strokePaint.stroke = Stroke{PenStyle::kSolid, std::max(1, static_cast<int32_t>(std::lround(em * std::hypot(ey.x, ey.y) / 14))),
                                        DeviceColour(colour)};
            for (const PlacedChar& c : chars) {
                const double a0 = c.along + shift - (centred ? c.advance / 2 : 0);
                const double top = vertical ? c.across + baseline - em / 2 : c.across + baseline - ascent * em;
                for (const MarkStroke& stroke : EditMarkStrokes(static_cast<char16_t>(c.code))) {
                    for (size_t i = 1; i < stroke.size(); ++i) {
                        std::vector<Point> ends;
                        for (const MarkPoint& m : {stroke[i - 1], stroke[i]}) {
                            const Vec v = offset + frame.At(a0 + m.x * c.advance, top + m.y * em);
                            ends.push_back({static_cast<int32_t>(std::lround(Clamped(v.x))),
                                            static_cast<int32_t>(std::lround(Clamped(v.y)))});
                        }
                        backend_->Draw(Shape{Shape::Kind::kLine, std::move(ends), {}, nullptr}, strokePaint);
                    }
                }
            }
            return;
        }
        GlyphBatch batch;
        const auto flush = [&] {
            if (!batch.glyphs.empty()) backend_->Text(batch, paint);
            batch.glyphs.clear();
            batch.utf8.clear();
            batch.clusters.clear();
        };
        bool batchUpright = true;
        for (const PlacedChar& c : chars) {
            if (c.code < 0x20) continue;
            const bool upright = !vertical || c.upright;
            if (upright != batchUpright) flush();
            batchUpright = upright;
            batch.face = face->CairoFace();
            batch.colour = DeviceColour(colour);
            batch.outlineKind = font.effects.outlineKind;
            const double a0 = c.along + shift - (centred ? c.advance / 2 : 0);
            Vec glyphX, glyphY, origin;  // the glyph's axes (device, per em) and its origin
            if (!vertical) {
                glyphX = wide * frame.along;
                glyphY = em * frame.across;
                origin = frame.At(a0, c.across + baseline);
            } else if (c.upright) {
                glyphX = wide * (-1.0 * frame.across);
                glyphY = em * frame.along;
                origin = frame.At(a0 + ascent * em, c.across + baseline + wide / 2);
            } else {
                glyphX = wide * frame.along;
                glyphY = em * frame.across;
                origin = frame.At(a0, c.across + baseline + (ascent - descent) / 2 * em);
            }
            cairo_matrix_init(&batch.matrix, glyphX.x, glyphX.y, glyphY.x, glyphY.y, 0, 0);
            origin = offset + origin;
            batch.glyphs.push_back({face->Glyph(c.code, vertical && c.upright), Clamped(origin.x), Clamped(origin.y)});
            const std::string utf8 = Utf8Of(c.code);
            batch.utf8 += utf8;
            batch.clusters.push_back({static_cast<int>(utf8.size()), 1});
        }
        flush();
    };
    const Point shadow = font.effects.shadowOffset;
    if (shadow.x != 0 || shadow.y != 0) draw(static_cast<double>(shadow.x) * ex + static_cast<double>(shadow.y) * ey, font.effects.shadowColour);
    draw({}, font.effects.outlineKind != 0 ? font.effects.outlineColour : font.textColour);
    Note("text out");
    return true;
}

}  // namespace plat::gfx
