// Cuts arbitrary bytes into icon label lines, measured as a fixed width per byte. A line is a
// part of the text within what it took, never splits a double-byte character and takes no more
// than the text; the second line is cut from where the first ended; the picture holds both. The
// bytes as UTF-16 units are also the label of an icon picture drawn in the label font: built or
// not, the record holds a readable picture block afterwards only when it was built.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/frames/icon_label.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/gfx/metafile.h"
#include "platform/text/code_page.h"

namespace {

std::optional<plat::gfx::Size> Measure(std::string_view bytes) {
    if (bytes.size() > 4096) return std::nullopt;
    return plat::gfx::Size{static_cast<int32_t>(bytes.size()) * 7, 12};
}

void CheckLine(std::string_view text, const vlk::LabelLine& line) {
    kelto::fuzz::Check(line.used <= text.size());
    kelto::fuzz::Check(line.bytes.size() <= line.used || line.used == text.size());
    if (line.bytes.empty()) return;
    const size_t at = text.find(line.bytes);
    kelto::fuzz::Check(at != std::string_view::npos && at + line.bytes.size() <= line.used);
    // A lead byte ending the line has its trail byte in it, unless the text ended there.
    size_t p = at;
    while (p < at + line.bytes.size()) {
        p += plat::IsLeadByte(932, static_cast<uint8_t>(text[p])) && p + 1 < text.size() ? 2 : 1;
    }
    kelto::fuzz::Check(p == at + line.bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vlk::LabelLine first = vlk::CutLabelLine(text, vlk::CIconLabel::kLineSample, Measure);
    CheckLine(text, first);
    const std::string_view rest = text.substr(first.used);
    const vlk::LabelLine second = vlk::CutLabelLine(rest, vlk::CIconLabel::kLineSample, Measure);
    CheckLine(rest, second);
    const vlk::IconLabelLayout layout = vlk::LayOutIconLabel({32, 32}, first.rect, second.rect);
    kelto::fuzz::Check(layout.picture.width >= first.rect.right + 8 && layout.picture.height > layout.line2.top);

    std::u16string label(size / 2, u'\0');
    for (size_t i = 0; i < label.size(); ++i) label[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    vlk::CIconLabel record;
    record.SetIconFile(vlk::CIconLabel::kFirstFallbackFile);
    record.SetLabel(label);
    const bool built = record.BuildMetafile() == 1;
    const std::optional<plat::gfx::MetafilePict> pict = plat::gfx::ReadMetafilePictBlock(record.GetMetafile());
    kelto::fuzz::Check(pict.has_value() == built);
    kelto::fuzz::Check(!built || (pict->xExt > 0 && pict->yExt > 0 && plat::gfx::GetMetafile(pict->metafile) != nullptr));
    return 0;
}
