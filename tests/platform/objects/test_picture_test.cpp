// The stand-in picture: its pictures as metafile and DIB, its advises, its drawing and its
// in-place activation in a container's window, for each of its kinds.

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/ole_client_site.h"
#include "platform/com/ole_registration.h"
#include "platform/com/recording_advise_sink.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/picture_media.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

// Each test gets freshly registered classes, and the helpers build the two sides of an embedding:
// the object and the container's site. Create lets go of its storage pointer on return, so the
// object depends on whatever references it took itself.
class TestPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RegisterStandInServers(TheClassRegistry()), S_OK); }
    void TearDown() override { UnregisterStandInServers(TheClassRegistry()); }

    static ComPtr<IOleObject> Create(const CLSID& clsid) {
        ComPtr<IStorage> storage;
        EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
        ComPtr<IOleObject> object;
        EXPECT_EQ(OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage.Get(),
                            reinterpret_cast<void**>(object.Out())),
                  S_OK);
        return object;
    }
    // Interface and iid must name the same interface, because the cast from the untyped pointer is
    // unchecked. A refusal gives an empty pointer instead of a test failure, which lets a test ask
    // whether an object supports an interface at all. Attach takes over the reference that
    // QueryInterface returned.
    template <class Interface>
    static ComPtr<Interface> Query(IUnknown* object, const IID& iid) {
        void* out = nullptr;
        if (Failed(object->QueryInterface(iid, &out))) return {};
        return ComPtr<Interface>::Attach(static_cast<Interface*>(out));
    }
    // The in-place tests pass the same window, 77, to DoVerb and expect this position rectangle
    // back from the picture. Rectangles are left, top, right and bottom.
    static ComPtr<COleClientSiteStandIn> Site() {
        COleClientSiteStandIn::Setup setup;
        setup.window = 77;
        setup.position = {10, 20, 200, 120};
        setup.clip = {0, 0, 400, 300};
        return COleClientSiteStandIn::Create(setup);
    }
};

