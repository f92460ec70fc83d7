/*
 * Builds one imported HTML object at a position in the session's body text, as a named position, a
 * note, a text field or a control frame. The entry point unpacks the object's words and picks a
 * builder by kind; a builder answers 1 when it is done or has nothing to insert, and 0 when it
 * fails. Frames are created through the site first, because the anchor field in the text carries
 * the frame's number. A frame is deleted again only as long as no anchor has been inserted for it.
 * When the site cannot make control frames, such objects are reduced to kept elements.
 */
#include "control/html/html_object_builder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "control/core/olebase/picture_conversions.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_calls.h"
#include "control/html/url_helper.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/objects/html_controls.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

namespace sw = plat::html::solid_word;

// Longer kept texts and names are cut to this many units before they go into the field.
constexpr size_t kMaxKeptUnits = 256;
// The frame anchor item's flag words: a floating frame and one that stands in the line.
constexpr uint32_t kFloatingAnchor = 0x120507;
constexpr uint32_t kInLineAnchor = 0x100107;
constexpr uint16_t kFrameAnchorKind = 48;
// InsertField must answer exactly this length; anything else counts as a failed insertion.
constexpr int32_t kFrameAnchorUnits = 27;
constexpr uint16_t kRuleKind = 9;
constexpr uint32_t kRuleValue = 0x0090001F;
constexpr int32_t kRuleUnits = 30;
constexpr int32_t kKeptHeadField = 74;
constexpr int32_t kKeptBodyField = 75;

// Null becomes the empty view, so callers need only test for emptiness. The view borrows the units
// and must not outlive the solid's words.
std::u16string_view SolidText(const char16_t* text) { return text != nullptr ? std::u16string_view(text) : std::u16string_view(); }

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The frame anchor item (27 units): the field of kind 48 naming the frame, as the text's frame
// anchors are.
bool InsertFrameAnchor(CTextStore& store, int32_t q, bool floating, int32_t frame) {
    const auto id = static_cast<uint32_t>(frame);
    // The frame number is split over two 16-bit units, the low half first: 0x12345 is stored as
    // 0x2345, 0x0001.
    const char16_t data[2] = {plat::LowHalf(id), plat::HighHalf(id)};
    constexpr char16_t kText = 2;
    CTextFieldAccess fields(&store, nullptr);
    return fields.InsertField(q, kFrameAnchorKind, floating ? kFloatingAnchor : kInLineAnchor, 0xFFFF, data, 2, 0,
                              CTextFieldAccess::kVisibleParam, 1, &kText, nullptr, nullptr) == kFrameAnchorUnits;
}

// The horizontal rule item (30 units): the field of kind 9 with the width, line style, size
// and colour.
bool InsertRule(CTextStore& store, int32_t q, int32_t width, int32_t style, int32_t size, int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    // The size is held to 16 bits, a negative one becoming 0, and the colour takes two units, the
    // low half first.
    const char16_t data[5] = {static_cast<char16_t>(style), 2, static_cast<char16_t>(std::clamp(size, 0, 0xFFFF)),
                              plat::LowHalf(c), plat::HighHalf(c)};
    constexpr char16_t kText = 5;
    CTextFieldAccess fields(&store, nullptr);
    // The width does not go with the data but into the parameter where the frame anchor passes
    // 0xFFFF; it is held to 16 bits too.
    return fields.InsertField(q, kRuleKind, kRuleValue, static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF)), data, 5, 0,
                              CTextFieldAccess::kVisibleParam, 1, &kText, nullptr, nullptr) == kRuleUnits;
}

int32_t BuildAnchor(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q) {
    const std::u16string_view name = SolidText(solid.Text(sw::kAnchorName));
    // An anchor without a name leaves nothing to mark; that is success, not failure, so the import
    // goes on.
    if (name.empty()) return 1;
    return session.site->AddNamedPosition(name, q) ? 1 : 0;
}

int32_t BuildNote(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q) {
    const std::u16string_view text = SolidText(solid.Text(sw::kNoteText));
    // An empty note is passed over in the same way.
    if (text.empty()) return 1;
    return session.site->AddNote(text, q) ? 1 : 0;
}

// Sizes up to 2 give style 1, sizes 3 and 4 give 2, and larger ones 3.
int32_t RuleLineStyle(int32_t size) { return size <= 2 ? 1 : size <= 4 ? 2 : 3; }

