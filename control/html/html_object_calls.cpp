#include "control/html/html_object_calls.h"

#include <new>

#include "control/html/html_import_session.h"
#include "control/html/html_link_list.h"

namespace vlk::html_calls {

// ---- pending: the table importer, the object sizer, the kept fields, the map converter and
// the options (their pieces are merged next) ----

int32_t CellWidthAt(HtmlImportSession&, int32_t) { return 0; }

plat::gfx::Size FitSize(HtmlImportSession&, int32_t, int32_t, int32_t, int32_t, plat::gfx::Size natural, int32_t) {
    return natural;
}

int32_t SwapColour(int32_t colour) {
    if (colour == -1) return 0;
    const auto c = static_cast<uint32_t>(colour);
    return static_cast<int32_t>((c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF));
}

int32_t InsertKeptField(CTextStore&, int32_t, std::u16string_view, int32_t) { return 0; }

int32_t InsertScript(CTextStore&, int32_t, std::u16string_view, std::u16string_view, std::u16string_view) { return 0; }

bool MapRecordFromModel(uint32_t, int32_t, int32_t, int32_t, int32_t, std::vector<uint8_t>&) { return false; }

uint32_t DownloadMethod() { return 0; }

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
            uses.push_back({cell->kind, cell->record ? &*cell->record : nullptr, static_cast<uint32_t>(cell->mapData),
                            cell->position, frame});
        }
    } catch (const std::bad_alloc&) {
        uses.clear();
    }
    return uses;
}

}  // namespace vlk::html_calls
