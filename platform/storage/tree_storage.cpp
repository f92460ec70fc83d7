/*
 * Implements storage objects over a tree of element nodes held in memory. A plain child storage
 * shares its node with the parent's tree, so its changes show there at once, while a transacted
 * one edits a private copy that Commit hands one level up, to the parent's tree or to a root's
 * sink. Opening and creating run through PrepareChild. Children enter themselves in the parent's
 * open_ when constructed and leave it when destroyed; that table locks names and lets Revert,
 * DestroyElement and MarkReverted cut off the objects still open. Each child keeps its parent
 * alive through parent_.
 */
#include "platform/storage/tree_storage.h"

#include <algorithm>
#include <new>
#include <set>

#include "platform/storage/element_name.h"
#include "platform/storage/tree_stream.h"

namespace plat {

namespace {

// Writes one element of a snapshot into dest, merging into a storage that dest already has.
[[nodiscard]] HRESULT CopyElementInto(const ElementNode& element, IStorage* dest) {
    // Streams are replaced, not merged: STGM_CREATE drops a dest element of the same name, and the
    // new stream receives the whole content in one write.
    if (!element.IsStorage()) {
        ComPtr<IStream> stream;
        HRESULT hr = dest->CreateStream(element.name.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
                                        stream.Out());
        if (Failed(hr)) return hr;
        const uint32_t size = static_cast<uint32_t>(element.StreamSize());
        if (size == 0) return S_OK;
        uint32_t written = 0;
        hr = stream->Write(element.bytes->data(), size, &written);
        if (Failed(hr)) return hr;
        return written == size ? S_OK : STG_E_MEDIUMFULL;
    }
    ComPtr<IStorage> storage;
    HRESULT hr = dest->OpenStorage(element.name.c_str(), STGM_WRITE | STGM_SHARE_EXCLUSIVE, storage.Out());
    // A TreeStorage also answers this when the name belongs to a stream; STGM_CREATE below then
    // replaces that stream with a storage.
    if (hr == STG_E_FILENOTFOUND) {
        hr = dest->CreateStorage(element.name.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
                                 storage.Out());
    }
    if (Failed(hr)) return hr;
    for (const auto& [key, child] : element.children) {
        if (hr = CopyElementInto(*child, storage.Get()); Failed(hr)) return hr;
    }
    if (hr = storage->SetClass(element.clsid); Failed(hr)) return hr;
    // For a dest that is a TreeStorage this does nothing, since the child was opened without
    // STGM_TRANSACTED. The caller still has to commit a transacted dest.
    return storage->Commit(0);
}

}  // namespace

// A root is transacted whatever mode says, so its changes reach the sink only through Commit. The
// constructor takes snapshots, which leaves the tree passed in untouched by later edits.
TreeStorage* TreeStorage::NewRoot(ElementNodePtr tree, uint32_t mode, CommitSink sink, std::u16string statName) {
    auto* root = new TreeStorage(nullptr, std::u16string(), std::move(tree), mode, true, 0);
    root->sink_ = std::move(sink);
    root->statName_ = std::move(statName);
    return root;
}

// A null storage gives null too. No reference is added, so the result is good only as long as the
// caller's own reference.
TreeStorage* TreeStorage::From(IStorage* storage) { return dynamic_cast<TreeStorage*>(storage); }

TreeStorage::TreeStorage(TreeStorage* parent, std::u16string key, ElementNodePtr node, uint32_t mode,
                         bool transacted, int depth)
    : parent_(parent), key_(std::move(key)), mode_(mode), transacted_(transacted), depth_(depth) {
    // Two separate copies are needed: edits go to node_, while committed_ stays as it was for
    // Revert and HasUncommittedChanges.
    if (transacted_) {
        node_ = SnapshotTree(*node);
        committed_ = SnapshotTree(*node);
    } else {
        node_ = std::move(node);
    }
    // Registering comes last, so that a snapshot that throws leaves no pointer to an unfinished
    // object in the parent.
    if (parent_) parent_->RegisterOpen(key_, this);
}

// Nothing is committed here: what a transacted storage has not committed is lost with node_.
TreeStorage::~TreeStorage() {
    if (parent_) parent_->UnregisterOpen(key_, this);
}

HRESULT TreeStorage::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStorage) {
        AddRef();
        *out = static_cast<IStorage*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t TreeStorage::AddRef() { return refs_.Add(); }

// The destructor is private, so an object can end only through this lambda and not by a caller's
// delete.
uint32_t TreeStorage::Release() { return refs_.Release([this] { delete this; }); }

// Each key has a list because the clones of a stream register under the same name.
void TreeStorage::RegisterOpen(const std::u16string& key, OpenElement* element) {
    // An empty list left behind by a failed push_back would keep the name locked.
    const auto [it, added] = open_.try_emplace(key);
    try {
        it->second.push_back(element);
    } catch (const std::bad_alloc&) {
        if (it->second.empty()) open_.erase(it);
        // Passed on so that the constructor fails and GuardStorageCall in the open call turns it
        // into a result code.
        throw;
    }
}

void TreeStorage::UnregisterOpen(const std::u16string& key, OpenElement* element) {
    const auto it = open_.find(key);
    // Normal for an element that was turned reverted: RevertOpenChildren has already dropped its
    // entry. If the name has been opened again since, only the pointer of the leaving object is
    // removed.
    if (it == open_.end()) return;
    std::erase(it->second, element);
    if (it->second.empty()) open_.erase(it);
}

// A null onlyKey means all open children. Child storages pass the mark on to their own children,
// so the whole open subtree is cut off; the objects themselves live until their holders release
// them.
void TreeStorage::RevertOpenChildren(const std::u16string* onlyKey) {
    for (auto it = open_.begin(); it != open_.end();) {
        if (onlyKey && it->first != *onlyKey) {
            ++it;
            continue;
        }
        for (OpenElement* element : it->second) element->MarkReverted();
        it = open_.erase(it);
    }
}

void TreeStorage::MarkReverted() {
    // Nothing sets this back.
    reverted_ = true;
    RevertOpenChildren(nullptr);
}

// Creating changes node_ right here, before the child object exists. The key handed back is the
// one under which the child must register and, if transacted, commit.
HRESULT TreeStorage::PrepareChild(const char16_t* name, uint32_t mode, bool creating, ElementNode::Kind kind,
                                  ElementNodePtr* node, std::u16string* key) {
    if (reverted_) return STG_E_REVERTED;
    if (!name) return STG_E_INVALIDPOINTER;
    const std::u16string_view view(name);
    if (!IsValidElementName(view)) return STG_E_INVALIDNAME;
    const bool isStorage = kind == ElementNode::Kind::Storage;
    if (const HRESULT hr = CheckElementMode(mode, isStorage, creating); Failed(hr)) return hr;
    // A child may not do more than its parent: read-write below a write-only storage fails because
    // the parent cannot read.
    if ((ModeReads(mode) && !ModeReads(mode_)) || (ModeWrites(mode) && !ModeWrites(mode_))) {
        return STG_E_ACCESSDENIED;
    }
    // The root has depth 0 and a child depth_ + 1, so the deepest storage sits at
    // kMaxStorageDepth; it can still hold streams.
    if (isStorage && depth_ >= kMaxStorageDepth) return STG_E_INVALIDFUNCTION;
    *key = ElementNameKey(view);
    // One open at a time for each name. An open grandchild keeps its own storage object alive and
    // registered, so a name that is free here has no usable object open below it either. This is
    // what makes replacing the element further down possible.
    if (open_.contains(*key)) return STG_E_ACCESSDENIED;
    const auto existing = node_->children.find(*key);
    if (!creating) {
        // An element of the other kind counts as missing, not as a mismatch.
        if (existing == node_->children.end() || existing->second->kind != kind) return STG_E_FILENOTFOUND;
        *node = existing->second;
        return S_OK;
    }
    // STGM_CREATE replaces an element of either kind, with all it contains, by an empty one;
    // without the flag an existing name is an error.
    if (existing != node_->children.end()) {
        if ((mode & STGM_CREATE) == 0) return STG_E_FILEALREADYEXISTS;
        node_->children.erase(existing);
    }
    *node = isStorage ? ElementNode::NewStorage(std::u16string(view)) : ElementNode::NewStream(std::u16string(view));
    node_->children.emplace(*key, *node);
    return S_OK;
}

HRESULT TreeStorage::OpenChildStorage(const char16_t* name, uint32_t mode, bool creating, IStorage** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    return GuardStorageCall([&] {
        ElementNodePtr node;
        std::u16string key;
        const HRESULT hr = PrepareChild(name, mode, creating, ElementNode::Kind::Storage, &node, &key);
        if (Failed(hr)) return hr;
        *out = new TreeStorage(this, std::move(key), std::move(node), mode, (mode & STGM_TRANSACTED) != 0,
                               depth_ + 1);
        return S_OK;
    });
}

// Streams have no transacted form: the object writes straight into the node of this storage's
// tree.
HRESULT TreeStorage::OpenChildStream(const char16_t* name, uint32_t mode, bool creating, IStream** out) {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    return GuardStorageCall([&] {
        ElementNodePtr node;
        std::u16string key;
        const HRESULT hr = PrepareChild(name, mode, creating, ElementNode::Kind::Stream, &node, &key);
        if (Failed(hr)) return hr;
        *out = new TreeStream(this, std::move(key), std::move(node), mode, 0);
        return S_OK;
    });
}

HRESULT TreeStorage::CreateStream(const char16_t* name, uint32_t mode, IStream** out) {
    return OpenChildStream(name, mode, true, out);
}

HRESULT TreeStorage::OpenStream(const char16_t* name, uint32_t mode, IStream** out) {
    return OpenChildStream(name, mode, false, out);
}

HRESULT TreeStorage::CreateStorage(const char16_t* name, uint32_t mode, IStorage** out) {
    return OpenChildStorage(name, mode, true, out);
}

HRESULT TreeStorage::OpenStorage(const char16_t* name, uint32_t mode, IStorage** out) {
    return OpenChildStorage(name, mode, false, out);
}

// Copies this storage's current view, uncommitted changes included; what an open transacted child
// has not committed is not in it. On a failure the elements copied so far stay in dest.
HRESULT TreeStorage::CopyTo(std::span<const std::u16string> exclude, IStorage* dest) {
    if (reverted_) return STG_E_REVERTED;
    if (!dest) return STG_E_INVALIDPOINTER;
    if (!ModeReads(mode_)) return STG_E_ACCESSDENIED;
    return GuardStorageCall([&] {
        // Copying from a snapshot keeps the copy finite even when dest lies inside this storage.
        const ElementNodePtr source = SnapshotTree(*node_);
        std::set<std::u16string> excluded;
        for (const std::u16string& name : exclude) excluded.insert(ElementNameKey(name));
        for (const auto& [key, child] : source->children) {
            // Only direct children can be excluded: CopyElementInto gets no list, so an equal name
            // deeper down is copied.
            if (excluded.contains(key)) continue;
            if (const HRESULT hr = CopyElementInto(*child, dest); Failed(hr)) return hr;
        }
        return dest->SetClass(source->clsid);
    });
}

HRESULT TreeStorage::Commit(uint32_t) {
    if (reverted_) return STG_E_REVERTED;
    // A plain storage has nothing to hand up, as its node already belongs to the parent's tree.
    if (!transacted_ || !ModeWrites(mode_)) return S_OK;
    return GuardStorageCall([&] {
        if (parent_) {
            // The parent gets a copy, so later edits here stay private until the next Commit. key_
            // still names this element, because an open one cannot be renamed and destroying it
            // sets reverted_. If an ancestor is transacted, it must commit as well before the
            // change goes further.
            parent_->node_->children.insert_or_assign(key_, SnapshotTree(*node_));
        } else if (sink_) {
            // On failure committed_ keeps the old state, so the changes still count as uncommitted
            // and Commit can be called again.
            if (const HRESULT hr = sink_(*node_); Failed(hr)) return hr;
        }
        committed_ = SnapshotTree(*node_);
        return S_OK;
    });
}

HRESULT TreeStorage::Revert() {
    if (reverted_) return STG_E_REVERTED;
    if (!transacted_) return S_OK;
    return GuardStorageCall([&] {
        // Copied before anything is touched, so running out of memory leaves the storage and its
        // children as they were; committed_ itself remains for the next Revert.
        ElementNodePtr restored = SnapshotTree(*committed_);
        // Open children point to nodes of the tree being given up, and their writes would no
        // longer reach this storage.
        RevertOpenChildren(nullptr);
        node_ = std::move(restored);
        return S_OK;
    });
}

HRESULT TreeStorage::EnumElements(std::vector<StatStg>* out) {
    if (reverted_) return STG_E_REVERTED;
    if (!out) return STG_E_INVALIDPOINTER;
    return GuardStorageCall([&] {
        out->clear();
        out->reserve(node_->children.size());
        for (const auto& [key, child] : node_->children) {
            StatStg stat;
            stat.name = child->name;
            stat.type = child->IsStorage() ? STGTY_STORAGE : STGTY_STREAM;
            stat.size = child->StreamSize();
            stat.clsid = child->clsid;
            out->push_back(std::move(stat));
        }
        return S_OK;
    });
}

HRESULT TreeStorage::DestroyElement(const char16_t* name) {
    if (reverted_) return STG_E_REVERTED;
    if (!name) return STG_E_INVALIDPOINTER;
    if (!IsValidElementName(name)) return STG_E_INVALIDNAME;
    if (!ModeWrites(mode_)) return STG_E_ACCESSDENIED;
    return GuardStorageCall([&] {
        const std::u16string key = ElementNameKey(name);
        const auto it = node_->children.find(key);
        if (it == node_->children.end()) return STG_E_FILENOTFOUND;
        // Unlike renaming, destroying works on an open element: its objects are cut off first,
        // since they would otherwise go on using a node outside the tree.
        RevertOpenChildren(&key);
        node_->children.erase(it);
        return S_OK;
    });
}

HRESULT TreeStorage::RenameElement(const char16_t* oldName, const char16_t* newName) {
    if (reverted_) return STG_E_REVERTED;
    if (!oldName || !newName) return STG_E_INVALIDPOINTER;
    if (!IsValidElementName(oldName) || !IsValidElementName(newName)) return STG_E_INVALIDNAME;
    if (!ModeWrites(mode_)) return STG_E_ACCESSDENIED;
    return GuardStorageCall([&] {
        const std::u16string oldKey = ElementNameKey(oldName);
        const std::u16string newKey = ElementNameKey(newName);
        const auto it = node_->children.find(oldKey);
        if (it == node_->children.end()) return STG_E_FILENOTFOUND;
        // Open objects remember the old key and use it to unregister and to commit, so the name
        // must not change under them.
        if (open_.contains(oldKey)) return STG_E_ACCESSDENIED;
        // Two names with the same key are allowed, which changes just the spelling of the
        // element's name.
        if (newKey != oldKey && node_->children.contains(newKey)) return STG_E_FILEALREADYEXISTS;
        // This reference keeps the node alive across the erase.
        ElementNodePtr element = it->second;
        node_->children.erase(it);
        element->name = newName;
        node_->children.emplace(newKey, std::move(element));
        return S_OK;
    });
}

HRESULT TreeStorage::SetClass(const CLSID& clsid) {
    if (reverted_) return STG_E_REVERTED;
    if (!ModeWrites(mode_)) return STG_E_ACCESSDENIED;
    // In a transacted storage this is an edit like any other: Commit hands it up and Revert undoes
    // it.
    node_->clsid = clsid;
    return S_OK;
}

HRESULT TreeStorage::Stat(StatStg* out, uint32_t statFlags) {
    if (reverted_) return STG_E_REVERTED;
    if (!out) return STG_E_INVALIDPOINTER;
    return GuardStorageCall([&] {
        *out = StatStg{};
        // A root has no name in a parent, so it reports the one given to NewRoot.
        if ((statFlags & STATFLAG_NONAME) == 0) out->name = parent_ ? node_->name : statName_;
        out->type = STGTY_STORAGE;
        out->mode = mode_;
        out->clsid = node_->clsid;
        return S_OK;
    });
}

HRESULT TreeStorage::HasUncommittedChanges(bool* changed) const {
    if (reverted_) return STG_E_REVERTED;
    if (!transacted_) return STG_E_INVALIDFUNCTION;
    *changed = !SameTree(*node_, *committed_);
    return S_OK;
}

// The caller gets a separate copy, which later edits of this storage do not alter.
HRESULT TreeStorage::SnapshotView(ElementNodePtr* out) const {
    if (reverted_) return STG_E_REVERTED;
    return GuardStorageCall([&] {
        *out = SnapshotTree(*node_);
        return S_OK;
    });
}

}  // namespace plat
