// Pictures and embedded controls of the HTML export: the control kinds, the alignment tables,
// where the files a page shows are copied, the rendering of other objects into GIF files and
// the first figure number (the solids themselves: html_export_solids.cpp).

#include "control/html/html_export_objects.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_export_site.h"
#include "control/html/html_gif_renderer.h"
#include "control/html/html_link_list.h"
#include "platform/objects/html_controls.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace vlk {
namespace {

namespace kind = html_control_kind;

// The key the export's linked files are listed under: one file is copied once, whatever uses it.
constexpr int32_t kExportLinkKey = 0;
// How many numbered names a file whose name another file of the page has already tries.
constexpr int32_t kMaxExportRenames = 999;

struct ControlProgId {
    std::u16string_view progId;
    int32_t kind;
};
constexpr ControlProgId kControlProgIds[] = {
    {plat::objects::kPictureControlProgId, kind::kPicture},
    {plat::objects::kMovieControlProgId, kind::kMovie},
    {plat::objects::kPlugInControlProgId, kind::kPlugIn},
    {plat::objects::kJavaControlProgId, kind::kApplet},
    {plat::objects::kMarqueeControlProgId, kind::kMarquee},
    {plat::objects::kAnimationGifControlProgId, kind::kAnimatedPicture},
    {plat::objects::kAudioVideoControlProgId, kind::kAudioVideo},
};

// Left, centre and right of a block by the horizontal alignment 1, 2 or another.
int32_t ExportBlockAlign(int32_t hAlign) { return hAlign == 1 ? 5 : hAlign == 2 ? 11 : 10; }

// The local form of a path for comparing two names of one file.
std::optional<std::filesystem::path> ExportLocalPath(std::u16string_view name) {
    const auto local = LocalPathOfLinkedFile(name);
    if (!local) return std::nullopt;
    return std::filesystem::path(*local).lexically_normal();
}

bool SameLocalFile(std::u16string_view a, std::u16string_view b) {
    const auto first = ExportLocalPath(a);
    const auto second = ExportLocalPath(b);
    return first && second && *first == *second;
}

// The figure file n of the page in the private temporary folder, as a local path: the writer
// deletes it by that name once it is copied.
std::optional<std::u16string> TemporaryFigureFile(const HtmlExportSession& session, int32_t n) {
    std::string folder;
    if (plat::PrivateTemporaryFolder(&folder) != 0) return std::nullopt;
    auto path = CUrlHelper::MakeFigureFileName(session.fileName, plat::Utf8ToUtf16(folder), n);
    if (path) CUrlHelper::ToForwardSlashes(&*path);
    return path;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    plat::LocalFile file;
    if (file.Open(path, plat::file_access::kWrite, plat::FileSharing::kExclusive, plat::FileCreation::kCreateAlways) != 0) {
        return false;
    }
    const int written = file.Write(bytes);
    const int closed = file.Close();
    return written == 0 && closed == 0;
}

// "<stem>_<n><extension>" of a destination's last name.
std::u16string NumberedDestination(std::u16string_view destination, int32_t n) {
    const size_t nameStart = destination.find_last_of(u"/\\") + 1;  // npos + 1 is 0
    size_t dot = destination.rfind(u'.');
    if (dot == std::u16string_view::npos || dot <= nameStart) dot = destination.size();
    const std::string number = "_" + std::to_string(n);
    return std::u16string(destination.substr(0, dot)) + std::u16string(number.begin(), number.end()) +
           std::u16string(destination.substr(dot));
}

// The destination under which source is copied, registered in the linked-file list: the one it
// has when it is listed already; else its own, or, when another file of the page goes there
// and renaming is allowed, the first numbered name that is free. Nothing when there is no
// destination or no free name.
std::optional<std::u16string> RegisterExport(HtmlExportSession& session, std::u16string_view source, bool temporary,
                                             bool rename) {
    CHtmlLinkList* links = session.links;
    if (links == nullptr) return std::nullopt;
    std::u16string destination, local;
    if (const int32_t listed = links->FindByLocal(kExportLinkKey, source);
        listed >= 0 && links->GetNames(listed, destination, local) && !destination.empty()) {
        if (!links->AddExport(kExportLinkKey, nullptr, 0, destination, source, 0)) return std::nullopt;
        return destination;
    }
    const auto own = DestinationFor(session, source);
    if (!own) return std::nullopt;
    destination = *own;
    for (int32_t n = 2;
         links->Find(kExportLinkKey, destination) >= 0 || SameLocalFile(destination, session.fileName); ++n) {
        if (!rename || n > kMaxExportRenames) return std::nullopt;
        destination = NumberedDestination(*own, n);
    }
    // A file already where it must be is not deleted after its "copy".
    const int32_t flag = temporary && !SameLocalFile(destination, source) ? 1 : 0;
    if (!links->AddExport(kExportLinkKey, nullptr, 0, destination, source, flag)) return std::nullopt;
    return destination;
}

}  // namespace

int32_t HtmlControlKindOf(std::u16string_view progId) {
    for (const ControlProgId& entry : kControlProgIds) {
        if (entry.progId == progId) return entry.kind;
    }
    return kind::kOther;
}

HtmlObjectSolid::HtmlObjectSolid(HtmlObjectSolid&& other) noexcept
    : Type(other.Type),
      BlockAlignment(other.BlockAlignment),
      Record(std::exchange(other.Record, 0)),
      Url(std::move(other.Url)),
      Target(std::move(other.Target)) {}

