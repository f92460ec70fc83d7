// The icon picture of an icon record (see icon_label.h): the icon and the label's two lines
// recorded as a metafile picture in the screen's pixels, with its fallbacks.

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/frames/icon_label.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/icon_file.h"
#include "platform/text/code_page_932.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/system_settings.h"

namespace vlk {

namespace {

constexpr int32_t kLabelPoints = 9;
constexpr int32_t kPointsPerInch = 72;
constexpr uint8_t kShiftJisCharset = 128;
constexpr int32_t kPictureKind = 1;

// The label font: 9 points at the screen's resolution, rounded as MulDiv rounds.
plat::gfx::Font LabelFont() {
    plat::gfx::Font font;
    font.face = u"標準ゴシック";
    font.height = -((kLabelPoints * plat::gfx::kScreenDotsPerInch + kPointsPerInch / 2) / kPointsPerInch);
    font.weight = 400;
    font.charset = kShiftJisCharset;
    font.alignment = plat::gfx::text_align::kCentre | plat::gfx::text_align::kTop;
    font.textColour = plat::gfx::kBlack;
    return font;
}

// The icon of the file as a picture; null when the file gives none. The file must have a code
// page 932 form, the form its name is handed to the icon extraction in.
std::unique_ptr<plat::gfx::Picture> IconPicture(const std::u16string& file, int32_t index) {
    if (file.empty() || !plat::Utf16ToCp932(file).has_value()) return nullptr;
    plat::objects::IconImage icon;
    plat::objects::IconPixels pixels;
    if (plat::objects::ExtractIconFromFile(file.c_str(), index, &icon) != plat::S_OK || !plat::objects::DecodeIcon(icon, &pixels)) {
        return nullptr;
    }
    return plat::gfx::PictureOfPixels(pixels.pixels, pixels.alpha);
}

// The comment that follows the icon in an icon picture; the three that end it name its source.
constexpr std::string_view kIconOnlyComment = "Icononly";

// A comment's bytes: the text with its NUL.
std::string WithNul(std::string_view text) { return std::string(text) + '\0'; }

// The text of a comment up to its NUL (all of it without one).
std::string_view CommentText(const std::string& comment) {
    return std::string_view(comment).substr(0, comment.find('\0'));
}

// Draws a label line centred on x at its top; a line of no width draws nothing.
bool DrawLine(plat::gfx::Device& device, const LabelLine& line, const plat::gfx::Rect& placed, int32_t x) {
    if (line.bytes.empty() || line.rect.Width() <= 0) return true;
    const std::optional<std::u16string> codes = plat::Cp932ToUtf16(line.bytes);
    if (!codes) return false;
    return device.TextOut({x, placed.top}, 0, &placed, plat::gfx::TextRun{*codes, {}, {}, 0});
}

}  // namespace

LabelMeasure LabelFontMeasure() {
    return [font = LabelFont()](std::string_view bytes) -> std::optional<plat::gfx::Size> {
        const std::optional<std::u16string> codes = plat::Cp932ToUtf16(bytes);
        if (!codes) return std::nullopt;
        return plat::gfx::MeasureText(font, *codes);
    };
}

int32_t CIconLabel::BuildMetafile() {
    plat::GlobalHandle built = BuildPicture(iconFile_, iconIndex_);
    for (const auto& [file, index] : {std::pair{kFirstFallbackFile, kFirstFallbackIndex}, {kSecondFallbackFile, kSecondFallbackIndex}}) {
        if (built != 0) break;
        built = BuildPicture(file, index);
        if (built != 0) {
            iconFile_ = file;
            iconIndex_ = index;
        }
    }
    if (built == 0) return 0;
    FreeMetafile();
    metafile_ = built;
    return 1;
}

plat::GlobalHandle CIconLabel::BuildPicture(const std::u16string& file, int32_t index) const {
    const LabelMeasure measure = LabelFontMeasure();
    LabelLine line1;
    LabelLine line2;
    if (!CutLines(measure, line1, line2)) return 0;
    const std::unique_ptr<plat::gfx::Picture> icon = IconPicture(file, index);
    if (!icon) return 0;
    const plat::gfx::Size iconSize{plat::win::GetSystemMetrics(plat::win::SM_CXICON), plat::win::GetSystemMetrics(plat::win::SM_CYICON)};
    const IconLabelLayout layout = LayOutIconLabel(iconSize, line1.rect, line2.rect);
    auto recorder = plat::gfx::PictureDevice::Create({0, 0, layout.picture.width, layout.picture.height}, kPictureKind);
    if (!recorder) return 0;
    plat::gfx::Device& device = *recorder;
    const plat::gfx::Rect iconRect{layout.icon.x, layout.icon.y, layout.icon.x + iconSize.width, layout.icon.y + iconSize.height};
    if (!device.DrawPicture(iconRect, *icon)) return 0;
    device.Comment(WithNul(kIconOnlyComment));
    device.SetBackgroundTransparent(true);
    if (!line1.bytes.empty()) {
        const plat::gfx::ObjectHandle font = device.CreateFont(LabelFont());
        if (font == 0) return 0;
        const plat::gfx::ObjectHandle previous = device.SelectObject(font);
        const int32_t middle = layout.picture.width / 2;
        const bool drawn = DrawLine(device, line1, layout.line1, middle) && DrawLine(device, line2, layout.line2, middle);
        static_cast<void>(device.SelectObject(previous));
        static_cast<void>(device.DeleteObject(font));
        if (!drawn) return 0;
    }
    // Where the icon came from, for readers of the picture: the file, the index, the label.
    device.Comment(WithNul(plat::Utf16ToCp932(file).value_or(std::string())));
    device.Comment(WithNul(std::to_string(index)));
    device.Comment(WithNul(plat::Utf16ToCp932(label_).value_or(std::string())));
    std::shared_ptr<const plat::gfx::Picture> picture = recorder->EndPicture();
    const plat::gfx::MetafileHandle metafile = plat::gfx::AddMetafile(std::move(picture));
    if (metafile == 0) return 0;
    const plat::gfx::Size extent = IconPictureExtent(layout.picture, plat::gfx::kScreenDotsPerInch, plat::gfx::kScreenDotsPerInch);
    const plat::GlobalHandle block =
        plat::gfx::MakeMetafilePictBlock({plat::gfx::kMappingAnisotropic, extent.width, extent.height, metafile});
    if (block == 0) static_cast<void>(plat::gfx::DeleteMetafile(metafile));
    return block;
}

std::optional<IconPictureSource> ReadIconPictureSource(plat::GlobalHandle block) {
    const std::optional<plat::gfx::MetafilePict> pict = plat::gfx::ReadMetafilePictBlock(block);
    const std::shared_ptr<const plat::gfx::Picture> picture = pict ? plat::gfx::GetMetafile(pict->metafile) : nullptr;
    if (picture == nullptr) return std::nullopt;
    const std::vector<std::string>& comments = picture->Comments();
    const auto mark = std::find_if(comments.begin(), comments.end(),
                                   [](const std::string& c) { return CommentText(c) == kIconOnlyComment; });
    if (mark == comments.end() || comments.end() - mark < 4) return std::nullopt;
    const std::optional<std::u16string> file = plat::Cp932ToUtf16(CommentText(mark[1]));
    const std::string_view digits = CommentText(mark[2]);
    const std::optional<std::u16string> label = plat::Cp932ToUtf16(CommentText(mark[3]));
    int32_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (!file || !label || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return IconPictureSource{*file, index, *label};
}

plat::GlobalHandle CIconLabel::DuplicateMetafile() const {
    if (metafile_ == 0) return 0;
    plat::StgMedium source;
    source.tymed = plat::TYMED_MFPICT;
    source.hGlobal = metafile_;
    plat::StgMedium copy;
    return plat::Succeeded(plat::DuplicateStgMedium(source, &copy)) ? copy.hGlobal : 0;
}

void CIconLabel::FreeMetafile() {
    if (metafile_ != 0) static_cast<void>(plat::gfx::FreeMetafilePictBlock(metafile_));
    metafile_ = 0;
}

}  // namespace vlk
