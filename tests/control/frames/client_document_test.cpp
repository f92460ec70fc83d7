/*
 * Checks how a client document creates, lists, activates and closes its frame items. CreateItem
 * needs an owner control; it takes over an item waiting in the frame item source, or makes a new
 * CVadFrameInfo when none waits. Items stay in the order they were added, and closing the document
 * detaches them.
 */
#include "control/frames/client_document.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlk {
namespace {

class NoWindowOwner final : public IClientDocOwner {
public:
    ItemClipboardFormats GetItemClipboardFormats() const override { return {}; }
    plat::win::WindowHandle GetOwnerWindow() const override { return 0; }
    void SetOwnerModified() override {}
};

// TakeItemBeingCreated moves the item out and so leaves pending null; the next call finds nothing
// waiting.
class PendingItemSource final : public IFrameItemSource {
public:
    std::unique_ptr<CVireClientItem> pending;
    std::unique_ptr<CVireClientItem> TakeItemBeingCreated() override { return std::move(pending); }
};

TEST(ClientDocument, CreateItemNeedsAControlAndPrefersTheItemBeingCreated) {
    CVireClientDoc orphan;
    EXPECT_EQ(orphan.CreateItem(), nullptr);
    EXPECT_EQ(orphan.GetItemCount(), 0);

    // Owner and source are declared before the document, which is given their addresses, so both
    // outlive it.
    NoWindowOwner owner;
    PendingItemSource source;
    CVireClientDoc document(&owner);
    document.SetFrameItemSource(&source);
    auto pending = std::make_unique<CVadFrameInfo>(7);
    // Taken before the move, since pending is null afterwards; the pointer is used only for
    // comparison and while the document holds the item.
    CVireClientItem* expected = pending.get();
    source.pending = std::move(pending);
    EXPECT_EQ(document.CreateItem(), expected);
    CVlClientItem* fresh = document.CreateItem();  // nothing pending: a new frame item
    ASSERT_NE(dynamic_cast<CVadFrameInfo*>(fresh), nullptr);
    EXPECT_EQ(document.GetItem(1), fresh);
    EXPECT_EQ(document.GetItem(0)->GetFrameIndex(), 7);
    EXPECT_EQ(expected->GetVireClientDoc(), &document);
}

TEST(ClientDocument, TheFrameItemsAreTheContainerDocumentsItems) {
    CVireClientDoc document;
    // Unlike CreateItem, AddItem works in a document without an owner.
    ASSERT_TRUE(document.AddItem(std::make_unique<CVadFrameInfo>(1)));
    ASSERT_TRUE(document.AddItem(std::make_unique<CVadFrameInfo>(2)));
    auto* active = static_cast<CVadFrameInfo*>(document.GetItem(1));
    active->SetItemState(CVadFrameInfo::kInPlaceActive);
    EXPECT_EQ(document.GetInPlaceActiveItem(0), active);
    EXPECT_EQ(document.DeactivateActiveItems(), 1);  // no object: nothing more to do

    active->ExternalAddRef();  // held elsewhere: survives the close
    document.CloseAllItems(plat::OLECLOSE_NOSAVE);
    EXPECT_EQ(document.GetItemCount(), 0);
    // The surviving item must not keep a pointer to a document that may go away before it.
    EXPECT_EQ(active->GetVireClientDoc(), nullptr);
    EXPECT_EQ(active->GetFrameIndex(), 2);
    // Gives back the reference taken above, so active must not be used after this line.
    active->ExternalRelease();
}

}  // namespace
}  // namespace vlk