TEST_F(TestPictureTest, OffersItsPictureAsMetafileAndAsDib) {
    const ComPtr<IOleObject> object = Create(kTestPictureClsid);
    const auto data = Query<IDataObject>(object.Get(), IID_IDataObject);
    ASSERT_TRUE(data);

    StgMedium pict;
    // The fields are format, aspect, index and medium; index -1 asks for the whole picture.
    ASSERT_EQ(data->GetData({CF_METAFILEPICT, DVASPECT_CONTENT, -1, TYMED_MFPICT}, &pict), S_OK);
    EXPECT_EQ(pict.tymed, TYMED_MFPICT);
    const auto block = gfx::ReadMetafilePictBlock(pict.hGlobal);
    ASSERT_TRUE(block);
    // With the anisotropic mode the extents are a size in hundredths of a millimetre, here 50 by
    // 30 mm.
    EXPECT_EQ(block->mappingMode, gfx::kMappingAnisotropic);
    EXPECT_EQ(block->xExt, 5000);
    EXPECT_EQ(block->yExt, 3000);
    const auto picture = gfx::GetMetafile(block->metafile);
    ASSERT_TRUE(picture);
    StgMedium copy;
    ASSERT_EQ(DuplicateStgMedium(pict, &copy), S_OK);
    // Counted after the duplication, so both metafiles are included. Releasing the first medium
    // must free the metafile inside its block and not just the block, which lowers the count by
    // exactly one, while the duplicate's own metafile stays usable.
    const size_t live = gfx::LiveMetafileCount();
    ReleaseStgMedium(&pict);
    EXPECT_EQ(gfx::LiveMetafileCount(), live - 1);
    EXPECT_FALSE(gfx::GetMetafile(block->metafile));
    EXPECT_TRUE(gfx::GetMetafile(gfx::ReadMetafilePictBlock(copy.hGlobal)->metafile));
    ReleaseStgMedium(&copy);

    StgMedium dib;
    ASSERT_EQ(data->GetData({CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &dib), S_OK);
    // The bytes are copied out before the medium is released, since the release frees the global
    // memory.
    const std::vector<uint8_t> bytes = GlobalBytes(dib.hGlobal);
    ReleaseStgMedium(&dib);
    // 5000 x 3000 hundredths of a millimetre are 189 x 113 pixels at 96 dots an inch.
    ASSERT_GE(bytes.size(), kDibHeaderSize);
    // These are fields of the standard bitmap header: its size at 0, width at 4, height at 8 and
    // bits per pixel at 14. The width is 5000 * 96 / 2540 = 188.98, rounded to 189, and the height
    // 113.39, rounded to 113. A positive height means that rows are stored from the bottom up.
    EXPECT_EQ(LoadLittle<uint32_t>(bytes.data()), 40u);
    EXPECT_EQ(LoadLittle<int32_t>(bytes.data() + 4), 189);
    EXPECT_EQ(LoadLittle<int32_t>(bytes.data() + 8), 113);
    EXPECT_EQ(LoadLittle<uint16_t>(bytes.data() + 14), 24);
    // Rows are padded to a multiple of four bytes: 189 * 3 = 567 becomes 568.
    const size_t stride = (189 * 3 + 3) & ~size_t{3};
    EXPECT_EQ(bytes.size(), kDibHeaderSize + stride * 113);
    // The bottom-left pixel is the panel's colour, the centre the white inset (blue first).
    const gfx::Colour colour = CTestPicture::FromUnknown(object.Get())->Contents().colour;
    EXPECT_EQ(bytes[kDibHeaderSize], gfx::BlueOf(colour));
    EXPECT_EQ(bytes[kDibHeaderSize + 2], gfx::RedOf(colour));
    // Row 56 of 113 and pixel 94 of 189 are the exact middles, so the row is the same counted from
    // the top or the bottom.
    const size_t centre = kDibHeaderSize + stride * 56 + 94 * 3;
    EXPECT_EQ(bytes[centre], 0xFF);

    struct Refused {
        FormatEtc format;
        HRESULT expected;
    };
    // Each request differs from an accepted one in a single field, so each error code can be tied
    // to the field that caused it.
    for (const Refused& r : {Refused{{CF_TEXT, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
                             Refused{{CF_DIB, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
                             Refused{{CF_DIB, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
                             Refused{{CF_METAFILEPICT, DVASPECT_CONTENT, 0, TYMED_MFPICT}, DV_E_LINDEX}}) {
        StgMedium none;
        EXPECT_EQ(data->GetData(r.format, &none), r.expected);
        // A refused request must leave the medium empty, so the caller has nothing to release.
        EXPECT_EQ(none.tymed, TYMED_NULL);
    }
}

TEST_F(TestPictureTest, EditsReachTheDataAndViewAdvises) {
    const ComPtr<IOleObject> object = Create(kTestPictureClsid);
    const auto data = Query<IDataObject>(object.Get(), IID_IDataObject);
    const auto view = Query<IViewObject2>(object.Get(), IID_IViewObject2);
    const auto dataSink = CRecordingAdviseSink::Create();
    const auto viewSink = CRecordingAdviseSink::Create();
    const auto objectSink = CRecordingAdviseSink::Create();
    uint32_t connection = 0;
    // ADVF_PRIMEFIRST sends the current picture as soon as the connection is made. That is why the
    // data sink stands at two notices after one edit and the view sink, connected without flags,
    // at one.
    ASSERT_EQ(data->DAdvise({CF_METAFILEPICT, DVASPECT_CONTENT, -1, TYMED_MFPICT}, ADVF_PRIMEFIRST, dataSink.Get(),
                            &connection),
              S_OK);
    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, viewSink.Get()), S_OK);
    uint32_t objectConnection = 0;
    ASSERT_EQ(object->Advise(objectSink.Get(), &objectConnection), S_OK);
    ASSERT_EQ(dataSink->Notices().size(), 1u);  // primed at once
    EXPECT_EQ(dataSink->Notices()[0].tymed, TYMED_MFPICT);

    // Taken after the priming notice, so the comparison below covers only the metafile rendered
    // for the edit.
    const size_t live = gfx::LiveMetafileCount();
    ASSERT_EQ(object->DoVerb(1, nullptr, nullptr, -1, 0, nullptr), S_OK);  // recolour
    EXPECT_EQ(dataSink->Count(CRecordingAdviseSink::Notice::dataChanged), 2u);
    EXPECT_EQ(viewSink->Count(CRecordingAdviseSink::Notice::viewChanged), 1u);
    EXPECT_EQ(gfx::LiveMetafileCount(), live);  // what the sink was lent is freed
    const auto persist = Query<IPersistStorage>(object.Get(), IID_IPersistStorage);
    // S_OK means dirty here: the verb changed the contents and nothing has saved them.
    EXPECT_EQ(persist->IsDirty(), S_OK);

    ASSERT_EQ(data->DUnadvise(connection), S_OK);
    // A connection number is spent once it is given up; using it again is an error, not a silent
    // success.
    EXPECT_EQ(data->DUnadvise(connection), OLE_E_NOCONNECTION);
    // The second edit happens with the data sink disconnected, so its count stays at two.
    ASSERT_EQ(object->DoVerb(1, nullptr, nullptr, -1, 0, nullptr), S_OK);
    EXPECT_EQ(dataSink->Count(CRecordingAdviseSink::Notice::dataChanged), 2u);
    // The unsaved edits are dropped on closing, and the sink set through Advise still hears of the
    // close.
    ASSERT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(objectSink->Count(CRecordingAdviseSink::Notice::closed), 1u);
}

TEST_F(TestPictureTest, DrawsThePanelIntoTheBoundsItIsGiven) {
    const ComPtr<IOleObject> object = Create(kTestPictureClsid);
    auto bitmap = gfx::CreateBitmapDevice({0, 0, 100, 60}, 24, gfx::kBlack);
    ASSERT_TRUE(bitmap);
    // Right and bottom lie outside the bounds, so columns 20 to 59 and rows 10 to 49 are painted.
    ASSERT_EQ(OleDraw(object.Get(), DVASPECT_CONTENT, *bitmap, {20, 10, 60, 50}), S_OK);
    const gfx::Colour colour = CTestPicture::FromUnknown(object.Get())->Contents().colour;
    gfx::PixelSurface& pixels = *bitmap->Pixels();
    pixels.Flush();
    // One pixel in from the corner shows the panel, and (40, 30), the middle of the bounds, shows
    // the inset. Columns 19 and 60 are the nearest ones outside on either side.
    EXPECT_EQ(pixels.ColourAt({21, 11}), colour);
    EXPECT_EQ(pixels.ColourAt({40, 30}), gfx::kWhite);
    EXPECT_EQ(pixels.ColourAt({19, 30}), gfx::kBlack);  // nothing outside the bounds
    EXPECT_EQ(pixels.ColourAt({60, 30}), gfx::kBlack);
    EXPECT_EQ(OleDraw(object.Get(), DVASPECT_ICON, *bitmap, {20, 10, 60, 50}), DV_E_DVASPECT);
}

TEST_F(TestPictureTest, ActivatesInPlaceInTheContainersWindowAndTakesItsFrame) {
    const ComPtr<IOleObject> object = Create(kTestPictureClsid);
    const auto site = Site();
    CTestPicture* picture = CTestPicture::FromUnknown(object.Get());
    ASSERT_EQ(object->SetClientSite(site.Get()), S_OK);

    // Plain in-place activation takes the window and position from the site but leaves the
    // container's frame alone, hence the empty list of frame calls.
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), -1, 77, nullptr), S_OK);
    EXPECT_TRUE(picture->IsInPlaceActive());
    EXPECT_FALSE(picture->IsUIActive());
    EXPECT_EQ(picture->InPlaceParent(), 77u);
    EXPECT_EQ(picture->PositionRect(), (gfx::Rect{10, 20, 200, 120}));
    EXPECT_TRUE(site->Frame().Calls().empty());

    // The picture is already active in place, so this verb only adds the user interface step; the
    // call list below has the earlier steps just once.
    ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.Get(), -1, 77, nullptr), S_OK);
    EXPECT_TRUE(picture->IsUIActive());
    EXPECT_EQ(site->Frame().ActiveObject(), static_cast<IOleInPlaceActiveObject*>(picture));
    const auto inPlace = Query<IOleInPlaceObject>(object.Get(), IID_IOleInPlaceObject);
    const gfx::Rect moved{30, 30, 130, 90};
    ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    EXPECT_EQ(picture->PositionRect(), moved);

    // Deactivating in place also ends UI activation, so the site hears OnUIDeactivate before
    // OnInPlaceDeactivate and the frame lets go of its active object.
    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_FALSE(picture->IsInPlaceActive());
    EXPECT_EQ(site->Frame().ActiveObject(), nullptr);
    const std::vector<std::string> expected{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                            "OnUIActivate", "OnUIDeactivate", "OnInPlaceDeactivate"};
    std::vector<std::string> inPlaceCalls;
    for (const std::string& call : site->Calls()) {
        for (const std::string& wanted : expected) {
            // Calling rfind with position 0 matches only at the start of the string, so a recorded
            // call may carry more text after its name. No expected name is a prefix of another, so
            // a call is added at most once, and calls outside the list are ignored. Order and
            // repeats are kept for the comparison.
            if (call.rfind(wanted, 0) == 0) inPlaceCalls.push_back(wanted);
        }
    }
    EXPECT_EQ(inPlaceCalls, expected);
    EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), OLE_E_NOT_INPLACEACTIVE);
}

