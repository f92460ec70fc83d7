/*
 * Gives the imported frames their files once the linked-file list is filled. ResolveHtmlObjects
 * fetches each entry's file once and then passes it to every use of that entry: SetUpUse picks the
 * set-up by cell kind, and SizeFrame sizes the frame afterwards. A file that is missing or not
 * wanted is passed on as an empty name, so the controls are still set up and sized. The cell kinds
 * 0-4 tested here are the link list's own numbers and not the object table's kinds.
 */
#include "control/html/html_object_step.h"

#include <string>
#include <vector>

#include "control/html/html_control_driver.h"
#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_calls.h"
#include "platform/objects/html_controls.h"

namespace vlk {
namespace {

namespace sw = plat::html::solid_word;

// The value of the DOWNLOADMETHOD option that leaves the files unfetched; any other value
// downloads.
constexpr uint32_t kNoDownloads = 1;
constexpr int32_t kMovieWindowSize = 6;
// Stands in for the natural size, in 0.01 mm, so 3 mm square. A missing side then follows a square
// aspect.
constexpr plat::gfx::Size kNoFileExtent{300, 300};

int32_t RecordWord(const plat::html::HtmlSolidRecord& record, int word) { return static_cast<int32_t>(record.words[word]); }

const char16_t* RecordText(const plat::html::HtmlSolidRecord& record, int word) {
    return reinterpret_cast<const char16_t*>(record.words[word]);
}

bool RecordNamesMovie(const plat::html::HtmlSolidRecord& record) {
    const char16_t* movie = RecordText(record, sw::kMovieSource);
    return movie != nullptr && movie[0] != 0;
}

// A copy of the record that a method may read (and a control write) without reaching the
// model's own.
std::vector<uint8_t> RecordBytes(const plat::html::HtmlSolidRecord& record) {
    // Only the words are copied: a text pointer among them still leads to the same text.
    const auto* bytes = reinterpret_cast<const uint8_t*>(record.words.data());
    return std::vector<uint8_t>(bytes, bytes + sizeof(record.words));
}

// The controls' answers to the set-up are not checked: a member a control refuses is passed
// over as one it does not know, and the frame is sized all the same.
void SetUpPicture(IHtmlImportSite& site, int32_t frame, const std::u16string& file) {
    const plat::ComPtr<plat::IUnknown> object = site.FrameControlObject(frame);
    void* found = nullptr;
    if (object && object->QueryInterface(plat::objects::IID_HtmlPictureControl, &found) == plat::S_OK) {
        // Attach takes over the reference that QueryInterface added, so it is released once, when
        // picture goes out of scope.
        const auto picture = plat::ComPtr<plat::objects::IHtmlPictureControl>::Attach(
            static_cast<plat::objects::IHtmlPictureControl*>(found));
        static_cast<void>(picture->SetFileName(file.c_str()));
        static_cast<void>(picture->SetOption(0));
    }
    site.UpdateFrameItem(frame);
}

void SetUpMovie(IHtmlImportSite& site, int32_t frame, const std::u16string& file) {
    CHtmlControlDriver movie(site.FrameControlDispatch(frame));
    // AutoStart and PlayCount are set before FileName, so the control already has them when it is
    // given the file.
    static_cast<void>(movie.SetBoolByName(u"AutoStart", true));
    static_cast<void>(movie.SetLongByName(u"PlayCount", 0));
    static_cast<void>(movie.SetTextByName(u"FileName", file));
    static_cast<void>(movie.SetLongByName(u"MovieWindowSize", kMovieWindowSize));
}

// Serves cell kinds 2 (plug-in) and 3 (applet). It reads use.record without a test and relies on
// SetUpUse having turned away uses without one.
void SetUpRecordControl(IHtmlImportSite& site, const html_calls::LinkUse& use, const std::u16string& file) {
    CHtmlControlDriver driver(site.FrameControlDispatch(use.frame));
    static_cast<void>(driver.SetText(html_member::kFile, file));
    std::vector<uint8_t> record = RecordBytes(*use.record);
    if (use.cellKind == 3) {
        // The applet's parameter text goes in ahead of the record call, and an absent or empty one
        // is not sent at all.
        if (const char16_t* text = RecordText(*use.record, sw::kAppletParams); text != nullptr && text[0] != 0) {
            static_cast<void>(driver.SetText(html_member::kAppletText, text));
        }
        static_cast<void>(driver.CallWithRecord(html_member::kJavaTake, record));
    } else {
        static_cast<void>(driver.CallWithRecord(html_member::kPlugInTake, record));
    }
}

// The frame's size from the control's natural extent (300 x 300 without a file) and the
// record's width and height.
void SizeFrame(HtmlImportSession& session, const html_calls::LinkUse& use, const std::u16string& file) {
    IHtmlImportSite& site = *session.site;
    // The extent is asked of the control, so the file must have been set before this runs.
    const plat::gfx::Size natural = file.empty() ? kNoFileExtent : site.FrameNaturalExtent(use.frame);
    const plat::html::HtmlSolidRecord& r = *use.record;
    const plat::gfx::Size size = html_calls::FitSize(session, RecordWord(r, sw::kWidth), RecordWord(r, sw::kHeight),
                                                     RecordWord(r, sw::kWidthUnit), RecordWord(r, sw::kHeightUnit), natural,
                                                     html_calls::CellWidthAt(session, use.position));
    // Without a file the picture control is also told the size itself. A movie of kind 0 comes
    // this way too, but is passed over when it does not offer the picture interface.
    if (file.empty() && use.cellKind <= 1) {
        const plat::ComPtr<plat::IUnknown> object = site.FrameControlObject(use.frame);
        void* found = nullptr;
        if (object && object->QueryInterface(plat::objects::IID_HtmlPictureControl, &found) == plat::S_OK) {
            const auto picture = plat::ComPtr<plat::objects::IHtmlPictureControl>::Attach(
                static_cast<plat::objects::IHtmlPictureControl*>(found));
            static_cast<void>(picture->SetWidth(size.width));
            static_cast<void>(picture->SetHeight(size.height));
        }
    }
    site.SizeControlFrame(use.frame, size);
    if (use.cellKind == 1) {
        std::vector<uint8_t> map;
        // A map the frame cannot take leaves the picture without one; the picture stays.
        if (html_calls::MapRecordFromModel(use.mapTag, size.width, size.height, natural.width, natural.height, map)) {
            static_cast<void>(site.SetFrameClickableMap(use.frame, map));
        }
    }
}

void SetUpUse(HtmlImportSession& session, const html_calls::LinkUse& use, const std::u16string& file) {
    IHtmlImportSite& site = *session.site;
    // The background image has neither a record nor a frame of its own to size, so it must be
    // dealt with before the record test below.
    if (use.cellKind == 4) {
        site.SetBackgroundImageFile(file);
        return;
    }
    // Everything below dereferences the record, and a kind above 3 would otherwise be set up as a
    // plug-in.
    if (use.record == nullptr || use.cellKind < 0 || use.cellKind > 3) return;
    if (use.cellKind <= 1) {
        // Only kind 0 can become a movie; a picture with a map (kind 1) stays a picture even if
        // its record names a movie.
        if (use.cellKind == 0 && RecordNamesMovie(*use.record)) {
            SetUpMovie(site, use.frame, file);
        } else {
            SetUpPicture(site, use.frame, file);
        }
    } else {
        SetUpRecordControl(site, use, file);
    }
    // Comes last because the natural extent depends on the file just set.
    SizeFrame(session, use, file);
}

}  // namespace

// Returns 1 on every path: a failed download is reported to the host through the site, not to the
// caller.
int32_t ResolveHtmlObjects(HtmlImportSession& session) {
    if (session.links == nullptr || session.site == nullptr) return 1;
    const uint32_t method = html_calls::DownloadMethod();
    bool failed = false;
    const int32_t count = html_calls::LinkCount(session);
    for (int32_t i = 0; i < count; ++i) {
        std::u16string source;
        std::u16string local;
        if (!html_calls::LinkNames(session, i, source, local)) continue;
        if (!source.empty() && method != kNoDownloads) {
            // A failure does not end the loop; the uses of this entry are still set up, and so are
            // the later entries.
            if (!html_calls::DownloadLink(session, i)) failed = true;
            // The names are read again because the local file name is empty until the download has
            // filled it in.
            static_cast<void>(html_calls::LinkNames(session, i, source, local));  // the index is in the list
        } else {
            // Drops a local name the list may already hold, so that with downloads off the
            // controls get no file.
            local.clear();
        }
        for (const html_calls::LinkUse& use : html_calls::LinkUses(session, i)) SetUpUse(session, use, local);
    }
    // Asked once after the loop, however many files failed.
    if (failed && method != kNoDownloads) {
        // The host's answer changes nothing: the controls without their files stay.
        static_cast<void>(session.site->FireInquireInstruction(kHtmlDownloadFailedInquiry, 1));
    }
    return 1;
}

}  // namespace vlk
