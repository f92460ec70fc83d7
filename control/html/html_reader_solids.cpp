// CHtmlReader's solids pass: every embedded element of the model becomes a placeholder in the
// body text, its record (with its link and its clickable map) kept in the object table.

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_object_builder.h"
#include "control/html/html_library_text.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_reader.h"
#include "control/html/url_helper.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_map_datum.h"

namespace vlk {

namespace {

namespace html = plat::html;

// The order in which the solid types are converted.
constexpr int32_t kSolidOrder[] = {html::kSolidPicture, html::kSolidAnchor, html::kSolidRule,   html::kSolidNote,
                                   html::kSolidKept,    html::kSolidApplet, html::kSolidPlugIn, html::kSolidMarquee,
                                   html::kSolidScript,  html::kSolidStyle};
constexpr int32_t kFirstSolid = 0;
constexpr int32_t kPictureMapKind = 2;

// 0 stands for a type with no object kind. kMappedPicture is not given here: ConvertSolidType
// switches to it once the picture's map has been read.
int32_t ObjectKindOf(int32_t solidType) {
    switch (solidType) {
        case html::kSolidAnchor: return html_kind::kAnchor;
        case html::kSolidNote: return html_kind::kNote;
        case html::kSolidRule: return html_kind::kRule;
        case html::kSolidPicture: return html_kind::kPicture;
        case html::kSolidKept: return html_kind::kKept;
        case html::kSolidApplet: return html_kind::kApplet;
        case html::kSolidPlugIn: return html_kind::kPlugIn;
        case html::kSolidMarquee: return html_kind::kMarquee;
        case html::kSolidScript: return html_kind::kScript;
        case html::kSolidStyle: return html_kind::kStyle;
        default: return 0;
    }
}

// For types outside this list ConvertSolidType does not ask the model for hyperlink data, so
// SolidLink is not called.
bool HasLink(int32_t solidType) {
    return solidType == html::kSolidApplet || solidType == html::kSolidPlugIn || solidType == html::kSolidPicture ||
           solidType == html::kSolidMarquee;
}

// What the solids pass hands the object table; it frees what the table does not take.
struct SolidParts {
    HtmlSolidObject object;
    // Set as soon as the object table has accepted the words. From then on the pointers and tags
    // belong to the table, and freeing them here as well would be a double free.
    bool taken = false;
    ~SolidParts() {
        if (taken) return;
        std::free(object.record);
        std::free(object.linkUrl);
        std::free(object.linkTarget);
        if (object.solidTag != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(object.solidTag));
        if (object.mapTag != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(object.mapTag));
    }
};

// Every area link of the map resolved against the document's location; a link that cannot be
// resolved stays as it is.
void ResolveMapLinks(uint32_t mapTag, const std::u16string& baseUrl) {
    auto* map = html::TheHtmlTagData().FindAs<html::HtmlMapDatum>(mapTag);
    // A tag that yields no map datum leaves nothing to resolve and is not an error.
    if (map == nullptr) return;
    for (html::HtmlMapDatum::AreaTexts& area : map->texts) {
        if (area.link.empty()) continue;
        if (std::optional<std::u16string> resolved = CUrlHelper::ResolveReference(area.link, baseUrl, std::nullopt)) {
            area.link = std::move(*resolved);
        }
    }
    // Assigning a new string invalidates pointers into the old one, so Link runs after the last
    // area text has changed.
    map->Link();
}

}  // namespace

bool CHtmlReader::ConvertSolids() {
    // The first type that fails ends the pass; solids converted before it stay converted.
    for (const int32_t type : kSolidOrder) {
        if (!ConvertSolidType(type)) return false;
    }
    return true;
}

bool CHtmlReader::ConvertSolidType(int32_t type) {
    const plat::ModuleWord model = session_.model;
    // The count is read once, before the loop, because every round takes one solid out of the
    // model and a fresh count would shrink under the loop.
    const auto count = static_cast<int32_t>(rtlib::HteGetSolidCount(model, type));
    for (int32_t number = 1; number <= count; ++number) {
        // Each conversion removes the solid from the model: the next one is the first again.
        const auto p = static_cast<int32_t>(rtlib::HteGetSolidStartDP(model, type, kFirstSolid));
        // The last unit of the body is out of bounds for a solid, so p may be at most GetCount() -
        // 2.
        if (p < 0 || p >= session_.body->GetCount() - 1) return false;
        SolidParts parts;
        HtmlSolidObject& object = parts.object;
        object.solidType = type;
        // The number keeps the solid's original place while the model index stays 0: three
        // pictures are all fetched as the first one, yet are numbered 1, 2 and 3.
        object.number = number;
        object.record = static_cast<html::HtmlSolidRecord*>(std::calloc(1, sizeof(html::HtmlSolidRecord)));
        if (object.record == nullptr) return false;
        uint32_t tag = 0;
        if (rtlib::HteGetSolid(model, type, kFirstSolid, object.record, &tag) == 0) return false;
        // The tag is stored at once, so that each return from here on frees the solid's data
        // through the destructor of parts.
        object.solidTag = tag;
        if (HasLink(type) && !SolidLink(p, object)) return false;
        int32_t kind = ObjectKindOf(type);
        if (type == html::kSolidPicture && rtlib::HteDoesHaveClickableMapData(model, kPictureMapKind, p) != 0) {
            html::HtmlMapData* map = nullptr;
            uint32_t mapTag = 0;
            if (rtlib::HteGetClickableMapData(model, kPictureMapKind, p, &map, &mapTag) != 0 && map != nullptr) {
                // The map's tag goes into the object before anything else can fail, which puts it
                // under the same cleanup as the solid's tag.
                object.mapTag = mapTag;
                ResolveMapLinks(mapTag, session_.baseUrl);
                kind = html_kind::kMappedPicture;
            } else if (mapTag != 0) {
                // The call can leave a tag without a usable map. That tag is not stored in the
                // object, so it is released here, and the picture stays a plain kPicture.
                static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(mapTag));
            }
        }
        // Zeroed first, so that words the kind's layout does not fill hold 0.
        HtmlObjectWord words[kMaxHtmlObjectWords]{};
        if (!object.Pack(kind, words)) return false;
        const int32_t key = session_.objects->Add(kind, std::span<const HtmlObjectWord>(words, HtmlObjectWordCount(kind)));
        if (key == 0) return false;
        // This must stand before InsertPlaceholder: if the placeholder fails, the table already
        // holds the record, and the destructor must not free it.
        parts.taken = true;
        if (session_.objects->InsertPlaceholder(kind, key, *session_.body, p) != kHtmlPlaceholderLength) return false;
        // The model gets an insertion of the same length at the same position, so that its
        // positions go on matching those of the body for the solids still to come.
        static_cast<void>(rtlib::HteInsertText(model, p, kHtmlPlaceholderLength, kModelPlaceholderText));
        static_cast<void>(rtlib::HteRemoveSolid(model, type, kFirstSolid));
        // The unit that stood for the solid.
        if (!DeleteText(p + kHtmlPlaceholderLength, 1)) return false;
    }
    return true;
}