TEST_F(TestPictureTest, ShowOpensItsOwnWindowWhereTheContainerRefusesInPlace) {
    const ComPtr<IOleObject> object = Create(kTestPictureClsid);
    const auto site = Site();
    // S_FALSE is a success code that means "no", so the picture has to tell it apart from S_OK.
    site->Settings().canInPlaceActivate = S_FALSE;
    ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, site.Get(), -1, 77, nullptr), S_OK);
    const CTestPicture* picture = CTestPicture::FromUnknown(object.Get());
    EXPECT_FALSE(picture->IsInPlaceActive());
    EXPECT_TRUE(picture->IsOpen());
    // Show may fall back to a separate window, but a verb that asks for in-place activation by
    // name has no such way out and fails.
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), -1, 77, nullptr), E_FAIL);
}

TEST_F(TestPictureTest, KindsAnswerAsTheirClassesSay) {
    struct Case {
        CLSID clsid;
        uint32_t miscStatus;
        HRESULT inPlace;  // DoVerb -5 in a container that allows it
        bool link;
    };
    // The container allows in-place activation in each row, so the failures come from the classes:
    // one cannot run its server, the link does not activate in place, and the static picture has
    // no verbs.
    const Case cases[] = {
        {kTestPictureClsid, OLEMISC_RECOMPOSEONRESIZE, S_OK, false},
        {kRefusingPictureClsid, 0, CO_E_SERVER_EXEC_FAILURE, false},
        {kPictureLinkClsid, OLEMISC_ISLINKOBJECT, E_FAIL, true},
        {kStaticPictureClsid, OLEMISC_STATIC, OLEOBJ_E_NOVERBS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.clsid.data4[7]);
        const ComPtr<IOleObject> object = Create(c.clsid);
        // Starting from 1 makes sure that the 0 expected for the refusing class was really
        // written.
        uint32_t status = 1;
        // A link answers with its own class's status (the registry's would be its source's).
        EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), c.link ? S_OK : OLE_S_USEREG);
        if (!c.link) {
            // OLE_S_USEREG sends the caller to the registry, so the test takes that step itself,
            // as a container would.
            ASSERT_EQ(OleRegGetMiscStatus(c.clsid, DVASPECT_CONTENT, status), S_OK);
        }
        EXPECT_EQ(status, c.miscStatus);
        const auto site = Site();
        EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), -1, 77, nullptr), c.inPlace);
        // Only the link class offers IOleLink; for the others Query gives an empty pointer and the
        // source name is not asked for.
        const auto link = Query<IOleLink>(object.Get(), IID_IOleLink);
        EXPECT_EQ(static_cast<bool>(link), c.link);
        if (link) {
            std::u16string source;
            EXPECT_EQ(link->GetSourceDisplayName(&source), S_OK);
            EXPECT_FALSE(source.empty());
        }
        std::u16string userType;
        // Form 1 is the full type name.
        EXPECT_EQ(object->GetUserType(1, &userType), S_OK);
        EXPECT_FALSE(userType.empty());
    }
}

}  // namespace
}  // namespace plat::objects
