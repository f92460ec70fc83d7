#pragma once
// The text store table of one document: maps store identifiers to the document's text stores
// and owns them. Identifier 0 is the body, 1 the footnote text (reserved from the start and
// made on first request); the other texts take the smallest free identifiers. Temporary
// stores carry bit 15 and are kept in a map of their own, keyed without that bit.
//
// The creation and removal of document stores are journaled (codes 18 and 17), and the table
// replays those codes and hands the text changes (codes 19-23) to their stores. Operations
// report failure by their result and leave both maps unchanged.
//
// The table of the document model (the model sets itself as the table's text document) hears
// from its stores when they go, and passes their change notices on to its dependents, in the
// order of TextStoreDependent (text_store_observer.h).

#include <array>
#include <cstdint>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/id_map.h"
#include "control/textstore/text_store.h"
#include "control/textstore/text_store_observer.h"

namespace vlk {

class ITextDocument;
class ITextObjectBlocks;

class CDocTextStores final : public IUndoReplayHandler {
public:
    static constexpr uint16_t kBodyStoreId = 0;
    static constexpr uint16_t kFootnoteStoreId = 1;
    static constexpr uint16_t kNoStoreId = 0xFFFF;
    static constexpr uint16_t kTempStoreBit = 0x8000;
    static constexpr int32_t kTempStoreKind = 7;

    // Journal codes that the table writes; it replays these and, through their stores, the
    // text changes up to kLastReplayedCode.
    static constexpr uint32_t kCodeStoreRemoved = undo_code::kTextStoreRemoved;
    static constexpr uint32_t kCodeStoreCreated = undo_code::kTextStoreCreated;
    static constexpr uint32_t kLastReplayedCode = CTextStore::kCodeRecordsOverwritten;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kTextStores, kCodeStoreRemoved, kLastReplayedCode));

    // Field item that opens the footnote text, with its parameter.
    static constexpr uint16_t kFootnoteFieldKind = 15;
    static constexpr uint32_t kFootnoteFieldFlags = 0x300D87;

    // Registers for the store codes with the document's undo journal, when there is one.
    explicit CDocTextStores(CVireonControl* document);
    ~CDocTextStores();
    CDocTextStores(const CDocTextStores&) = delete;
    CDocTextStores& operator=(const CDocTextStores&) = delete;

    CVireonControl* GetDocument() const { return document_; }

    // The document model that holds this table, set by the model while it does (null
    // otherwise).
    void SetTextDocument(ITextDocument* owner) { owner_ = owner; }
    ITextDocument* GetTextDocument() const { return owner_; }
    // This is the table of a document model with a control: its stores report their removal
    // and their changes to it.
    bool IsDocumentTable() const { return document_ != nullptr && owner_ != nullptr; }

    // The dependent in a slot (null clears the slot); the table does not own it.
    void SetDependent(TextStoreDependent slot, ITextStoreObserver* observer) {
        dependents_[static_cast<size_t>(slot)] = observer;
    }
    ITextStoreObserver* GetDependent(TextStoreDependent slot) const { return dependents_[static_cast<size_t>(slot)]; }
    // The keeper of the object blocks in the texts' position segments (null: none are written
    // and a block met on reading ends the segment); the table does not own it.
    void SetObjectBlocks(ITextObjectBlocks* blocks) { objectBlocks_ = blocks; }
    ITextObjectBlocks* GetObjectBlocks() const { return objectBlocks_; }
    // Calls `tell` with each dependent present, in slot order.
    template <class TellFn>
    void TellDependents(TellFn tell) const {
        for (ITextStoreObserver* dependent : dependents_) {
            if (dependent != nullptr) tell(*dependent);
        }
    }

    // Makes the body store and reserves the footnote identifier; raises the class library's
    // memory exception when that fails.
    void CreateBodyStore();
    // Kind 7 makes a plain temporary store; every other kind a document store under the
    // smallest free identifier (journaled). False when no identifier is free or memory runs
    // out.
    [[nodiscard]] bool CreateStore(int32_t kind, uint16_t& id, CTextStore*& store);
    // Only kind 7: a temporary piece-table store.
    [[nodiscard]] bool CreateTempStore(int32_t kind, uint16_t& id, CTextStore*& store);
    // Finds a store (bit 15 selects the temporary stores); the footnote text is made when it
    // is asked for the first time.
    bool GetStore(uint16_t id, CTextStore*& store);
    // The same without making the footnote text.
    [[nodiscard]] bool FindStore(uint16_t id, CTextStore*& store) const;
    // Destroys a store; false for 0, 0xFFFF and identifiers not present.
    [[nodiscard]] bool DeleteStore(uint16_t id);
    [[nodiscard]] bool AppendStoreById(uint16_t targetId, uint16_t sourceId);
    // A document-bound empty store under a given identifier; false when one is present.
    [[nodiscard]] bool RecreateStore(uint16_t id, CTextStore*& store);

    // Replays one journal record of the stores (codes 17-23).
    [[nodiscard]] bool ReplayStoreChange(CUndoJournal& journal, uint32_t code);
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override { return ReplayStoreChange(journal, code); }

    // Walks every store: the document stores in identifier order (skipping a reserved
    // footnote entry), then the temporary stores.
    struct Iterator {
        int32_t phase = 1;  // 1 in the document stores, 2 in the temporary stores
        uint32_t index = 0;
    };
    CTextStore* FirstStore(Iterator& iterator) const;
    CTextStore* NextStore(Iterator& iterator) const;

    // For a new document: every store but the body is destroyed without journal or
    // notification, the body is cleared, and identifier 1 is reserved again. False when there
    // was no body or an entry cannot be made.
    [[nodiscard]] bool ResetStores();
    // Destroys every store (detached from the document first) and empties both maps.
    void DeleteAllStores();

    // Called by a store's destructor while it still has its document: a temporary store
    // leaves its map at once; a document store's removal is journaled (its text first), then
    // its entry is cleared (identifiers 0 and 1 keep theirs).
    void StoreDestroyed(CTextStore& store);

private:
    static constexpr uint32_t kMaxDocumentStores = 0x8000;
    static constexpr uint32_t kMaxTempStores = 0x7FFF;

    CIdMap<CTextStore>& MapOf(uint16_t id) { return (id & kTempStoreBit) ? tempStores_ : stores_; }
    static uint16_t KeyOf(uint16_t id) { return static_cast<uint16_t>(id & ~kTempStoreBit); }
    [[nodiscard]] bool MakeTempStore(bool pieceTable, uint16_t& id, CTextStore*& store);
    // Makes the footnote text and enters it under identifier 1.
    [[nodiscard]] bool MakeFootnoteStore(CTextStore*& store);
    void JournalStoreCode(uint32_t code, uint16_t id);
    // Destroys an entered store; its removal is journaled when the store has its document.
    void DestroyStore(CTextStore* store);
    // Clears the entry of a store that is going (identifiers 0 and 1 keep a null entry).
    void ForgetEntry(uint16_t id);
    // Destroys a store without any callback into the table.
    static void DestroyDetached(CTextStore* store);
    CUndoJournal* Journal() const;

    CVireonControl* document_;
    ITextDocument* owner_ = nullptr;
    std::array<ITextStoreObserver*, kTextStoreDependentCount> dependents_{};
    ITextObjectBlocks* objectBlocks_ = nullptr;
    CIdMap<CTextStore> stores_;
    CIdMap<CTextStore> tempStores_;  // keyed by the identifier without bit 15
};

}  // namespace vlk