// Works out the width in 0.01 mm. Unit 1 is pixels, unit 2 a percentage, and any other unit means
// the whole line. All but pixels are first reckoned in tenths of a character, where perLine * 10
// is the full text width, and turned into lengths at the end.
int32_t BuildRule(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q) {
    const int64_t value = solid.Value(sw::kRuleWidth);
    const int32_t unit = solid.Value(sw::kRuleWidthUnit);
    const int32_t size = solid.Value(sw::kRuleSize);
    const int64_t perLine = session.charsPerLine;
    const int64_t textWidth = session.textWidth;
    if (perLine <= 0) return 1;  // no text area to measure against
    const int64_t cell = html_calls::CellWidthAt(session, q);
    int64_t width = 0;
    if (unit == 1) {
        // A pixel width of 0 stands for the full text width.
        width = value != 0 ? PixelsToHimetric(Clamp32(value)) : textWidth;
        // A rule in a cell may not be wider than the cell, whose width counts half characters. For
        // cell 40, 80 characters per line and a text width of 16000, the limit is 200 * 16000 /
        // 800 = 4000.
        if (cell > 0) width = std::min(width, cell * 100 / 20 * textWidth / (perLine * 10));
    } else if (unit == 2) {
        // A percentage of 0 counts as 100. With 80 characters per line, 50 percent gives 400
        // tenths outside a cell; in a cell of width 40 it gives 100.
        width = cell > 0 ? (value != 0 ? value * cell : cell * 100) / 20 : (value != 0 ? value * perLine : perLine * 100) / 10;
    } else {
        width = perLine * 10;
    }
    // A width that comes to nothing inserts no rule and still counts as done.
    if (width == 0) return 1;
    // Pixel widths are lengths already and must not be converted twice. For a text width of 16000
    // and 80 characters per line, 400 tenths become 8000.
    if (unit != 1) width = width * textWidth / (perLine * 10);
    const int32_t colour = html_calls::SwapColour(solid.Value(sw::kRuleColour));
    return InsertRule(*session.body, q, Clamp32(width), RuleLineStyle(size), size, colour) ? 1 : 0;
}

// The head flag alone decides the field kind; an empty text is inserted all the same.
int32_t BuildKept(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q) {
    std::u16string_view text = SolidText(solid.Text(sw::kKeptText));
    text = text.substr(0, std::min(text.size(), kMaxKeptUnits));
    const int32_t kind = solid.Value(sw::kKeptHead) != 0 ? kKeptHeadField : kKeptBodyField;
    return html_calls::InsertKeptField(*session.body, q, text, kind) > 0 ? 1 : 0;
}

// Scripts and styles share this path and differ only in the element name given.
int32_t BuildScript(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q, std::u16string_view name) {
    return html_calls::InsertScript(*session.body, q, name, SolidText(solid.Text(sw::kScriptAttributes)),
                                    SolidText(solid.Text(sw::kScriptContent))) > 0
               ? 1
               : 0;
}

// How a frame stands: in a cell, else by the solid's alignment code.
void PlaceFrame(HtmlControlFrameRequest& request, int32_t alignment, bool inTable) {
    request.inTable = inTable;
    // Inside a cell the alignment code has no say in the placement; it can still set the OLE state
    // in SetFrameState.
    if (inTable) return;
    // Only codes 5, 10 and 11 make the frame float. They are not among the codes SetFrameState
    // lists, so the two functions do not compete for a code.
    switch (alignment) {
        case 5:
            request.floating = true;
            request.hAlign = 1;
            break;
        case 10:
            request.floating = true;
            request.hAlign = 0;
            request.wrap = 3;
            break;
        case 11:
            request.floating = true;
            request.hAlign = 2;
            request.wrap = 2;
            break;
        default:
            break;
    }
}

// The frame's OLE state from the alignment code, its further setting 1.
void SetFrameState(IHtmlImportSite& site, int32_t frame, int32_t alignment, bool inTable) {
    // Stays empty when neither the code nor the table calls for a state; the frame's state is then
    // left untouched.
    std::optional<int32_t> state;
    switch (alignment) {
        case 1: state = 1; break;
        case 3: state = 2; break;
        case 7: state = 3; break;
        case 9: state = 0; break;
        default:
            // Only codes not listed above fall back to state 1 in a table; a listed code wins
            // there too.
            if (inTable) state = 1;
            break;
    }
    if (state) site.SetFrameOleState(frame, *state);
    site.SetFrameOption(frame, 1);
}

bool StoreLink(IHtmlImportSite& site, int32_t frame, const HtmlSolidObject& solid) {
    const std::u16string_view url = SolidText(solid.linkUrl);
    const std::u16string_view target = SolidText(solid.linkTarget);
    // No link at all is success. A URL or a target alone is enough for a hyperlink to be set.
    return (url.empty() && target.empty()) || site.SetFrameHyperlink(frame, url, target);
}

// A picture of kind 7 that names a movie source is a movie.
bool NamesMovie(const HtmlSolidObject& solid) { return !SolidText(solid.Text(sw::kMovieSource)).empty(); }

