/*
 * Builds element nodes and copies and compares whole trees of them. A snapshot gets nodes and
 * child maps of its own but points at the same stream bytes, so taking one costs no copying of
 * contents. That sharing holds only while writers go through MutableBytes, which detaches the node
 * from the shared vector first.
 */
#include "platform/storage/element_tree.h"

namespace plat {

ElementNodePtr ElementNode::NewStorage(std::u16string name) {
    auto node = std::make_shared<ElementNode>();
    node->kind = Kind::Storage;
    node->name = std::move(name);
    return node;
}

ElementNodePtr ElementNode::NewStream(std::u16string name, StreamBytes content) {
    auto node = std::make_shared<ElementNode>();
    node->kind = Kind::Stream;
    node->name = std::move(name);
    node->bytes = std::make_shared<StreamBytes>(std::move(content));
    return node;
}

StreamBytes& ElementNode::MutableBytes() {
    if (!bytes) {
        bytes = std::make_shared<StreamBytes>();
    } else if (bytes.use_count() > 1) {
        // After a snapshot the count is 2, so the first writer gets a private copy; the other side
        // then holds the old vector alone.
        bytes = std::make_shared<StreamBytes>(*bytes);
    }
    return *bytes;
}

ElementNodePtr SnapshotTree(const ElementNode& node) {
    auto copy = std::make_shared<ElementNode>();
    copy->kind = node.kind;
    copy->name = node.name;
    copy->clsid = node.clsid;
    copy->bytes = node.bytes;
    for (const auto& [key, child] : node.children) copy->children.emplace(key, SnapshotTree(*child));
    return copy;
}

bool SameTree(const ElementNode& a, const ElementNode& b) {
    if (a.kind != b.kind || a.name != b.name || a.clsid != b.clsid) return false;
    if (!a.IsStorage()) {
        if (a.bytes == b.bytes) return true;
        if (a.StreamSize() != b.StreamSize()) return false;
        // A null pointer and an empty vector both have size 0 and compare equal, without
        // dereferencing either.
        return a.StreamSize() == 0 || *a.bytes == *b.bytes;
    }
    if (a.children.size() != b.children.size()) return false;
    for (auto left = a.children.begin(), right = b.children.begin(); left != a.children.end(); ++left, ++right) {
        if (left->first != right->first || !SameTree(*left->second, *right->second)) return false;
    }
    return true;
}

}  // namespace plat
