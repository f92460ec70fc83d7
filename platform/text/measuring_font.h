#pragma once
// A font made for measuring: a resolved face at a character size, for horizontal or vertical
// lines. Widths are in 1024ths of the character size, as the line layout keeps them.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/text/face_metrics.h"
#include "platform/text/font_description.h"

namespace plat {

class MeasuringFont {
public:
    // face is not null; size is positive.
    MeasuringFont(std::shared_ptr<const FaceMetrics> face, const FontDescription& resolved, int32_t size,
                  TextDirection direction);

    // The description as the font service resolved it (the face that really measures).
    const FontDescription& Description() const { return resolved_; }
    int32_t Size() const { return size_; }
    TextDirection Direction() const { return direction_; }

    // The advance of one character along the font's lines.
    int32_t CharWidth(char32_t code) const;
    // The advance of each code unit of codes into the same place of widths. A surrogate pair
    // measures as its character, all of it on the first unit and 0 on the second; a surrogate
    // without its partner measures as a character without a glyph (half a cell). False, with
    // widths untouched, when the two differ in length.
    [[nodiscard]] bool GetCharWidths(std::u16string_view codes, std::span<int32_t> widths) const;
    // A full-width character: one that fills a whole cell of Japanese text (IsFullWidthCode).
    bool IsFullWidth(char32_t code) const;
    // A proportional glyph: in a face of variable pitch (its description's pitch), a character that is not full-width or
    // whose advance is not a whole cell. Faces of fixed pitch have none.
    bool IsProportional(char32_t code) const;
    FontLineMetrics LineMetrics() const { return face_->LineMetrics(direction_); }

private:
    std::shared_ptr<const FaceMetrics> face_;
    FontDescription resolved_;
    int32_t size_;
    TextDirection direction_;
};

}  // namespace plat
