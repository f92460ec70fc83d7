/*
 * Turns shapes, glyph batches and pictures into content stream operators appended to one string,
 * each inside a q and Q pair so that its clip and colours do not reach later drawing. Draw and
 * DrawPicture close their pair at once, while Text leaves its own open for following runs when the
 * clip is a plain rectangle. Any other drawing therefore has to call EndTextClip first, or its
 * operators would land inside the text's clip.
 */
#include "platform/gfx/pdf/pdf_backend.h"

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/glyph_face.h"
#include "platform/gfx/pdf/pdf_number.h"
#include "platform/gfx/pdf/pdf_path.h"
#include "platform/gfx/pdf/pdf_picture.h"
#include "platform/gfx/pdf/pdf_text.h"
#include "platform/gfx/raster_op.h"

namespace plat::gfx::pdf {

namespace {

// An empty clip region would be an empty clip path, which PDF has no way to say.
bool ClipsEverything(const Paint& paint) {
    return paint.clip.IsEmpty() || (paint.clipRegion && paint.clipRegion->IsEmpty());
}

}  // namespace

PdfBackend::PdfBackend(std::string& content, PdfResources& resources, double pointsPerDot, Size page)
    : out_(content), resources_(resources), pointsPerDot_(pointsPerDot), page_(page) {}

// A last text run may have left its state open, so the content is complete only once the backend
// is destroyed.
PdfBackend::~PdfBackend() { EndTextClip(); }

void PdfBackend::Restore() {
    out_ += "Q\n";
    // Q brings back the settings from before the q, so what text_ recorded since then no longer
    // holds.
    text_ = {};
}

void PdfBackend::EndTextClip() {
    if (!textClip_) return;
    Restore();
    textClip_.reset();
}

// The region's rectangles are gathered into one path, so together they clip to their union. The
// second W n intersects that with the rectangle already set, as a clip can only shrink until the
// matching Q.
void PdfBackend::BeginClipped(const Rect& clip, const Region* region) {
    out_ += "q\n";
    text_ = {};
    AppendRectangle(out_, clip);
    out_ += "W n\n";
    if (!region) return;
    for (const Rect& r : region->Rectangles()) AppendRectangle(out_, r);
    out_ += "W n\n";
}

void PdfBackend::FillPatterned(const Shape& shape, const BrushPatternRows& rows, std::optional<Colour> colour,
                               std::optional<Colour> gap) {
    // The gap colour goes down first over the whole shape, and the pattern's marks are painted on
    // top. Either colour may be absent, and that layer then leaves the paper as it is.
    if (gap) {
        AppendColour(out_, *gap, false);
        if (AppendFillPath(out_, shape)) out_ += "f\n";
    }
    if (colour) {
        // The pattern carries no colour of its own: scn takes the three components first and the
        // pattern's name last.
        out_ += "/CS0 cs ";
        AppendReals(out_, RedOf(*colour) / 255.0, GreenOf(*colour) / 255.0, BlueOf(*colour) / 255.0);
        out_ += "/P";
        AppendInt(out_, resources_.Pattern(rows, pointsPerDot_, page_.height));
        out_ += " scn\n";
        if (AppendFillPath(out_, shape)) out_ += "f\n";
    }
}

void PdfBackend::Draw(const Shape& shape, const Paint& paint) {
    // Comes before the clip test, so the text state is closed even when this shape draws nothing.
    EndTextClip();
    if (ClipsEverything(paint)) return;
    BeginClipped(paint.clip, paint.clipRegion);
    const auto pattern = paint.fill ? BrushPatternOf(paint.fillPattern) : std::nullopt;
    if (pattern) {
        const auto gap = paint.patternGap ? ColourOnPaper(*paint.patternGap, paint.rop) : std::nullopt;
        FillPatterned(shape, *pattern, ColourOnPaper(*paint.fill, paint.rop), gap);
    } else if (paint.fill) {
        if (const auto colour = ColourOnPaper(*paint.fill, paint.rop)) {
            AppendColour(out_, *colour, false);
            if (AppendFillPath(out_, shape)) out_ += "f\n";
        }
    }
    if (paint.stroke) {
        if (const auto colour = ColourOnPaper(paint.stroke->colour, paint.rop)) {
            AppendColour(out_, *colour, true);
            if (AppendStrokePath(out_, shape, *paint.stroke)) out_ += "S\n";
        }
    }
    Restore();
}

void PdfBackend::Text(const GlyphBatch& batch, const Paint& paint) {
    if (ClipsEverything(paint) || batch.glyphs.empty() || !batch.face) return;
    const auto colour = ColourOnPaper(batch.colour, paint.rop);
    if (!colour) return;
    // An empty textClip_ differs from any rectangle, so the first run opens a state. A run with a
    // region always gets a state of its own, because textClip_ remembers a rectangle alone.
    if (paint.clipRegion || textClip_ != paint.clip) {
        EndTextClip();
        BeginClipped(paint.clip, paint.clipRegion);
    }
    PdfFont* font = resources_.Fonts().For(batch.face, resources_.File());
    if (font && font->Embeddable()) {
        AppendGlyphText(out_, batch, *font, *colour, text_);
    } else {
        AppendColour(out_, *colour, batch.outlineKind != 0);
        // The colour was written without going through text_, so the remembered fill is dropped
        // and the next embedded run writes its colour again.
        text_.fill.reset();
        GlyphOutlines(batch);
    }
    if (paint.clipRegion) {
        Restore();
    } else {
        textClip_ = paint.clip;
    }
}

void PdfBackend::GlyphOutlines(const GlyphBatch& batch) {
    cairo_scaled_font_t* font = fonts_.For(batch);
    if (!font) return;
    // Nothing is painted on this one-pixel surface; cairo needs some surface for a context that
    // can build the glyphs' path.
    const CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    const CairoContext cr(cairo_create(scratch.get()));
    cairo_set_scaled_font(cr.get(), font);
    cairo_glyph_path(cr.get(), batch.glyphs.data(), static_cast<int>(batch.glyphs.size()));
    const CairoPath path(cairo_copy_path(cr.get()));
    if (!path || path->status != CAIRO_STATUS_SUCCESS) return;
    AppendCairoPath(out_, *path);
    out_ += batch.outlineKind != 0 ? "1 w S\n" : "f\n";
}

void PdfBackend::DrawPicture(const Rect& target, const Picture& picture, const Rect& clip) {
    EndTextClip();
    const Rect page{0, 0, page_.width, page_.height};
    // Rendering just the part inside the target, the clip and the page keeps hidden pixels out of
    // the file, and makes a clip operator unnecessary.
    const Rect visible = target.Normalised().Intersect(clip).Intersect(page);
    const auto image = RenderPicture(picture, target.Normalised(), visible);
    if (!image) return;
    const int32_t number = resources_.Image(image->width, image->height, image->rgb, image->alpha);
    out_ += "q\n";
    // An image fills the unit square with its top at y = 1, while y runs down here, hence the
    // negative height. For a visible part from (10, 20) to (110, 70) the matrix is 100 0 0 -50 10
    // 70, which puts the top at -50 + 70 = 20.
    AppendReals(out_, static_cast<double>(visible.Width()), 0.0, 0.0, -static_cast<double>(visible.Height()),
                static_cast<double>(visible.left), static_cast<double>(visible.bottom));
    out_ += "cm /I";
    AppendInt(out_, number);
    out_ += " Do\nQ\n";
}

}  // namespace plat::gfx::pdf
