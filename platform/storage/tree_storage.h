#pragma once
// The storage object over an element tree (the semantics are in storage.h).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ref_count.h"
#include "platform/storage/element_tree.h"
#include "platform/storage/storage.h"
#include "platform/storage/tree_element.h"

namespace plat {

class TreeStorage final : public IStorage, public OpenElement {
public:
    // Persists a root's tree at Commit; none for a root that lives in memory only.
    using CommitSink = std::function<HRESULT(const ElementNode& tree)>;

    // A root over tree with one reference; statName is the name that Stat reports.
    static TreeStorage* NewRoot(ElementNodePtr tree, uint32_t mode, CommitSink sink, std::u16string statName);
    // The tree object behind storage, or null when storage is not one of ours.
    static TreeStorage* From(IStorage* storage);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    [[nodiscard]] HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** out) override;
    [[nodiscard]] HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** out) override;
    [[nodiscard]] HRESULT CreateStorage(const char16_t* name, uint32_t mode, IStorage** out) override;
    [[nodiscard]] HRESULT OpenStorage(const char16_t* name, uint32_t mode, IStorage** out) override;
    [[nodiscard]] HRESULT CopyTo(std::span<const std::u16string> exclude, IStorage* dest) override;
    [[nodiscard]] HRESULT Commit(uint32_t flags) override;
    [[nodiscard]] HRESULT Revert() override;
    [[nodiscard]] HRESULT EnumElements(std::vector<StatStg>* out) override;
    [[nodiscard]] HRESULT DestroyElement(const char16_t* name) override;
    [[nodiscard]] HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) override;
    [[nodiscard]] HRESULT SetClass(const CLSID& clsid) override;
    [[nodiscard]] HRESULT Stat(StatStg* out, uint32_t statFlags) override;

    void MarkReverted() override;

    // The tree as this storage sees it now; S_OK, or STG_E_REVERTED.
    [[nodiscard]] HRESULT SnapshotView(ElementNodePtr* out) const;
    // Whether the tree differs from the state that Revert returns to: STG_E_INVALIDFUNCTION for
    // a storage that is not transacted, STG_E_REVERTED.
    [[nodiscard]] HRESULT HasUncommittedChanges(bool* changed) const;

    // Bookkeeping of open children (streams and storages opened from this one).
    void RegisterOpen(const std::u16string& key, OpenElement* element);
    void UnregisterOpen(const std::u16string& key, OpenElement* element);

private:
    TreeStorage(TreeStorage* parent, std::u16string key, ElementNodePtr node, uint32_t mode, bool transacted,
                int depth);
    ~TreeStorage();

    // Checks shared by the four open and create calls; on success node is the element to open.
    [[nodiscard]] HRESULT PrepareChild(const char16_t* name, uint32_t mode, bool creating, ElementNode::Kind kind,
                         ElementNodePtr* node, std::u16string* key);
    [[nodiscard]] HRESULT OpenChildStorage(const char16_t* name, uint32_t mode, bool creating, IStorage** out);
    [[nodiscard]] HRESULT OpenChildStream(const char16_t* name, uint32_t mode, bool creating, IStream** out);
    void RevertOpenChildren(const std::u16string* onlyKey);

    CRefCount refs_;
    ComPtr<TreeStorage> parent_;
    std::u16string key_;  // name key in the parent
    ElementNodePtr node_;
    ElementNodePtr committed_;  // transacted storages: the state that Revert returns to
    uint32_t mode_;
    bool transacted_;
    bool reverted_ = false;
    int depth_;
    CommitSink sink_;
    std::u16string statName_;
    std::map<std::u16string, std::vector<OpenElement*>> open_;
};

}  // namespace plat