// A solid without link data, or with both url and target empty, is a success that leaves the
// object's link fields untouched. When just one of the two is given, both are copied.
bool CHtmlReader::SolidLink(int32_t p, HtmlSolidObject& object) {
    LibraryText url;
    LibraryText target;
    LibraryText base;
    if (rtlib::HteGetSolidHyperLinkData(session_.model, p, &url.text, &target.text, &base.text) == 0) return true;
    if (url.View().empty() && target.View().empty()) return true;
    std::u16string link(url.View());
    if (IsLinkWithFile(url.View()) && !base.View().empty()) {
        if (std::optional<std::u16string> resolved = CUrlHelper::ResolveReference(url.View(), session_.baseUrl, base.View())) {
            // The absolute address is turned back into a link as seen from the document's
            // location. When MakeLink reports 0, the absolute address is kept; when resolving
            // failed, the url stays as the element had it.
            const LinkText relative = CUrlHelper::MakeLink(*resolved, session_.baseUrl);
            link = relative.ok != 0 ? relative.text : *resolved;
        }
    }
    // The copies outlive the LibraryText locals. They belong to the object, whose SolidParts frees
    // them with std::free if the table does not take them.
    object.linkUrl = HeapTextCopy(link);
    object.linkTarget = HeapTextCopy(target.View());
    return true;
}

}  // namespace vlk