HtmlObjectSolid& HtmlObjectSolid::operator=(HtmlObjectSolid&& other) noexcept {
    if (this == &other) return *this;
    FreeRecord();
    Type = other.Type;
    BlockAlignment = other.BlockAlignment;
    Record = std::exchange(other.Record, 0);
    Url = std::move(other.Url);
    Target = std::move(other.Target);
    return *this;
}

HtmlObjectSolid::~HtmlObjectSolid() { FreeRecord(); }

void HtmlObjectSolid::FreeRecord() {
    if (Record != 0) static_cast<void>(rtlib::HteFreeTagData(Type, std::exchange(Record, 0), 1));
}

HtmlSolidAlignment SolidAlign(int32_t frameType, int32_t textAlign, int32_t hAlign, int32_t oleState) {
    if (frameType == 0) {
        switch (oleState) {
            case 1: return {1, -1};
            case 2: return {3, -1};
            case 3: return {7, -1};
            default: return {9, -1};
        }
    }
    if (textAlign == 5) return {7, ExportBlockAlign(hAlign)};
    if (frameType != 1) return {1, -1};
    if (textAlign == 2) return {11, -1};
    if (textAlign == 3) return {10, -1};
    if (hAlign == 1) return {textAlign == 0 ? 11 : 1, -1};
    return {hAlign == 2 ? 11 : 10, -1};
}

HtmlSolidAlignment MarqueeAlign(int32_t frameType, int32_t textAlign, int32_t hAlign, int32_t oleState) {
    if (frameType != 0) return textAlign == 5 ? HtmlSolidAlignment{7, ExportBlockAlign(hAlign)} : HtmlSolidAlignment{1, -1};
    switch (oleState) {
        case 0: return {9, -1};
        case 1: return {1, -1};
        case 2: return {3, -1};
        default: return {7, -1};
    }
}

std::optional<std::u16string> DestinationFor(const HtmlExportSession& session, std::u16string_view source) {
    const HtmlExportSettings& settings = session.settings;
    std::optional<std::u16string> destination;
    if (session.outputKind == 1) {
        if (settings.saveKind == 1) destination = CUrlHelper::TargetBesideHtml(source, session.fileName);
        if (settings.saveKind == 2) {
            destination = CUrlHelper::TargetInSaveFolder(source, session.fileName, settings.savePath);
        }
    } else if (session.outputKind == 2) {
        if (settings.uploadKind == 1) destination = CUrlHelper::TargetBesideHtmlUrl(source, session.fileName);
        if (settings.uploadKind == 2) {
            destination = CUrlHelper::TargetInUploadFolder(source, session.fileName, settings.uploadUrl);
        }
    }
    // A file of the HTML's own name would be copied over the page just written.
    if (destination && SameLocalFile(*destination, session.fileName)) return std::nullopt;
    return destination;
}

std::optional<std::u16string> ExportFile(HtmlExportSession& session, std::u16string_view source, bool temporary) {
    try {
        const auto destination = RegisterExport(session, source, temporary, true);
        if (!destination) return std::nullopt;
        return CUrlHelper::MakeLink(*destination, session.fileName).text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<NameAndFolder> ExportAppletFile(HtmlExportSession& session, std::u16string_view source) {
    try {
        // A class file keeps its name: the class it holds is found by it.
        const auto destination = RegisterExport(session, source, false, false);
        if (!destination) return std::nullopt;
        return CUrlHelper::SplitLink(*destination, session.fileName);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::u16string> RenderToGif(HtmlExportSession& session, int32_t frame, plat::gfx::Size pixels) {
    try {
        EnsureFirstFigureNumber(session);
        const int32_t number = session.nextFigure;
        if (session.nextFigure < INT32_MAX) ++session.nextFigure;
        auto path = TemporaryFigureFile(session, number);
        if (!path) return std::nullopt;
        const std::shared_ptr<const plat::gfx::Picture> picture =
            session.site != nullptr ? session.site->ObjectPresentation(frame, pixels) : nullptr;
        if (picture == nullptr) return path;
        HtmlStoredPicture stored;
        stored.header.right = pixels.width;
        stored.header.bottom = pixels.height;
        stored.picture = picture;
        std::vector<uint8_t> gif;
        if (CHtmlGifRenderer::RenderPictureToGif(stored, gif) == 0) return path;
        const auto local = LocalPathOfLinkedFile(*path);
        if (!local || !WriteWholeFile(*local, gif)) return std::nullopt;
        return path;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

HtmlPictureControlFile PictureControlFile(IHtmlExportSite& site, int32_t frame) {
    HtmlPictureControlFile file;
    const plat::ComPtr<plat::IUnknown> object = site.ObjectControl(frame);
    void* found = nullptr;
    if (!object || object->QueryInterface(plat::objects::IID_HtmlPictureControl, &found) != plat::S_OK) return file;
    const auto picture =
        plat::ComPtr<plat::objects::IHtmlPictureControl>::Attach(static_cast<plat::objects::IHtmlPictureControl*>(found));
    if (plat::Failed(picture->GetFileName(&file.name))) file.name.clear();
    if (plat::Failed(picture->GetPictureKind(&file.kind))) file.kind = -1;
    return file;
}

void EnsureFirstFigureNumber(HtmlExportSession& session) {
    if (session.nextFigure != 0) return;
    CUrlHelper names;
    if (session.site != nullptr) {
        for (const int32_t frame : session.site->ObjectFrames()) {
            names.NoteFigureName(PictureControlFile(*session.site, frame).name);
        }
    }
    session.nextFigure = names.NextFigureNumber();
}

}  // namespace vlk
