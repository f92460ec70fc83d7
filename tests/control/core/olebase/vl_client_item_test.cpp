// The client item over the stand-in picture servers: creation by class, storage round trip,
// presentation and extent, verbs, data notices, and in-place activation through the item's
// site into a container that stands for the control.

#include "control/core/olebase/vl_client_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "platform/base/exceptions.h"
#include "platform/base/global_block.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/objects/picture_media.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/core/olebase/client_item_fixture.h"

namespace {

TEST_F(ClientItemTest, ObjectMadeByProgIdSavesAndLoadsBackWithItsEdit) {
    CLSID clsid{};
    // The ProgID is given in small letters on purpose: the lookup must not depend on case.
    ASSERT_EQ(TheClassRegistry().ClsidFromProgId(u"kelto.testpicture.1", clsid), S_OK);
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(clsid, nullptr, false), S_OK);
    EXPECT_EQ(item->GetItemNumber(), 1u);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kEmbeddedType);
    EXPECT_EQ(item->GetItemState(), plat::COleClientItem::kLoadedState);
    EXPECT_EQ(item->GetItemExtent(), (gfx::Size{5000, 3000}));
    EXPECT_EQ(item->GetPresentation().tymed, TYMED_MFPICT);
    // The test never sets these two names. The object must have received them while the item was
    // being created.
    EXPECT_EQ(PictureOf(*item).HostApplication(), u"AAA");
    EXPECT_EQ(PictureOf(*item).HostObject(), u"BBB");
    // A new item counts as changed until its storage is committed, which the check after
    // CommitItemStorage confirms.
    EXPECT_TRUE(item->IsChangedSinceCreation());

    ASSERT_EQ(item->DoVerbCore(1), S_OK);  // the object's edit: a new colour
    // The colour is noted before the save, so that the loaded object is compared with the edit and
    // not with the colour a new object starts with.
    const gfx::Colour edited = PictureOf(*item).Contents().colour;
    item->CommitItemStorage();
    EXPECT_FALSE(item->IsChangedSinceCreation());

    // The storage copied where the document keeps its items, as a save writes it.
    ComPtr<IStorage> stored;
    // The name carries the item number: the item loaded below is given number 1 and no storage,
    // and LoadObject finds this one under the document's item storage.
    ASSERT_EQ(document_.GetItemStorage()->CreateStorage(u"Embedding 1", STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                                        stored.Out()),
              S_OK);
    ASSERT_EQ(item->GetItemStorage()->CopyTo({}, stored.Get()), S_OK);
    // The substorage was opened exclusively. It is released here so that LoadObject can open it
    // again.
    stored.Reset();

    CVlClientItem* loaded = NewItem();
    // Number and type are set before LoadObject, as the number leads to the storage. The loaded
    // item thus shares number 1 with the first one, and the next free number is still 2.
    loaded->SetItemNumber(1);
    loaded->SetItemType(CVlClientItem::kEmbeddedType);
    loaded->LoadObject();
    ASSERT_TRUE(loaded->HasObject());
    EXPECT_FALSE(loaded->IsDirty());
    EXPECT_EQ(PictureOf(*loaded).Contents().colour, edited);
    EXPECT_EQ(NewItem()->NewItemNumber(), 2u);

    // A storage that names no class registered here fails the load and leaves no object.
    CVlClientItem* orphan = NewItem();
    ComPtr<IStorage> empty;
    ASSERT_EQ(CreateMemoryStorage(empty.Out()), S_OK);
    // This storage is handed to the item directly and not found by number. It is empty, so it
    // names no class, and the load reports that by throwing.
    orphan->SetItemStorage(empty.Get());
    EXPECT_THROW(orphan->LoadObject(), COleException);
    EXPECT_FALSE(orphan->HasObject());
}

TEST_F(ClientItemTest, SmallNewObjectsTakeTheirExtentFromTheObject) {
    // The presentation is a DIB, whose extent comes back from pixels a little off the object's.
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // When either side of the object is small, both sides are taken from the object: with 3000 by
    // 1900 even the 3000 stays exact. At 3000 by 3000 the DIB decides: 3000 * 96 / 2540 gives 113
    // whole pixels, and 113 * 2540 / 96 gives 2989.
    struct Case {
        gfx::Size objectExtent;
        gfx::Size itemExtent;
    };
    for (const Case& c : {Case{{1500, 3000}, {1500, 3000}}, Case{{3000, 1900}, {3000, 1900}},
                          Case{{3000, 3000}, {2989, 2989}}}) {
        SCOPED_TRACE(c.objectExtent.width * 10000 + c.objectExtent.height);
        CVlClientItem* item = NewItem();
        ASSERT_EQ(item->CreateNewItem(RegisterClass(0, c.objectExtent), &dib, false), S_OK);
        EXPECT_EQ(item->GetItemExtent(), c.itemExtent);
    }
}

