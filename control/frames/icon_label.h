#pragma once
// The icon record of a frame's embedded item shown as an icon: the icon file, its index, the
// label and the icon picture drawn from them (a metafile picture: the icon centred at the top,
// the label cut into two centred lines under it); and the layout of that picture. Labels are cut
// in their code page 932 form, the form the picture's text is drawn in, so that a double-byte
// character is never split.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/util/global_memory.h"

namespace vlk {

// The size of a text in the label font; nullopt when it cannot be measured.
using LabelMeasure = std::function<std::optional<plat::gfx::Size>(std::string_view bytes)>;

// One label line cut from a text.
struct LabelLine {
    std::string bytes;       // the line, code page 932, without leading or trailing blanks and tabs
    plat::gfx::Rect rect;    // (0, 0, width, height) of the line
    size_t used = 0;         // bytes of the text the line took, leading blanks included
};

// Cuts a line from the text no wider than the sample text (no sample: no limit). Leading blanks
// and tabs are skipped; a line too wide breaks before the character that passes the sample's
// width, moved back to the last blank after the line's first character, or, for a single-byte
// character, to just after the last double-byte character; the break stays at a double-byte
// character. An empty or unmeasurable sample, or a line that cannot be measured, gives an
// empty line that takes the whole text.
LabelLine CutLabelLine(std::string_view text, const std::optional<std::string_view>& sample,
                       const LabelMeasure& measure);

// The places in the icon picture (pixels of the screen).
struct IconLabelLayout {
    plat::gfx::Size picture;  // W, H
    plat::gfx::Point icon;    // the icon's top-left corner
    plat::gfx::Rect line1;
    plat::gfx::Rect line2;
};

// The layout for an icon of iconSize and two cut lines: the icon centred at the top 4 pixels
// down, line 1 at icon height + 8, line 2 at icon height + line-1 height + 10, each centred; the
// picture 8 pixels wider than the widest of icon and lines and 4 below line 2 (2 below its top
// when line 2 is empty).
IconLabelLayout LayOutIconLabel(plat::gfx::Size iconSize, const plat::gfx::Rect& line1, const plat::gfx::Rect& line2);

// The extent of the picture in hundredths of a millimetre at the given resolution (pixels per
// inch), rounded to the nearest.
plat::gfx::Size IconPictureExtent(plat::gfx::Size pixels, int32_t dotsPerInchX, int32_t dotsPerInchY);

// The label font on the screen: 9 points ("標準ゴシック", code page 932 characters), measuring
// code page 932 bytes; nothing for bytes without a UTF-16 form or when no face can be read.
LabelMeasure LabelFontMeasure();

// The icon record of one item (icon file, index, label, icon picture). Setters store copies.
class CIconLabel {
public:
    // The width sample that bounds a label line: sixteen W.
    static constexpr std::string_view kLineSample = "WWWWWWWWWWWWWWWW";
    // The files the icon picture falls back to, with their icon index.
    static constexpr char16_t kFirstFallbackFile[] = u"OLE2.DLL";
    static constexpr int32_t kFirstFallbackIndex = 0;
    static constexpr char16_t kSecondFallbackFile[] = u"PROGMAN.EXE";
    static constexpr int32_t kSecondFallbackIndex = 27;

    CIconLabel() = default;
    ~CIconLabel();
    // A copy takes the texts, the index and a copy of the icon picture (none when it cannot be
    // copied).
    CIconLabel(const CIconLabel& other);
    CIconLabel& operator=(const CIconLabel& other);

    // Empties both texts and frees the icon picture.
    void Clear();
    const std::u16string& GetIconFile() const { return iconFile_; }
    const std::u16string& GetLabel() const { return label_; }
    int32_t GetIconIndex() const { return iconIndex_; }
    void SetIconFile(std::u16string_view file) { iconFile_.assign(file); }
    void SetLabel(std::u16string_view label) { label_.assign(label); }
    void SetIconIndex(int32_t index) { iconIndex_ = index; }
    // Icon file, label and index of another record.
    void CopyFrom(const CIconLabel& other);

    // The label's two lines: the label in code page 932 (512 bytes at most, whole characters), line
    // 1 cut to the sample's width, line 2 from the rest; what does not fit on line 2 is not shown.
    // False for an empty label or one without a code page 932 form.
    bool CutLines(const LabelMeasure& measure, LabelLine& line1, LabelLine& line2) const;

    // ---- the icon picture (icon_picture.cpp) ----
    // Builds the icon picture of the icon file, index and label: the icon at the system icon
    // size, the label's lines in the label font, in a metafile picture of the screen's pixels
    // (mapping mode 8, its extent those pixels in hundredths of a millimetre). When the icon file
    // gives no icon, kFirstFallbackFile and then kSecondFallbackFile are tried, and the one that
    // serves stays the record's file and index. 1 with the new picture, the old one freed; 0,
    // with the old picture kept, for an empty label or when no file gives an icon.
    [[nodiscard]] int32_t BuildMetafile();
    // The icon picture's metafile picture block, owned by the record; 0 before one is built.
    plat::GlobalHandle GetMetafile() const { return metafile_; }
    // A copy of the icon picture's block that the caller owns (a medium of TYMED_MFPICT); 0
    // without a picture or when memory runs out.
    [[nodiscard]] plat::GlobalHandle DuplicateMetafile() const;

private:
    // The picture of the label with the icon of file and index; 0 when it cannot be made.
    plat::GlobalHandle BuildPicture(const std::u16string& file, int32_t index) const;
    void FreeMetafile();

    std::u16string iconFile_;
    std::u16string label_;
    int32_t iconIndex_ = 0;
    plat::GlobalHandle metafile_ = 0;
};

// Where an icon picture's icon came from, as the picture's comments name it.
struct IconPictureSource {
    std::u16string iconFile;
    int32_t iconIndex = 0;
    std::u16string label;
};
// The source an icon picture (a metafile picture block) names in the three comments after its
// "Icononly" comment; nothing for a block that is no metafile picture or whose picture has no
// such comments, or comments that are not code page 932 text and a decimal index.
[[nodiscard]] std::optional<IconPictureSource> ReadIconPictureSource(plat::GlobalHandle block);

}  // namespace vlk
