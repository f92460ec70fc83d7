#pragma once
// The document model as its control holds it. The control owns one model and knows only this
// of it: the model itself (control/document/document_model.h) makes and owns the tables
// of every subsystem, all of which lie above the control's core, and the document layer hands
// the control the factory that makes it (CVireonControl::CreateEngine).

#include <cstdint>

#include "control/core/shell/engine_result_codes.h"
#include "platform/com/ole_interfaces.h"

namespace plat {
class IStorage;
}

namespace vlk {

class CAbstractRangeTable;
class CSmIFace;
class CAlAreas;
class CVlClientDoc;
class CFrameController;
class CTextStore;
class CVireonControl;
class IEditRootLink;
class IFormatTransfer;
class IFieldDisplayTexts;
class ITextDocument;

class IDocumentModel {
public:
    virtual ~IDocumentModel() = default;

    // Creates and initialises the tables that every document has, bound to `control` (null
    // for a model without a control); returns the result of the last initialisation. A memory
    // shortage raises the class library's memory exception and leaves the part already built
    // to the destructor.
    [[nodiscard]] virtual int32_t Open(CVireonControl* control) = 0;

    // The model as the text store's area objects read it; null for a model without texts.
    virtual ITextDocument* GetTextDocument() { return nullptr; }
    // The abstract-range table, made first when the low 16 bits of `create` are exactly 1;
    // null when none is held (or cannot be made). Delete drops the held table.
    virtual CAbstractRangeTable* GetAbstractRangeTable(int32_t create) { return nullptr; }
    virtual void DeleteAbstractRangeTable() {}
    // The document's summary interface, made first (bound to the control) when `create` is 1;
    // null when none is held or it cannot be made. Release forgets the held one (a host that
    // still holds it keeps it); the next request makes a new one.
    virtual CSmIFace* GetSmIFace(int32_t /*create*/) { return nullptr; }
    virtual void ReleaseSmIFace() {}
    // The document's postcard auto-layout areas, made on the first request with create 1 and
    // kept for the model's life; null when none is held (or it cannot be made).
    virtual CAlAreas* GetAlAreas(int32_t /*create*/) { return nullptr; }
    // The document's macro engine goes (the engine holds the document object as its parent: it
    // lets go of it here, before the control releases that object).
    virtual void ReleaseMacroSite() {}

    // The container document of the document's embedded objects, whose owner is the control
    // that holds the model: its items activate in place in that control's window. Null for a
    // model without one.
    virtual CVlClientDoc* GetClientDoc() { return nullptr; }
    // The document's frame controller, which places frames that a paste brought in; null for a
    // model without frames.
    virtual CFrameController* GetFrameController() const { return nullptr; }
    // A key message for the figure mode's drawing control: true when the control's in-place
    // active object translated it (the frame controller's TranslateDrawingKey).
    virtual bool TranslateDrawingKey(const plat::OleMessage& /*message*/) { return false; }

    // The texts that fields of the store show in place of their results; null when none do.
    virtual const IFieldDisplayTexts* GetFieldDisplayTexts(const CTextStore* /*store*/) const { return nullptr; }

    // The services that the file layer's handlers of text, HTML and RTF files use
    // (control/fileio/format_transfer.h); null for a model without them.
    virtual IFormatTransfer* GetFormatTransfer() { return nullptr; }

    // The document moved to and from one storage (CVireonControl::SaveToStorage and
    // LoadFromStorage give their format code and flags): 1 or an engine code. A model that holds
    // no document answers the general failure.
    [[nodiscard]] virtual int32_t SaveToStorage(plat::IStorage* /*storage*/, int32_t /*formatCode*/, uint32_t /*flags*/) {
        return engine_result::kOtherFailure;
    }
    [[nodiscard]] virtual int32_t LoadFromStorage(plat::IStorage* /*storage*/, int32_t /*formatCode*/, uint32_t /*flags*/) {
        return engine_result::kOtherFailure;
    }

    // ---- Making the document empty (CVireonControl::ClearDocument and ResetDocument) ----
    // Every table back to a new document's; nothing of the document before is kept (its side
    // notes, toolbox, merge-data name, HTML settings and foreign elements go too). A memory
    // shortage raises the class library's memory exception.
    virtual void Clear() {}
    // Clears the pagination and lays out the first paper again.
    virtual void RestartPagination() {}
    // Binds the control's edit root object, released before Clear (IEditRootLink::ReleaseDocument),
    // to the new document's page layout and text stores. false when the model has none or the
    // object cannot be bound.
    [[nodiscard]] virtual bool RebindEditRoot(IEditRootLink& /*root*/) { return false; }
    // The document's size in units: what its body text holds.
    virtual int64_t DocumentSize() const { return 0; }
};

}  // namespace vlk