// What a kind of object needs for its frame. The file is a view into the solid's text, and
// cellKind is handed on to AddLinkUse.
struct ControlChoice {
    std::u16string_view progId;
    int32_t cellKind;
    std::u16string_view file;
};

ControlChoice ChooseControl(int32_t kind, const HtmlSolidObject& solid) {
    switch (kind) {
        case html_kind::kPicture:
            // The movie source is tested first, so an object that has both sources becomes a
            // movie. A mapped picture skips this test and stays a picture.
            if (NamesMovie(solid)) return {plat::objects::kMovieControlProgId, 0, SolidText(solid.Text(sw::kMovieSource))};
            return {plat::objects::kPictureControlProgId, 0, SolidText(solid.Text(sw::kPictureSource))};
        case html_kind::kApplet:
            return {plat::objects::kJavaControlProgId, 3, SolidText(solid.Text(sw::kAppletCode))};
        case html_kind::kPlugIn:
            return {plat::objects::kPlugInControlProgId, 2, SolidText(solid.Text(sw::kPlugInSource))};
        default:  // the mapped picture
            return {plat::objects::kPictureControlProgId, 1, SolidText(solid.Text(sw::kPictureSource))};
    }
}

// The file's URL against the document (an applet's class against its code base first); the
// empty text when it cannot be resolved.
std::u16string ResolveSource(const HtmlImportSession& session, int32_t kind, const HtmlSolidObject& solid,
                             std::u16string_view file) {
    // No file gives no URL, so the base address is not taken for the source.
    if (file.empty()) return {};
    std::optional<std::u16string> resolved;
    if (kind == html_kind::kApplet) {
        const std::u16string_view codeBase = SolidText(solid.Text(sw::kAppletCodeBase));
        // An empty code base is passed as absent, so that it does not count as a base of its own.
        resolved = CUrlHelper::ResolveAgainstCodeBase(
            file, codeBase.empty() ? std::nullopt : std::optional<std::u16string_view>(codeBase), session.baseUrl, std::nullopt);
    } else {
        resolved = CUrlHelper::ResolveReference(file, session.baseUrl, std::nullopt);
    }
    return resolved.value_or(std::u16string());
}

// Without frames a picture or control stays a kept element naming its file (or its control),
// and the session counts it for the load to report.
int32_t KeepWithoutFrame(HtmlImportSession& session, std::u16string_view what, int32_t q) {
    // Counted before the insertion, so the object is reported even when the field cannot be
    // inserted.
    ++session.keptObjects;
    what = what.substr(0, std::min(what.size(), kMaxKeptUnits));
    return html_calls::InsertKeptField(*session.body, q, what, kKeptBodyField) > 0 ? 1 : 0;
}

int32_t BuildControlFrame(HtmlImportSession& session, int32_t kind, const HtmlSolidObject& solid, int32_t q) {
    IHtmlImportSite& site = *session.site;
    const ControlChoice choice = ChooseControl(kind, solid);
    // The control's name stands in when there is no file, so that the kept element still tells
    // what was there.
    if (!site.CanMakeControlFrames()) return KeepWithoutFrame(session, choice.file.empty() ? choice.progId : choice.file, q);
    const int32_t alignment = solid.Value(sw::kAlignment);
    // A cell width above 0 is the sign that the position lies in a table.
    const bool inTable = html_calls::CellWidthAt(session, q) > 0;
    HtmlControlFrameRequest request;
    request.progId = choice.progId;  // sized by the control's natural extent
    PlaceFrame(request, alignment, inTable);
    const int32_t frame = site.CreateControlFrame(request);
    if (frame < 0) return 0;
    // Meant for the time before the anchor is in the text. The returns further down leave the
    // frame in place, since the inserted anchor carries its number.
    const auto giveUp = [&] {
        site.DeleteControlFrame(frame);
        return 0;
    };
    if (!InsertFrameAnchor(*session.body, q, request.floating, frame)) return giveUp();
    SetFrameState(site, frame, alignment, inTable);
    if (!StoreLink(site, frame, solid)) return 0;
    const std::u16string url = ResolveSource(session, kind, solid, choice.file);
    // A source that is missing or cannot be resolved is no failure: the frame stays without one,
    // and the link use is recorded with an empty URL.
    if (!url.empty() && !site.SetFrameSourceUrl(frame, url)) return 0;
    return html_calls::AddLinkUse(session, choice.cellKind, solid.record, solid.mapTag, q, frame, url) ? 1 : 0;
}

// Code 2 becomes 1 and code 3 becomes 2; any other code falls back to 0.
int32_t MarqueeBehaviour(int32_t code) { return code == 2 ? 1 : code == 3 ? 2 : 0; }

