// CHtmlImportSiteProvider's section of objects, frames and controls (html_import_site_provider.h).

#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/document/html_import_site_provider.h"
#include "control/fieldhandlers/note_field_handler.h"
#include "control/fileio/html_document_part.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/links/note_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

constexpr int16_t kCharacterAnchor = 0;
constexpr int16_t kParagraphAnchor = 1;

// Finds the item without loading its object or testing the frame's kind. Callers that need the
// object itself must ask HasObject first.
CVadFrameInfo* ItemOf(CDocumentModel& model, int32_t frame) {
    CFrameController* controller = model.GetFrameController();
    return controller != nullptr ? controller->GetFrameOleItem(frame) : nullptr;
}

// Items are deleted through the frame table's client document. A null item is accepted, so callers
// can pass on a lookup's result untested; without a client document nothing is deleted.
void DeleteItem(CDocFrameTable& frames, CVadFrameInfo* item) {
    if (CVireClientDoc* document = frames.GetClientDocument(); document != nullptr && item != nullptr) {
        document->DeleteItem(item);
    }
}

}  // namespace

// The client document is part of the condition because DeleteItem does nothing without it, and an
// item whose frame could not be made would then stay behind.
bool CHtmlImportSiteProvider::CanMakeControlFrames() {
    const CFrameController* controller = model_.GetFrameController();
    return controller != nullptr && controller->GetFrameTable().GetClientDocument() != nullptr;
}

bool CHtmlImportSiteProvider::AddNamedPosition(std::u16string_view name, int32_t pos) {
    CTextPositionTable* positions = model_.GetPositionTable(1);
    // Success is 0 here, while the note and record calls below report it as 1.
    return positions != nullptr && positions->AddOrUpdateMarkByName(0, pos, name) == 0;
}

// A note has two halves: an entry in the note table, and a mark field in the body that carries the
// entry's id. The entry is made first because the mark needs the id. If the text cannot be set or
// the mark is not inserted whole, the entry is removed again, so no note stays without its mark.
bool CHtmlImportSiteProvider::AddNote(std::u16string_view text, int32_t pos) {
    CNoteTable* notes = model_.GetNoteTable(1);
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* body = nullptr;
    if (notes == nullptr || stores == nullptr || !stores->FindStore(0, body) || body == nullptr) return false;
    const int32_t id = notes->AddNote(u"");
    if (id < 0 || id > 0x7FFF) return false;
    if (notes->SetText(id, text) != 1) {
        static_cast<void>(notes->RemoveNote(id));
        return false;
    }
    // The id is the field's whole data, in a single 16-bit unit. The range test above keeps it
    // between 0 and 32767, so the cast loses nothing.
    const char16_t data[1] = {static_cast<char16_t>(id)};
    const CTextAttrRecord look = CNoteFieldHandler::MarkLook();
    CTextFieldAccess fields(body, nullptr);
    const char16_t mark = CNoteFieldHandler::kMark;
    const int32_t units = fields.InsertField(pos, CNoteFieldHandler::kFieldKind, CNoteFieldHandler::kFieldFlags, 0, data, 1, 0,
                                             CTextFieldAccess::kVisibleParam, 1, &mark, &look, nullptr);
    // Only the full number of mark units is a success. Units from a shorter insertion are deleted
    // from pos on before the entry goes, so the body keeps no piece of a mark for a removed note.
    if (units == CNoteFieldHandler::kMarkUnits) return true;
    if (units > 0) static_cast<void>(body->DeleteChars(pos, units));
    static_cast<void>(notes->RemoveNote(id));
    return false;
}

// Makes an item only to ask its extent and deletes it before returning; no frame is involved. An
// empty result means that no item could be made from the ProgID.
std::optional<plat::gfx::Size> CHtmlImportSiteProvider::ControlNaturalExtent(std::u16string_view progId) {
    CFrameController* controller = model_.GetFrameController();
    if (controller == nullptr) return std::nullopt;
    CVadFrameInfo* item = controller->CreateItemFromProgID(std::u16string(progId), false);
    if (item == nullptr) return std::nullopt;
    const plat::gfx::Size extent = item->GetNaturalExtent();
    DeleteItem(controller->GetFrameTable(), item);
    return extent;
}

// Returns the new frame's index, or -1. The request is also an output: a width or height of 0 or
// less is replaced by the item's natural one, each by itself. With a natural extent of 120 by 80,
// a request of 0 by 50 becomes 120 by 50, so proportions are not kept.
int32_t CHtmlImportSiteProvider::CreateControlFrame(HtmlControlFrameRequest& request) {
    CFrameController* controller = model_.GetFrameController();
    if (controller == nullptr) return -1;
    CVadFrameInfo* item = controller->CreateItemFromProgID(std::u16string(request.progId), false);
    if (item == nullptr) return -1;
    const plat::gfx::Size natural = item->GetNaturalExtent();
    if (request.size.width <= 0) request.size.width = natural.width;
    if (request.size.height <= 0) request.size.height = natural.height;
    CFrameDescriptor spec;
    spec.Kind = static_cast<int16_t>(CDocFrame::kEmbeddedObject);
    // Floating gives a paragraph anchor only outside tables; a floating control inside a table is
    // character-anchored like one that does not float.
    spec.Type = request.floating && !request.inTable ? kParagraphAnchor : kCharacterAnchor;
    // A negative alignment means none was asked for, and the descriptor keeps its initial value.
    if (request.hAlign >= 0) spec.HAlign = static_cast<int16_t>(request.hAlign);
    spec.SetSize(request.size.width, request.size.height);
    // 0 means no frame was made. The item then belongs to no frame and has to be deleted here.
    if (controller->CreateFrameObject(spec, item) == 0) {
        DeleteItem(controller->GetFrameTable(), item);
        return -1;
    }
    return spec.FrameIndex;
}

