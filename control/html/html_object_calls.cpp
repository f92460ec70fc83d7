/*
 * Turns the status codes and output parameters of the importer, sizer, map, option and link-list
 * code into plain return values, so a caller has one result to test. The link functions share
 * session.links: AddLinkUse puts one heap cell per use into it, and the others count, name, fetch
 * and read back what it holds. A session without a list is answered with false, 0 or an empty
 * vector.
 */
#include "control/html/html_object_calls.h"

#include <algorithm>
#include <new>

#include "control/html/html_colour.h"
#include "control/html/html_import_session.h"
#include "control/html/html_kept_fields.h"
#include "control/html/html_link_list.h"
#include "control/html/html_map_converter.h"
#include "control/html/html_object_sizer.h"
#include "control/html/html_options.h"
#include "control/html/html_table_importer.h"
#include "platform/modules/html/html_map_datum.h"

namespace vlk::html_calls {

int32_t CellWidthAt(HtmlImportSession& session, int32_t pos) {
    int32_t width = 0;
    // A failed lookup and a negative width both give 0, which the sizer takes as outside a table.
    return CHtmlTableImporter(session).CellMarkerWidth(pos, width) != 0 ? std::max(width, 0) : 0;
}

plat::gfx::Size FitSize(HtmlImportSession& session, int32_t width, int32_t height, int32_t widthUnit, int32_t heightUnit,
                        plat::gfx::Size natural, int32_t cellWidth) {
    HtmlObjectSizeRequest request;
    request.width = width;
    request.height = height;
    request.widthUnit = widthUnit;
    request.heightUnit = heightUnit;
    request.natural = {natural.width, natural.height};
    request.cellWidth = cellWidth;
    HtmlObjectSize size;
    // FitObjectSize returns 1 on every path and fills size, so its result tells nothing.
    static_cast<void>(CHtmlObjectSizer(session).FitObjectSize(request, size));
    return {size.width, size.height};
}

int32_t SwapColour(int32_t colour) {
    int32_t swapped = 0;
    static_cast<void>(SwapColourBytes(colour, swapped));
    return swapped;
}

int32_t InsertKeptField(CTextStore& store, int32_t pos, std::u16string_view text, int32_t kind) {
    return InsertKeptElementField(store, pos, text, static_cast<uint16_t>(kind));
}

int32_t InsertScript(CTextStore& store, int32_t pos, std::u16string_view name, std::u16string_view first,
                     std::u16string_view second) {
    return InsertScriptField(store, pos, name, first, second);
}

bool MapRecordFromModel(uint32_t mapTag, int32_t cx, int32_t cy, int32_t ex, int32_t ey, std::vector<uint8_t>& record) {
    const auto* datum = plat::html::TheHtmlTagData().FindAs<plat::html::HtmlMapDatum>(mapTag);
    // The null test comes first because the address of the datum's data is taken only for a handle
    // that has map data.
    return datum != nullptr && CHtmlMapConverter().MapFromModel(&datum->Data(), record, cx, cy, ex, ey) != 0;
}

uint32_t DownloadMethod() {
    uint32_t method = 0;
    // An option that cannot be read counts as 0. The object step skips downloads only for 1, so
    // files are fetched by default.
    return ReadHtmlOptionDword(kHtmlDownloadMethodValue, method) != 0 ? method : 0;
}

// ---- the linked-file list ----

bool AddLinkUse(HtmlImportSession& session, int32_t cellKind, const plat::html::HtmlSolidRecord* record,
                uint32_t mapTag, int32_t position, int32_t frame, std::u16string_view url) {
    if (session.links == nullptr) return false;
    HtmlLinkCell* cell = new (std::nothrow) HtmlLinkCell;
    if (cell == nullptr) return false;
    cell->kind = cellKind;
    if (record != nullptr) cell->record = *record;
    cell->mapData = mapTag;
    cell->position = position;
    // The list takes over the cell when AddUse accepts it; only a refusal leaves it here to be
    // deleted.
    if (!session.links->AddUse(cellKind, cell, frame, url, 0)) {
        delete cell;
        return false;
    }
    return true;
}

int32_t LinkCount(HtmlImportSession& session) { return session.links != nullptr ? session.links->Count() : 0; }

bool LinkNames(HtmlImportSession& session, int32_t index, std::u16string& source, std::u16string& local) {
    return session.links != nullptr && session.links->GetNames(index, source, local);
}

bool DownloadLink(HtmlImportSession& session, int32_t index) {
    return session.links != nullptr && session.links->Download(index);
}

std::vector<LinkUse> LinkUses(HtmlImportSession& session, int32_t index) {
    std::vector<LinkUse> uses;
    if (session.links == nullptr) return uses;
    const int32_t count = session.links->GetUseCount(index);
    try {
        for (int32_t i = 0; i < count; ++i) {
            HtmlLinkCell* cell = nullptr;
            int32_t frame = -1;
            if (!session.links->GetUse(index, i, cell, frame) || cell == nullptr) continue;
            // The record pointer leads into the list's own cell, so a LinkUse must not outlive
            // that cell.
            uses.push_back({cell->kind, cell->record ? &*cell->record : nullptr, static_cast<uint32_t>(cell->mapData),
                            cell->position, frame});
        }
    } catch (const std::bad_alloc&) {
        // When memory runs out the uses gathered so far are dropped: the caller gets none rather
        // than a part.
        uses.clear();
    }
    return uses;
}

}  // namespace vlk::html_calls