TEST_F(ClientItemTest, ShowOnInsideOutObjectsActivatesInPlace) {
    // OLEIVERB_SHOW reaches an inside-out object as an activation verb: in-place only if the
    // object also asks for no UI activation, otherwise with its user interface.
    // OLEMISC_NOUIACTIVATE without OLEMISC_INSIDEOUT changes nothing, and the object is sent the
    // plain show verb.
    struct Case {
        uint32_t miscStatus;
        int32_t verbSent;
    };
    for (const Case& c : {Case{OLEMISC_INSIDEOUT | OLEMISC_NOUIACTIVATE, OLEIVERB_INPLACEACTIVATE},
                          Case{OLEMISC_INSIDEOUT, OLEIVERB_UIACTIVATE}, Case{0, OLEIVERB_SHOW},
                          Case{OLEMISC_NOUIACTIVATE, OLEIVERB_SHOW}}) {
        SCOPED_TRACE(c.miscStatus);
        CVlClientItem* item = NewItem();
        ASSERT_EQ(item->CreateNewItem(RegisterClass(c.miscStatus, {5000, 3000}), nullptr, false), S_OK);
        EXPECT_EQ(item->GetMiscStatus(), c.miscStatus);
        // An item that was never given a position cannot activate in place, so it is placed before
        // the verb runs.
        item->SetItemPosition({0, 0, 100, 60}, {0, 0, 400, 300});
        ASSERT_EQ(item->RunVerb(OLEIVERB_SHOW), S_OK);
        EXPECT_EQ(PictureOf(*item).LastVerb(), c.verbSent);
        // The item is closed within its round, so that an active object does not remain while the
        // next case activates its own.
        item->Release(OLECLOSE_NOSAVE);
    }
}

TEST_F(ClientItemTest, InPlaceActivationGoesThroughTheControlAsFrame) {
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateFromClass(objects::kTestPictureClsid, false), S_OK);
    item->SetItemPosition({10, 10, 110, 70}, {0, 0, 400, 300});

    // Activation goes in two steps. In-place activation alone places the object but makes no call
    // on the control's frame; only UI activation makes it the frame's active object and the
    // document's UI-active item.
    ASSERT_EQ(item->RunVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_EQ(item->GetItemState(), plat::COleClientItem::kActiveState);
    CTestPicture& picture = PictureOf(*item);
    EXPECT_TRUE(picture.IsInPlaceActive());
    EXPECT_EQ(picture.PositionRect(), (gfx::Rect{10, 10, 110, 70}));
    EXPECT_TRUE(control_.ownFrame->Calls().empty());

    ASSERT_EQ(item->RunVerb(OLEIVERB_UIACTIVATE), S_OK);
    EXPECT_EQ(item->GetItemState(), plat::COleClientItem::kActiveUIState);
    EXPECT_EQ(document_.GetUIActiveItem(), item);
    EXPECT_EQ(control_.ownFrame->ActiveObject(), static_cast<IOleInPlaceActiveObject*>(&picture));
    EXPECT_TRUE(item->OnChangeItemPosition({20, 20, 120, 80}));
    EXPECT_EQ(picture.PositionRect(), (gfx::Rect{20, 20, 120, 80}));
    // The clip is still the 400 by 300 given with SetItemPosition, and a rectangle that starts at
    // 500, 500 shares no area with it.
    EXPECT_FALSE(item->OnChangeItemPosition({500, 500, 600, 560}));  // outside the clip

    // Losing the user interface ends in-place activation too; the control takes its back.
    ASSERT_EQ(picture.UIDeactivate(), S_OK);
    EXPECT_FALSE(picture.IsInPlaceActive());
    EXPECT_EQ(item->GetItemState(), plat::COleClientItem::kLoadedState);
    EXPECT_EQ(control_.ownFrame->ActiveObject(), nullptr);
    // The whole log is compared, so a missing, extra or reordered call to the control fails the
    // test.
    EXPECT_EQ(control_.calls, (std::vector<std::string>{"leave", "take back", "take back"}));
}

