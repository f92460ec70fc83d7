#pragma once
// The document control object. The engine objects keep a pointer to the control that owns
// their document and reach through it the document model, the undo journal and the
// document's modified state.
//
// The control holds the engine of one document: the undo journal (whose replays go
// through the site that the window code provides) and the document model with its tables,
// built once by CreateEngine, plus the ruled-line objects of the document when it has them.

#include <cstdint>
#include <memory>

namespace vlk {

class CDocumentModel;
class CKeisenCellContents;
class CKeisenGridModel;
class CUndoJournal;
class IUndoControlSite;

class CVireonControl {
public:
    // Bits that SetModified puts into the document state flags.
    static constexpr uint32_t kModifiedStateBits = 0xC8000000;

    CVireonControl();
    ~CVireonControl();
    CVireonControl(const CVireonControl&) = delete;
    CVireonControl& operator=(const CVireonControl&) = delete;

    // Builds the undo journal and the document model (with its text stores and the other
    // tables every document has) and lets the store table replay its journal codes. Returns
    // the model's open result; a memory shortage raises the class library's memory exception
    // and leaves nothing built.
    int32_t CreateEngine(IUndoControlSite& site);
    // Lets the document model and the undo journal go (the model first).
    void DestroyEngine();

    CUndoJournal* GetUndoJournal() const { return journal_.get(); }
    CDocumentModel* GetDocumentModel() const { return model_.get(); }

    // Marks the document modified: the document state flags take kModifiedStateBits and the
    // control's modified flag is set.
    void SetModified();
    bool IsModified() const { return modified_; }
    void ClearModified() { modified_ = false; }
    uint32_t GetDocumentStateFlags() const { return documentStateFlags_; }
    void SetDocumentStateFlags(uint32_t flags) { documentStateFlags_ = flags; }

    // The document's ruled-line table object and cell contents, when it has them (borrowed).
    CKeisenGridModel* GetKeisenGridModel() const { return keisenGrid_; }
    void SetKeisenGridModel(CKeisenGridModel* grid) { keisenGrid_ = grid; }
    CKeisenCellContents* GetKeisenCellContents() const { return keisenCells_; }
    void SetKeisenCellContents(CKeisenCellContents* cells) { keisenCells_ = cells; }

private:
    std::unique_ptr<CUndoJournal> journal_;
    std::unique_ptr<CDocumentModel> model_;
    uint32_t documentStateFlags_ = 0;
    bool modified_ = false;
    CKeisenGridModel* keisenGrid_ = nullptr;
    CKeisenCellContents* keisenCells_ = nullptr;
};

}  // namespace vlk