void CHtmlImportSiteProvider::DeleteControlFrame(int32_t frame) {
    CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr) return;
    // The item must be looked up before DeleteFrame, since it is found through the frame's index.
    // It is deleted last, once the frame is gone.
    CVadFrameInfo* item = ItemOf(model_, frame);
    static_cast<void>(frames->DeleteFrame(frame));
    DeleteItem(*frames, item);
}

void CHtmlImportSiteProvider::SetFrameOleState(int32_t frame, int32_t state) {
    CDocFrameTable* frames = model_.GetFrameTable();
    // The cast of a null frame gives null, so a missing frame and one of another class are both
    // passed over silently. The state is cut to 16 bits: 0x10001 would be set as 1.
    if (auto* embedded = frames != nullptr ? dynamic_cast<CEmbedDocFrame*>(frames->GetFrame(frame)) : nullptr) {
        embedded->SetPlacementValue(static_cast<uint16_t>(state));
    }
}

void CHtmlImportSiteProvider::SetFrameOption(int32_t frame, int32_t value) {
    if (CDocFrameTable* frames = model_.GetFrameTable()) frames->SetFrameOption(frame, static_cast<uint16_t>(value));
}

// True only when both texts were stored. The address is set first, so it may have changed even
// when the result is false. The export's ReadObjectFrame reads these two fields back as linkUrl
// and linkTarget.
bool CHtmlImportSiteProvider::SetFrameHyperlink(int32_t frame, std::u16string_view url, std::u16string_view target) {
    CDocFrameTable* frames = model_.GetFrameTable();
    CHyperlinkRecord* link = frames != nullptr ? frames->GetHyperlinkRecord(frame) : nullptr;
    return link != nullptr && link->Address.Set(url) == 1 && link->SubAddress.Set(target) == 1;
}

bool CHtmlImportSiteProvider::SetFrameSourceUrl(int32_t frame, std::u16string_view url) {
    CDocFrameTable* frames = model_.GetFrameTable();
    CSourceRecord* source = frames != nullptr ? frames->GetSourceRecord(frame) : nullptr;
    return source != nullptr && source->SourceUrl.Set(url) == 1;
}

bool CHtmlImportSiteProvider::SetFrameClickableMap(int32_t frame, std::span<const uint8_t> record) {
    CDocFrameTable* frames = model_.GetFrameTable();
    CClickableMapRecord* map = frames != nullptr ? frames->GetClickableMapRecord(frame) : nullptr;
    return map != nullptr && map->SetMap(record) == 1;
}

plat::ComPtr<plat::IDispatch> CHtmlImportSiteProvider::FrameControlDispatch(int32_t frame) {
    CVadFrameInfo* item = ItemOf(model_, frame);
    // Asks only for an object that is already there and never starts a load, unlike ObjectDispatch
    // on the export side.
    if (item == nullptr || !item->HasObject()) return {};
    return plat::QueryInterfaceOrNull<plat::IDispatch>(item->GetObject(), plat::IID_IDispatch);
}

plat::ComPtr<plat::IUnknown> CHtmlImportSiteProvider::FrameControlObject(int32_t frame) {
    CVadFrameInfo* item = ItemOf(model_, frame);
    if (item == nullptr || !item->HasObject()) return {};
    return plat::ComPtr<plat::IUnknown>(item->GetObject());
}

plat::gfx::Size CHtmlImportSiteProvider::FrameNaturalExtent(int32_t frame) {
    CVadFrameInfo* item = ItemOf(model_, frame);
    // Without an item the caller still gets a size, the default extent in both directions.
    if (item == nullptr) return {CVadFrameInfo::kDefaultNaturalExtent, CVadFrameInfo::kDefaultNaturalExtent};
    return item->GetNaturalExtent();
}

void CHtmlImportSiteProvider::UpdateFrameItem(int32_t frame) {
    if (CVadFrameInfo* item = ItemOf(model_, frame); item != nullptr && item->HasObject()) item->UpdateExtentsFromObject();
}

// A width or height under 1 changes nothing. Otherwise the frame and its item get the same size:
// first the frame in the table, then the item's extents with its stored offset kept, and last the
// item is recomposed to a rectangle of that size. A frame without an item is still resized.
void CHtmlImportSiteProvider::SizeControlFrame(int32_t frame, plat::gfx::Size size) {
    CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr || size.width < 1 || size.height < 1) return;
    frames->SetSize(frame, size.width, size.height);
    if (CVadFrameInfo* item = ItemOf(model_, frame)) {
        item->SetExtents(size, item->GetStoredOffset());
        static_cast<void>(item->RecomposeToFrame({0, 0, size.width, size.height}));
    }
}

void CHtmlImportSiteProvider::SetBackgroundImageFile(std::u16string_view file) {
    // Without a document part the file name is dropped.
    if (document_ != nullptr) document_->SetHtmlBackImageFileName(std::u16string(file));
}

int32_t CHtmlImportSiteProvider::FireInquireInstruction(uint32_t code, int32_t kind) {
    CVireonControl* control = model_.GetControl();
    return control != nullptr ? control->FireInquireInstruction(code, kind) : 0;
}

}  // namespace vlk
