#pragma once
// The document control object. The engine objects keep a pointer to the control that owns
// their document and reach through it the undo journal and the document's modified state.
//
// The control holds the engine of one document: the undo journal (whose replays go through
// the site that the window code provides) and the document model, built once by CreateEngine.
// It owns the model through IDocumentModel and knows nothing else of it; the document layer
// (control/shell/document/document_engine.h) gives the model's factory and hands the model
// out with its tables.

#include <cstdint>
#include <memory>

#include "control/shell/core/document_model_interface.h"
#include "control/shell/core/style_stream_state.h"

namespace plat {
class IStorage;
}

namespace vlk {

class CUndoJournal;
class IUndoControlSite;

class CVireonControl {
public:
    // Bits that SetModified puts into the document state flags.
    static constexpr uint32_t kModifiedStateBits = 0xC8000000;

    CVireonControl();
    virtual ~CVireonControl();
    CVireonControl(const CVireonControl&) = delete;
    CVireonControl& operator=(const CVireonControl&) = delete;

    // Makes a new, unopened document model; a memory shortage raises.
    using DocumentModelFactory = std::unique_ptr<IDocumentModel> (*)();

    // Builds the undo journal, then a model from `makeModel` (never null), which it holds and
    // opens on this control (the model's tables register their journal codes as they are made;
    // the document layer's CreateEngine(control, site) passes its own model). Returns the
    // model's open result; a memory shortage raises the class library's memory exception and
    // leaves nothing built.
    [[nodiscard]] int32_t CreateEngine(IUndoControlSite& site, DocumentModelFactory makeModel);
    // Lets the document model and the undo journal go (the model first; while it goes the
    // control holds none).
    void DestroyEngine();

    // Writes the document into a storage, or reads one from it, in a format code (3 and 4 the
    // record streams, 5 and 6 the named streams of the earlier and the current layout) with the
    // flags of the save or the load (mode in bits 0-3). The document model does the work; the
    // result is its engine code when rawResult is set, else the message code for the host (0 for
    // success). A save's -32 and -1 are reported as -3, a write failure. The storage is not
    // committed: the caller commits a save that succeeded. Without an engine: -32.
    [[nodiscard]] virtual int32_t SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult);
    [[nodiscard]] virtual int32_t LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult);

    CUndoJournal* GetUndoJournal() const { return journal_.get(); }
    IDocumentModel* GetDocumentModel() const { return model_.get(); }

    // Marks the document modified: the document state flags take kModifiedStateBits and the
    // control's modified flag is set.
    void SetModified();
    bool IsModified() const { return modified_; }
    void ClearModified() { modified_ = false; }
    uint32_t GetDocumentStateFlags() const { return documentStateFlags_; }
    void SetDocumentStateFlags(uint32_t flags) { documentStateFlags_ = flags; }

    // The owners and the kept records of the document's view and edit style streams.
    CStyleStreamState& StyleStreams() { return styleStreams_; }
    const CStyleStreamState& StyleStreams() const { return styleStreams_; }

private:
    std::unique_ptr<CUndoJournal> journal_;
    std::unique_ptr<IDocumentModel> model_;
    uint32_t documentStateFlags_ = 0;
    bool modified_ = false;
    CStyleStreamState styleStreams_;
};

}  // namespace vlk