TEST_F(ClientItemTest, ItemsThatMayNotActivateInPlace) {
    // Each of the first three items has its own reason not to activate: it is a link, it is drawn
    // as an icon, or it has no position. The fourth is an ordinary placed item and shows that the
    // setting itself would allow activation.
    CVlClientItem* link = NewItem();
    ASSERT_EQ(link->CreateNewItem(objects::kPictureLinkClsid, nullptr, false), S_OK);
    EXPECT_EQ(link->GetItemType(), CVlClientItem::kLinkType);
    CVlClientItem* icon = NewItem();
    ASSERT_EQ(icon->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    EXPECT_EQ(icon->SetIconPresentation(nullptr), 1);
    CVlClientItem* unplaced = NewItem();
    ASSERT_EQ(unplaced->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    CVlClientItem* plain = NewItem();
    ASSERT_EQ(plain->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    // The item called unplaced is left out of this loop, as the missing position is what it tests.
    for (CVlClientItem* item : {link, icon, plain}) item->SetItemPosition({0, 0, 50, 50}, {0, 0, 400, 300});

    EXPECT_FALSE(link->CanActivate());
    EXPECT_FALSE(icon->CanActivate());
    EXPECT_FALSE(unplaced->CanActivate());
    EXPECT_TRUE(plain->CanActivate());
    // Now the container refuses. The item that could activate a moment ago no longer can, and
    // running the verb fails without moving it out of the loaded state.
    control_.inPlace = false;  // the control itself not in place
    EXPECT_FALSE(plain->CanActivate());
    EXPECT_NE(plain->RunVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_EQ(plain->GetItemState(), plat::COleClientItem::kLoadedState);
}

TEST_F(ClientItemTest, DataNoticesChangeThePresentationUnlessTheItemIgnoresThem) {
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    item->CommitItemStorage();
    // The item is made clean before notices are switched on, so the dirty mark seen after the verb
    // can only come from what the verb set off.
    item->SetDirty(false);
    ASSERT_TRUE(item->SetDataAdvise());
    const GlobalHandle before = item->GetPresentation().hGlobal;

    ASSERT_EQ(item->DoVerbCore(1), S_OK);
    EXPECT_TRUE(item->IsDirty());
    EXPECT_NE(item->GetPresentation().hGlobal, before);

    // The item draws what it now holds: the new colour.
    auto bitmap = gfx::CreateBitmapDevice({0, 0, 40, 40}, 24, gfx::kBlack);
    // The surface starts out black, so the object's colour at a pixel near the corner shows that
    // the item has drawn its new presentation.
    ASSERT_TRUE(item->Draw(*bitmap, {0, 0, 40, 40}));
    bitmap->Pixels()->Flush();
    EXPECT_EQ(bitmap->Pixels()->ColourAt({1, 1}), PictureOf(*item).Contents().colour);

    item->SetDirty(false);
    // An item marked as deleted ignores notices. The verb below still succeeds and the object
    // still changes, but the item keeps its old picture handle and stays clean.
    item->SetDeleted(true);
    const GlobalHandle kept = item->GetPresentation().hGlobal;
    ASSERT_EQ(item->DoVerbCore(1), S_OK);
    EXPECT_EQ(item->GetPresentation().hGlobal, kept);
    EXPECT_FALSE(item->IsDirty());
}

TEST_F(ClientItemTest, PresentationsGiveTheItemTheirExtent) {
    const FormatEtc metafile{CF_METAFILEPICT, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const auto pict = [](int32_t width, int32_t height) {
        return StgMedium{TYMED_MFPICT, gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, width, height, 0})};
    };
    gfx::ImagePixels pixels{96, 48, std::vector<uint32_t>(96 * 48, 0xFF0000)};
    const std::vector<uint8_t> dibBytes = objects::MakeDib(pixels);
    struct Case {
        FormatEtc format;
        StgMedium medium;
        gfx::Size extent;
    };
    // A metafile without positive extents falls back to 10000 by 10000. The DIB's extent comes
    // from its pixels at 96 to the inch: 96 * 2540 / 96 = 2540 and 48 * 2540 / 96 = 1270. Its
    // block is released from its wrapper, which would otherwise free the memory while the medium
    // still names it.
    const Case cases[] = {
        {metafile, pict(700, 300), {700, 300}},
        {metafile, pict(0, 0), {10000, 10000}},   // a metafile that gives no extent
        {metafile, pict(-3, -4), {10000, 10000}},
        {dib, StgMedium{TYMED_HGLOBAL, GlobalBlock::CopyOf(dibBytes).Release()}, {2540, 1270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extent.width);
        CVlClientItem* item = NewItem();
        item->SetPresentationFormat(c.format);
        item->SetPresentation(c.medium);
        EXPECT_EQ(item->GetItemExtent(), c.extent);
    }
}

TEST_F(ClientItemTest, SaveWhileForbiddenAnswersOkAndWritesNothing) {
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    item->SetSaveForbidden(true);
    // The save is asked for through the client site, the way an object asks its container. The
    // answer is S_OK even while saving is forbidden, so only the empty storage shows that nothing
    // was written.
    EXPECT_EQ(item->GetClientSite()->SaveObject(), S_OK);
    std::vector<StatStg> elements;
    ASSERT_EQ(item->GetItemStorage()->EnumElements(&elements), S_OK);
    EXPECT_TRUE(elements.empty());
    item->SetSaveForbidden(false);
    EXPECT_EQ(item->GetClientSite()->SaveObject(), S_OK);
    ASSERT_EQ(item->GetItemStorage()->EnumElements(&elements), S_OK);
    EXPECT_EQ(elements.size(), 1u);  // "CONTENTS"
}

// A data object that offers metafile pictures of the aspects it is given, and nothing else.
class PictureOffer final : public IDataObject {
public:
    explicit PictureOffer(std::vector<uint32_t> aspects) : aspects_(std::move(aspects)) {}
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The offer lives on the test's stack, so it keeps no count and never deletes itself. The
    // fixed answers only satisfy the interface.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT GetData(const FormatEtc& format, StgMedium* medium) override {
        // GetData decides by the same test as QueryGetData, so the two cannot disagree about what
        // is offered. Each accepted call makes a new metafile block of 1000 by 1000, the extent
        // the item must later show.
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_MFPICT;
        medium->hGlobal = gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, 1000, 1000, 0});
        return S_OK;
    }
    HRESULT GetDataHere(const FormatEtc&, StgMedium*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(const FormatEtc& format) override {
        // Only format and aspect are compared. The medium and the index in the request are not
        // looked at.
        const bool offered = format.format == CF_METAFILEPICT &&
                             std::find(aspects_.begin(), aspects_.end(), format.aspect) != aspects_.end();
        return offered ? S_OK : DV_E_FORMATETC;
    }
    HRESULT EnumFormats(std::vector<FormatEtc>*) override { return E_NOTIMPL; }
    HRESULT SetData(const FormatEtc&, StgMedium*, bool) override { return E_NOTIMPL; }

private:
    std::vector<uint32_t> aspects_;
};

TEST_F(ClientItemTest, CreationFromDataFallsBackToTheMetafileThenToTheIcon) {
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    struct Case {
        std::vector<uint32_t> offered;
        HRESULT result;
        uint32_t presentationAspect;  // 0: none taken
    };
    // The DIB asked for is never offered. A content metafile is preferred when there is one, then
    // an icon. The offer gives no embedding, so creation fails even when a picture was taken, and
    // OLE_E_BLANK tells that not even a picture was found.
    const Case cases[] = {
        {{DVASPECT_CONTENT, DVASPECT_ICON}, DV_E_FORMATETC, DVASPECT_CONTENT},  // a picture but no embedding
        {{DVASPECT_ICON}, DV_E_FORMATETC, DVASPECT_ICON},
        {{}, OLE_E_BLANK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.size());
        PictureOffer offer(c.offered);
        CVlClientItem* item = NewItem();
        EXPECT_EQ(item->CreateFromData(&offer, &dib), c.result);
        EXPECT_FALSE(item->HasObject());
        // Zero can stand for "none" because DVASPECT_CONTENT, the lowest aspect, is 1.
        if (c.presentationAspect == 0) {
            EXPECT_EQ(item->GetPresentation().tymed, TYMED_NULL);
            continue;
        }
        // The picture stays with the item although the creation has failed, and its aspect becomes
        // the draw aspect too.
        EXPECT_EQ(item->GetPresentation().tymed, TYMED_MFPICT);
        EXPECT_EQ(item->GetPresentationFormat().aspect, c.presentationAspect);
        EXPECT_EQ(item->GetDrawAspect(), c.presentationAspect);
        EXPECT_EQ(item->GetItemExtent(), (gfx::Size{1000, 1000}));
    }
    CVlClientItem* item = NewItem();
    EXPECT_EQ(item->CreateFromData(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
