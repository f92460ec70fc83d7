#include "control/frames/icon_label.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/text/code_page.h"
#include "platform/text/code_page_932_bounded.h"

namespace vlk {

namespace {

constexpr uint32_t kCodePage = 932;
constexpr size_t kLabelBytes = 511;  // a 512-byte buffer with its terminating zero

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The length of the character at `at`: 2 for a lead byte followed by a trail byte, else 1.
size_t CharLength(std::string_view text, size_t at) {
    return plat::IsLeadByte(kCodePage, static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Without its trailing blanks and tabs; the trail byte of a double-byte character stays.
std::string_view TrimEnd(std::string_view text) {
    size_t end = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = CharLength(text, at);
        at += length;
        if (length == 2 || !IsBlankOrTab(text[at - 1])) end = at;
    }
    return text.substr(0, end);
}

plat::gfx::Rect RectOf(plat::gfx::Size size) { return {0, 0, size.width, size.height}; }

// Where a line wider than the sample breaks; its length when it stays whole.
size_t BreakOf(std::string_view line, int32_t limit, const LabelMeasure& measure) {
    size_t at = 0;
    while (at < line.size()) {
        const size_t next = at + CharLength(line, at);
        const std::optional<plat::gfx::Size> prefix = measure(line.substr(0, next));
        if (!prefix || prefix->width > limit) break;
        at = next;
    }
    if (at >= line.size()) return line.size();
    // The character at `at` makes the line too wide; as the line's last one it stays.
    if (at + CharLength(line, at) >= line.size()) return line.size();
    // Back to the last blank after the first character, the line ending before it; else, for a
    // Latin word, after the last double-byte character. Only character starts are looked at, so
    // that a trail byte is never taken for a blank.
    size_t lastBlank = 0;
    size_t lastDouble = 0;
    for (size_t p = 0; p <= at; p += CharLength(line, p)) {
        if (p >= 1 && line[p] == ' ') lastBlank = p;
        if (p >= 1 && p < at && CharLength(line, p) == 2) lastDouble = p + 2;
    }
    if (lastBlank != 0) return lastBlank;
    if (CharLength(line, at) == 1 && lastDouble != 0) return lastDouble;
    // A line keeps at least its first character, so that the text is never cut to nothing.
    return std::max(at, CharLength(line, 0));
}

}  // namespace

LabelLine CutLabelLine(std::string_view text, const std::optional<std::string_view>& sample,
                       const LabelMeasure& measure) {
    LabelLine out;
    if (text.empty()) return out;
    size_t lead = 0;
    while (lead < text.size() && IsBlankOrTab(text[lead])) ++lead;
    const std::string_view line = TrimEnd(text.substr(lead));
    std::optional<plat::gfx::Size> sampleSize;
    if (sample) {
        if (!sample->empty()) sampleSize = measure(*sample);
        if (!sampleSize) {
            out.used = text.size();
            return out;
        }
    }
    const std::optional<plat::gfx::Size> size = line.empty() ? std::optional<plat::gfx::Size>(plat::gfx::Size{}) : measure(line);
    if (!size) {
        out.used = text.size();
        return out;
    }
    if (!sampleSize || size->width <= sampleSize->width) {
        out.bytes.assign(line);
        out.rect = RectOf(*size);
        out.used = lead + line.size();
        return out;
    }
    const size_t cut = BreakOf(line, sampleSize->width, measure);
    const std::string_view kept = TrimEnd(line.substr(0, cut));
    out.bytes.assign(kept);
    out.used = lead + cut;
    const std::optional<plat::gfx::Size> keptSize = kept.empty() ? std::optional<plat::gfx::Size>(plat::gfx::Size{}) : measure(kept);
    out.rect = keptSize ? RectOf(*keptSize) : plat::gfx::Rect{0, 0, sampleSize->width + 4, sampleSize->height + 2};
    return out;
}

IconLabelLayout LayOutIconLabel(plat::gfx::Size iconSize, const plat::gfx::Rect& line1, const plat::gfx::Rect& line2) {
    IconLabelLayout out;
    const int32_t w1 = line1.Width();
    const int32_t h1 = line1.Height();
    const int32_t w2 = line2.Width();
    const int32_t h2 = line2.Height();
    const int32_t top1 = iconSize.height + 8;
    const int32_t top2 = iconSize.height + h1 + 10;
    out.picture.width = std::max({iconSize.width, w1, w2}) + 8;
    out.picture.height = top2 + (h2 != 0 ? h2 + 4 : 2);
    out.icon = {(out.picture.width - iconSize.width) / 2, 4};
    const int32_t left1 = (out.picture.width - w1) / 2;
    const int32_t left2 = (out.picture.width - w2) / 2;
    out.line1 = {left1, top1, left1 + w1, top1 + h1};
    out.line2 = {left2, top2, left2 + w2, top2 + h2};
    return out;
}

plat::gfx::Size IconPictureExtent(plat::gfx::Size pixels, int32_t dotsPerInchX, int32_t dotsPerInchY) {
    const auto convert = [](int32_t value, int32_t dpi) {
        return dpi <= 0 ? 0 : static_cast<int32_t>((int64_t{value} * 2540 + dpi / 2) / dpi);
    };
    return {convert(pixels.width, dotsPerInchX), convert(pixels.height, dotsPerInchY)};
}

CIconLabel::~CIconLabel() { FreeMetafile(); }

CIconLabel::CIconLabel(const CIconLabel& other)
    : iconFile_(other.iconFile_), label_(other.label_), iconIndex_(other.iconIndex_), metafile_(other.DuplicateMetafile()) {}

CIconLabel& CIconLabel::operator=(const CIconLabel& other) {
    if (this == &other) return *this;
    CopyFrom(other);
    FreeMetafile();
    metafile_ = other.DuplicateMetafile();
    return *this;
}

void CIconLabel::Clear() {
    iconFile_.clear();
    label_.clear();
    FreeMetafile();
}

void CIconLabel::CopyFrom(const CIconLabel& other) {
    iconFile_ = other.iconFile_;
    label_ = other.label_;
    iconIndex_ = other.iconIndex_;
}

bool CIconLabel::CutLines(const LabelMeasure& measure, LabelLine& line1, LabelLine& line2) const {
    std::array<char, kLabelBytes> buffer{};
    const plat::BoundedConversion converted = plat::Utf16ToCp932Bounded(label_, std::span<char>(buffer));
    if (converted.length == 0) return false;
    const std::string_view text(buffer.data(), converted.length);
    line1 = CutLabelLine(text, kLineSample, measure);
    line2 = CutLabelLine(text.substr(std::min(line1.used, text.size())), kLineSample, measure);
    return true;
}

}  // namespace vlk
