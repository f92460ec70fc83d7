#pragma once
// Pictures and embedded controls of the HTML export: an embedded object of the document (a
// frame of frame kind 1 holding an OLE item) reaches the model as a solid (picture, movie,
// plug-in, applet or marquee) by the control its item holds; its size comes from the frame, its
// alignment from the frame's placement, and the file it shows is linked where it lies or
// registered for copying beside the HTML. Objects that are not the page controls are rendered
// into a GIF picture in the temporary folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "control/html/html_export_session.h"
#include "control/html/url_helper.h"
#include "platform/gfx/geometry.h"
#include "platform/modules/module_table.h"

namespace vlk {

class IHtmlExportSite;

// Control kinds by the item's ProgID.
namespace html_control_kind {
inline constexpr int32_t kPicture = 0;
inline constexpr int32_t kMovie = 1;
inline constexpr int32_t kPlugIn = 2;
inline constexpr int32_t kApplet = 3;
inline constexpr int32_t kMarquee = 4;
inline constexpr int32_t kAnimatedPicture = 5;
inline constexpr int32_t kAudioVideo = 6;
inline constexpr int32_t kOther = 99;
}  // namespace html_control_kind

[[nodiscard]] int32_t HtmlControlKindOf(std::u16string_view progId);

// The solid of one embedded object. The record is C-heap words (plat::html::HtmlSolidRecord)
// for HteAddSolid: whoever takes it over with TakeRecord releases it with
// HteFreeTagData(type, record, 1); a record not taken is released so by the destructor.
struct HtmlObjectSolid {
    int32_t Type = 0;
    int32_t BlockAlignment = -1;  // -1: the solid stands in the text
    plat::ModuleWord Record = 0;
    std::u16string Url;      // the frame's hyperlink
    std::u16string Target;

    HtmlObjectSolid() = default;
    HtmlObjectSolid(HtmlObjectSolid&& other) noexcept;
    HtmlObjectSolid& operator=(HtmlObjectSolid&& other) noexcept;
    ~HtmlObjectSolid();
    // The record, no longer released by this solid.
    [[nodiscard]] plat::ModuleWord TakeRecord() { return std::exchange(Record, 0); }

private:
    void FreeRecord();
};

// The solid of the object of the frame; none when the frame has no item or a step fails.
[[nodiscard]] std::optional<HtmlObjectSolid> ObjectSolid(HtmlExportSession& session, int32_t frame);
// The solid alignment and block alignment of a frame (type, text alignment, horizontal
// alignment, OLE state) and of a marquee.
struct HtmlSolidAlignment {
    int32_t Solid = 1;
    int32_t Block = -1;
};
[[nodiscard]] HtmlSolidAlignment SolidAlign(int32_t frameType, int32_t textAlign, int32_t hAlign, int32_t oleState);
[[nodiscard]] HtmlSolidAlignment MarqueeAlign(int32_t frameType, int32_t textAlign, int32_t hAlign, int32_t oleState);

// Where a document-side file is copied for the page, by the output kind and the save or
// upload kind: beside the HTML (1), into the save or upload folder (2); none for kind 3, an
// unknown kind, or a name that would not stay inside that folder or would replace the HTML.
[[nodiscard]] std::optional<std::u16string> DestinationFor(const HtmlExportSession& session,
                                                           std::u16string_view source);
// The link the page uses for a file copied beside it (registered in the session's linked-file
// list, temporary files deleted after the copy); none without a destination.
[[nodiscard]] std::optional<std::u16string> ExportFile(HtmlExportSession& session, std::u16string_view source,
                                                       bool temporary);
// An applet's class file as ExportFile (not temporary), split into the class file name and the
// folder, both relative to the HTML.
[[nodiscard]] std::optional<NameAndFolder> ExportAppletFile(HtmlExportSession& session, std::u16string_view source);
// The object's stored presentation as "<base>_fig<n>.gif" in the private temporary folder, n
// the session's next figure number (taken and increased), at the pixel size; the path, with
// no file written when the object gives no picture. None when no name can be made or the
// file cannot be written.
[[nodiscard]] std::optional<std::u16string> RenderToGif(HtmlExportSession& session, int32_t frame,
                                                        plat::gfx::Size pixels);
// What the picture control of a frame shows: its file name and picture kind (-1 when it does not
// say); both empty without a picture control.
struct HtmlPictureControlFile {
    std::u16string name;
    int32_t kind = -1;
};
[[nodiscard]] HtmlPictureControlFile PictureControlFile(IHtmlExportSite& site, int32_t frame);

// The number the first generated picture takes: one above the highest "_fig" number among the
// file names of the document's embedded controls (computed once per save).
void EnsureFirstFigureNumber(HtmlExportSession& session);

}  // namespace vlk
