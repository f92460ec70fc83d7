// The solid of an embedded object for the HTML model: one record builder per control kind, and
// the rules that choose the file each solid links to.

#include <cstdlib>
#include <new>
#include <span>

#include "control/core/olebase/picture_conversions.h"
#include "control/fileio/linked_file_access.h"
#include "control/html/html_colour.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_export_objects.h"
#include "control/html/html_export_site.h"
#include "control/html/html_library_text.h"
#include "control/html/html_link_list.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/util/local_file.h"

namespace vlk {
namespace {

namespace kind = html_control_kind;
namespace sw = plat::html::solid_word;
using plat::ModuleWord;
using plat::html::HtmlSolidRecord;

// The words of the plug-in's and the applet's records that their controls fill.
constexpr size_t kPlugInRecordWords = 10;
constexpr size_t kAppletRecordWords = 14;
// The model words a solid takes that the model reads as texts of that type.
constexpr int kPlugInTextWords[] = {sw::kPlugInSource};
constexpr int kAppletTextWords[] = {sw::kAppletCode, sw::kAppletCodeBase, sw::kAppletParams};
// A movie's word that the model takes as its loop count: -1 plays it without end.
constexpr int kMovieLoopWord = 16;

struct SolidBuild {
    HtmlExportSession& session;
    IHtmlExportSite& site;
    int32_t frame;
    const HtmlObjectFrame& info;
    plat::gfx::Size pixels;
    bool copies;
    HtmlSolidRecord& record;
};

void SetText(HtmlSolidRecord& record, int word, std::u16string_view text) {
    std::free(reinterpret_cast<char16_t*>(record.words[word]));
    record.words[word] = 0;
    record.words[word] = reinterpret_cast<ModuleWord>(HeapTextCopy(text));
}

std::u16string RelativeLink(const SolidBuild& build, std::u16string_view target) {
    return CUrlHelper::MakeLink(target, build.session.fileName).text;
}

bool CanOpen(std::u16string_view file) {
    const auto local = LocalPathOfLinkedFile(file);
    return local && CanOpenLinkedFile(*local);
}

// The link of a file a control names (movie, animated picture, audio-video, plug-in): copied
// beside the page when copying is on, else the source URL (or the file) where it lies.
std::u16string LinkOfControlFile(const SolidBuild& build, std::u16string_view file) {
    const std::u16string& source = build.info.sourceUrl;
    if (build.copies) {
        if (!file.empty()) return ExportFile(build.session, file, false).value_or(u"");
        return source.empty() ? u"" : RelativeLink(build, source);
    }
    if (!source.empty()) return RelativeLink(build, source);
    return file.empty() ? u"" : RelativeLink(build, file);
}

std::optional<NameAndFolder> LinkOfAppletFile(const SolidBuild& build, std::u16string_view file) {
    const std::u16string& source = build.info.sourceUrl;
    if (build.copies && !file.empty()) return ExportAppletFile(build.session, file);
    const std::u16string_view target = !source.empty() ? std::u16string_view(source) : build.copies ? u"" : file;
    if (target.empty()) return std::nullopt;
    return CUrlHelper::SplitLink(target, build.session.fileName);
}

// The object rendered into a GIF file that is copied beside the page and deleted afterwards;
// nothing when the file cannot be made.
std::optional<std::u16string> RenderedLink(const SolidBuild& build) {
    const auto rendered = RenderToGif(build.session, build.frame, build.pixels);
    if (!rendered) return std::nullopt;
    if (auto link = ExportFile(build.session, *rendered, true)) return link;
    // Not to be copied anywhere: the file is not left behind in the temporary folder.
    if (const auto local = LocalPathOfLinkedFile(*rendered)) static_cast<void>(plat::DeleteLocalFile(*local));
    return u"";
}

// The picture control: a source URL with a query is kept; a file that cannot be opened or is
// not a picture the page can show is rendered.
std::optional<std::u16string> PictureLink(const SolidBuild& build) {
    const HtmlPictureControlFile picture = PictureControlFile(build.site, build.frame);
    const std::u16string& source = build.info.sourceUrl;
    if (!build.copies) {
        if (!source.empty()) return RelativeLink(build, source);
        return picture.name.empty() ? u"" : RelativeLink(build, picture.name);
    }
    if (CUrlHelper::HasQuery(source)) return RelativeLink(build, source);
    if (picture.name.empty()) return source.empty() ? u"" : RelativeLink(build, source);
    if (!CanOpen(picture.name) || picture.kind < 0 || picture.kind > 2) return RenderedLink(build);
    return ExportFile(build.session, picture.name, false).value_or(u"");
}

bool BuildPictureRecord(const SolidBuild& build, int32_t controlKind) {
    HtmlSolidRecord& r = build.record;
    r.words[sw::kWidth] = build.pixels.width;
    r.words[sw::kWidthUnit] = 1;
    r.words[sw::kHeight] = build.pixels.height;
    r.words[sw::kHeightUnit] = 1;
    CHtmlControlDriver driver(build.site.ObjectDispatch(build.frame));
    switch (controlKind) {
        case kind::kPicture: {
            const auto link = PictureLink(build);
            if (!link) return false;
            SetText(r, sw::kPictureSource, *link);
            return true;
        }
        case kind::kAnimatedPicture:
            SetText(r, sw::kPictureSource, LinkOfControlFile(build, driver.GetTextByName(u"Picture")));
            return true;
        case kind::kMovie:
        case kind::kAudioVideo:
            SetText(r, sw::kMovieSource, LinkOfControlFile(build, driver.GetTextByName(u"FileName")));
            if (controlKind == kind::kMovie) r.words[kMovieLoopWord] = -1;
            return true;
        default: {
            if (!build.copies) return true;
            const auto link = RenderedLink(build);
            if (!link) return false;
            SetText(r, sw::kPictureSource, *link);
            return true;
        }
    }
}

// The control fills the first words of the record through its method; the texts among them
// were addresses of another time and place, so they are cleared before the record is used.
void FillFromControl(const SolidBuild& build, CHtmlControlDriver& driver, int32_t method, size_t words,
                     std::span<const int> textWords) {
    auto* bytes = reinterpret_cast<uint8_t*>(build.record.words.data());
    const ModuleWord type = build.record.words[sw::kType];
    static_cast<void>(driver.CallWithRecord(method, std::span<uint8_t>(bytes, words * sizeof(ModuleWord))));
    build.record.words[sw::kType] = type;
    for (const int word : textWords) build.record.words[word] = 0;
    build.record.words[sw::kWidth] = build.pixels.width;
    build.record.words[sw::kWidthUnit] = 1;
    build.record.words[sw::kHeight] = build.pixels.height;
    build.record.words[sw::kHeightUnit] = 1;
}

std::u16string ControlText(CHtmlControlDriver& driver, int32_t id) {
    std::u16string text;
    if (plat::Failed(driver.GetText(id, text))) text.clear();
    return text;
}

bool BuildPlugInRecord(const SolidBuild& build) {
    CHtmlControlDriver driver(build.site.ObjectDispatch(build.frame));
    FillFromControl(build, driver, html_member::kPlugInFill, kPlugInRecordWords, kPlugInTextWords);
    SetText(build.record, sw::kPlugInSource, LinkOfControlFile(build, ControlText(driver, html_member::kFile)));
    return true;
}

bool BuildAppletRecord(const SolidBuild& build) {
    CHtmlControlDriver driver(build.site.ObjectDispatch(build.frame));
    FillFromControl(build, driver, html_member::kJavaFill, kAppletRecordWords, kAppletTextWords);
    if (const auto link = LinkOfAppletFile(build, ControlText(driver, html_member::kFile))) {
        SetText(build.record, sw::kAppletCode, link->name);
        SetText(build.record, sw::kAppletCodeBase, link->folder.value_or(u""));
    }
    // The applet's parameters, which the control keeps as its second text.
    SetText(build.record, sw::kAppletParams, ControlText(driver, html_member::kAppletText));
    return true;
}

int32_t ControlLong(CHtmlControlDriver& driver, int32_t id, int32_t otherwise) {
    int32_t value = 0;
    return plat::Failed(driver.GetLong(id, value)) ? otherwise : value;
}

// A control's COLORREF as 0xRRGGBB; -1 when it cannot be read.
int32_t ControlColour(CHtmlControlDriver& driver, int32_t id) {
    int32_t colour = -1;
    static_cast<void>(SwapColourBytes(ControlLong(driver, id, -1), colour));
    return colour;
}

bool BuildMarqueeRecord(const SolidBuild& build) {
    namespace m = html_member;
    HtmlSolidRecord& r = build.record;
    CHtmlControlDriver driver(build.site.ObjectDispatch(build.frame));
    const int32_t behaviour = ControlLong(driver, m::kMarqueeBehaviour, 0);
    r.words[sw::kMarqueeBehaviour] = behaviour == 1 ? 2 : behaviour == 2 ? 3 : 1;
    r.words[sw::kMarqueeDirection] = ControlLong(driver, m::kMarqueeDirection, 0) == 1 ? 2 : 1;
    r.words[sw::kMarqueeAmount] = ControlLong(driver, m::kMarqueeFourth, 0);
    r.words[sw::kMarqueeDelay] = ControlLong(driver, m::kMarqueeFifth, 0);
    r.words[sw::kMarqueeLoop] = ControlLong(driver, m::kMarqueeThird, 0);
    r.words[sw::kMarqueeWidth] = build.pixels.width;
    r.words[sw::kMarqueeHeight] = build.pixels.height;
    r.words[sw::kMarqueeBackColour] = ControlColour(driver, m::kBackColor);
    r.words[sw::kMarqueeForeColour] = ControlColour(driver, m::kForeColor);
    SetText(r, sw::kMarqueeText, ControlText(driver, m::kMarqueeText));
    return true;
}

int32_t SolidTypeOf(int32_t controlKind) {
    switch (controlKind) {
        case kind::kPlugIn: return plat::html::kSolidPlugIn;
        case kind::kApplet: return plat::html::kSolidApplet;
        case kind::kMarquee: return plat::html::kSolidMarquee;
        default: return plat::html::kSolidPicture;
    }
}

}  // namespace

std::optional<HtmlObjectSolid> ObjectSolid(HtmlExportSession& session, int32_t frame) {
    if (session.site == nullptr) return std::nullopt;
    IHtmlExportSite& site = *session.site;
    try {
        HtmlObjectFrame info;
        if (!site.ReadObjectFrame(frame, info)) return std::nullopt;
        const int32_t controlKind = HtmlControlKindOf(info.progId);
        HtmlObjectSolid solid;
        solid.Type = SolidTypeOf(controlKind);
        auto* record = static_cast<HtmlSolidRecord*>(std::calloc(1, sizeof(HtmlSolidRecord)));
        if (record == nullptr) return std::nullopt;
        record->words[sw::kType] = solid.Type;
        solid.Record = reinterpret_cast<ModuleWord>(record);

        const HtmlSolidAlignment alignment =
            controlKind == kind::kMarquee ? MarqueeAlign(info.type, info.textAlign, info.hAlign, info.oleState)
                                          : SolidAlign(info.type, info.textAlign, info.hAlign, info.oleState);
        const plat::gfx::Size pixels{HimetricToPixels(info.size.width), HimetricToPixels(info.size.height)};
        const SolidBuild build{session, site, frame, info, pixels, CopiesLinkedFiles(session), *record};
        bool built = false;
        switch (controlKind) {
            case kind::kPlugIn: built = BuildPlugInRecord(build); break;
            case kind::kApplet: built = BuildAppletRecord(build); break;
            case kind::kMarquee: built = BuildMarqueeRecord(build); break;
            default: built = BuildPictureRecord(build, controlKind); break;
        }
        if (!built) return std::nullopt;
        record->words[sw::kType] = solid.Type;
        record->words[sw::kAlignment] = alignment.Solid;
        solid.BlockAlignment = alignment.Block;
        solid.Url = info.linkUrl;
        solid.Target = info.linkTarget;
        return solid;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vlk