// Unlike the other controls, a marquee gets its size and its members here. The anchor goes into
// the text only after the control has answered, so an earlier failure leaves the text unchanged.
int32_t BuildMarquee(HtmlImportSession& session, const HtmlSolidObject& solid, int32_t q) {
    IHtmlImportSite& site = *session.site;
    const std::u16string_view progId = plat::objects::kMarqueeControlProgId;
    if (!site.CanMakeControlFrames()) return KeepWithoutFrame(session, SolidText(solid.Text(sw::kMarqueeText)), q);
    const auto natural = site.ControlNaturalExtent(progId);
    // The natural height is needed for the size below, so without it the work stops before a frame
    // exists.
    if (!natural) return 0;
    const int32_t cell = html_calls::CellWidthAt(session, q);
    HtmlControlFrameRequest request;
    request.progId = progId;
    // The extent passed along is the full text width by the control's natural height, together
    // with the width of the cell, if any.
    request.size = html_calls::FitSize(session, solid.Value(sw::kMarqueeWidth), solid.Value(sw::kMarqueeHeight),
                                       solid.Value(sw::kMarqueeWidthUnit), solid.Value(sw::kMarqueeHeightUnit),
                                       {session.textWidth, natural->height}, cell);
    const int32_t alignment = solid.Value(sw::kAlignment);
    PlaceFrame(request, alignment, cell > 0);
    const int32_t frame = site.CreateControlFrame(request);
    if (frame < 0) return 0;
    SetFrameState(site, frame, alignment, cell > 0);
    CHtmlControlDriver driver(site.FrameControlDispatch(frame));
    // Without a dispatch to drive, the frame is of no use; it is removed while nothing in the text
    // refers to it.
    if (!driver.IsAttached()) {
        site.DeleteControlFrame(frame);
        return 0;
    }
    namespace m = html_member;
    // A member the control refuses is passed over, as one it does not know.
    static_cast<void>(driver.SetLong(m::kMarqueeBehaviour, MarqueeBehaviour(solid.Value(sw::kMarqueeBehaviour))));
    // Code 2 turns into 1, every other code into -1.
    static_cast<void>(driver.SetLong(m::kMarqueeDirection, solid.Value(sw::kMarqueeDirection) == 2 ? 1 : -1));
    static_cast<void>(driver.SetText(m::kMarqueeText, SolidText(solid.Text(sw::kMarqueeText))));
    static_cast<void>(driver.SetLong(m::kMarqueeFourth, solid.Value(sw::kMarqueeAmount)));
    static_cast<void>(driver.SetLong(m::kMarqueeThird, solid.Value(sw::kMarqueeLoop)));
    static_cast<void>(driver.SetLong(m::kMarqueeFifth, solid.Value(sw::kMarqueeDelay)));
    // The value -1 means that no colour was given, and the control keeps its own; the text colour
    // below follows the same rule.
    if (const int32_t back = solid.Value(sw::kMarqueeBackColour); back != -1) {
        static_cast<void>(driver.SetLong(m::kBackColor, html_calls::SwapColour(back)));
    }
    if (const int32_t fore = solid.Value(sw::kMarqueeForeColour); fore != -1) {
        static_cast<void>(driver.SetLong(m::kForeColor, html_calls::SwapColour(fore)));
    }
    if (!InsertFrameAnchor(*session.body, q, request.floating, frame)) {
        site.DeleteControlFrame(frame);
        return 0;
    }
    if (!StoreLink(site, frame, solid)) return 0;
    site.SizeControlFrame(frame, request.size);
    return 1;
}

}  // namespace

// The site and the body are checked once here, and the builders use both without checking again.
// The solid lives until the builder returns, which keeps the text views valid. A kind that is not
// listed gives 0.
int32_t BuildHtmlObject(HtmlImportSession& session, int32_t kind, std::span<const HtmlObjectWord> words, int32_t q) {
    HtmlSolidObject solid;
    if (session.site == nullptr || session.body == nullptr || !solid.Unpack(kind, words) || solid.record == nullptr) {
        return 0;
    }
    switch (kind) {
        case html_kind::kAnchor: return BuildAnchor(session, solid, q);
        case html_kind::kNote: return BuildNote(session, solid, q);
        case html_kind::kRule: return BuildRule(session, solid, q);
        case html_kind::kKept: return BuildKept(session, solid, q);
        case html_kind::kScript: return BuildScript(session, solid, q, u"SCRIPT");
        case html_kind::kStyle: return BuildScript(session, solid, q, u"STYLE");
        case html_kind::kPicture:
        case html_kind::kApplet:
        case html_kind::kPlugIn:
        case html_kind::kMappedPicture: return BuildControlFrame(session, kind, solid, q);
        case html_kind::kMarquee: return BuildMarquee(session, solid, q);
        default: return 0;
    }
}

}  // namespace vlk
