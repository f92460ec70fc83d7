// Embedded items made from a ProgID, a data object and the clipboard, and verbs run on a frame's
// item: what each kind of source becomes, the creation errors, a dropped file, the tool control
// the installer switched off and the host's answer to a failed verb.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/registry/registry.h"
#include "platform/transfer/ole_clipboard.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

constexpr plat::CLSID kToolControl{0x350D0853, 0x14DD, 0x11CF, {0x96, 0xF7, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
// The switch-off test writes the DWORD value 10017 under this LocalMachine key. It goes into the
// fixture's registry_, which SetUp has installed in place of the previous registry.
constexpr char16_t kFileGroups[] = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\FileGroupSelection";

// The host: answers every inquiry with `answer` and keeps what it was asked and told.
class HostLog final : public IControlEventSink {
public:
    // Logs the first argument of two kinds of event and then passes the event on to the base sink
    // in either case, so logging takes nothing away from the default handling.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        // The empty check has to stand before values[0], because indexing an empty span is
        // undefined. An event without arguments is therefore passed on but not logged.
        if (event.dispid == event_id::kDemandJob && !values.empty()) demands.push_back(values[0].ToLong());
        if (event.dispid == event_id::kMacroRecord && !values.empty()) functions.push_back(values[0].ToLong());
        IControlEventSink::Event(event, values);
    }
    int32_t InquireInstruction(uint32_t code, int32_t buttons, uintptr_t) override {
        asked.push_back(code);
        // The parameter hides the field of the same name, so this-> is needed to store it. The
        // field holds the last inquiry's buttons only, while asked grows with every inquiry.
        this->buttons = buttons;
        return answer;
    }
    // Keeps the function number with its first value, and 0 where the record has no values. Verb 1
    // recorded under function 854 becomes {854, 1}; a pair ending in 0 does not tell a zero value
    // from a missing one.
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        records.emplace_back(function, values.empty() ? 0 : values[0]);
    }

    int32_t answer = -1;
    int32_t buttons = 0;
    std::vector<uint32_t> asked;
    std::vector<int32_t> demands;
    // Filled by the MacroRecord callback, while functions is filled from the kMacroRecord event,
    // so a test picks the list for the route it wants to check.
    std::vector<std::pair<int32_t, int32_t>> records;
    std::vector<int32_t> functions;  // of every macro record
};

class FrameItemCreationTest : public testing::FrameControllerFixture {
protected:
    // The base fixture has to run first, as it supplies the controller and the document used
    // below. A failed assertion here skips the test body but not TearDown, which is why previous_
    // is stored before the first assertion.
    void SetUp() override {
        FrameControllerFixture::SetUp();
        previous_ = plat::InstallRegistry(&registry_);
        plat::ClassRegistry& classes = plat::TheClassRegistry();
        ASSERT_EQ(plat::objects::RegisterStandInServers(classes), plat::S_OK);
        ASSERT_EQ(plat::objects::RegisterStandInClass(classes, {kToolControl, u"Kelto.ToolControl.1", u"Tool",
                                                                plat::objects::PictureKind::kEmbedded}),
                  plat::S_OK);
        // The controller takes ownership of the caret site. The plain pointer is taken before the
        // move, since the unique_ptr is null after it, and is good only while the controller keeps
        // this site.
        auto site = std::make_unique<FakeCaretSite>();
        caret = site.get();
        controller->SetCaretSite(std::move(site));
        document.control.SetEventSink(&host);
    }
    // Items are deleted while their classes are still registered and the fixture's registry is
    // still installed; the previous registry comes back last.
    void TearDown() override {
        // The host is a member of the fixture, so the control must let go of its address before
        // the fixture is destroyed.
        document.control.SetEventSink(nullptr);
        // The clipboard is not part of the fixture, so a picture left there could turn up in a
        // later test.
        static_cast<void>(plat::OleSetClipboard(nullptr));
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kToolControl));
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
        plat::InstallRegistry(previous_);
    }
    // Needs a client document to be there. Tests take the count before and after a call, so a
    // creation that fails half way shows up as a leftover item.
    int32_t ItemCount() const { return frames->GetClientDocument()->GetItemCount(); }
    FakeCaretSite* caret = nullptr;
    // A picture offered as data: a metafile picture and a DIB, no object to embed or link.
    static plat::ComPtr<plat::objects::CTestPicture> Picture() {
        // The size given here is the one the static-picture test expects back as the item's
        // natural extent, so the two have to change together.
        return plat::objects::CTestPicture::Create(plat::objects::kTestPictureClsid, plat::objects::PictureKind::kEmbedded,
                                                   {2000, 1000});
    }
    // The frame of a new object of the ProgID.
    int32_t FrameOf(const char16_t* progId) {
        // Calls Add on the embedded-object collection with an empty first text and the ProgID
        // second, then reads FrameID from the object it returns. Without a returned object the
        // result is -1, which is why callers assert a frame number of at least 0.
        CFrameCollection* collection = controller->GetCollectionOfKind(CDocFrame::kEmbeddedObject);
        kelto::CMacroValue result;
        const Object objects = collection->GetCollectionDispatch();
        frame_calls::Call(*objects, u"Add", kMethod, {test::Text(u""), test::Text(progId)}, result);
        const Object object = ObjectOf(result);
        return object ? static_cast<int32_t>(Number(*object, u"FrameID")) : -1;
    }
    // Null has two causes: the frame has no item, or the item's object is missing or is not a
    // CTestPicture, as dynamic_cast gives null for both. The caller gets a borrowed pointer and
    // must not release it.
    plat::objects::CTestPicture* ObjectOfFrame(int32_t frame) const {
        CVadFrameInfo* item = controller->GetFrameOleItem(frame);
        return item != nullptr ? dynamic_cast<plat::objects::CTestPicture*>(item->GetObject()) : nullptr;
    }

    // A member rather than a local of SetUp, because its address stays installed until TearDown
    // puts previous_ back.
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    HostLog host;
};

// A registered ProgID gives an item and leaves the error at 0; an unknown one gives null, sets
// 0x01011454 and leaves the count as it was.
TEST_F(FrameItemCreationTest, ProgIdCreationErrors) {
    struct Case {
        const char16_t* progId;
        bool made;
        int32_t lastError;
    };
    const Case cases[] = {
        {plat::objects::kTestPictureProgId, true, 0},
        {u"Kelto.NoSuchClass.1", false, 0x01011454},
    };
    for (const Case& c : cases) {
        document.control.SetLastError(0);
        // The item of the first case is still in the document when the second runs, so the count
        // is compared with its value just before the call and not with a fixed number.
        const int32_t before = ItemCount();
        CVadFrameInfo* item = controller->CreateItemFromProgID(c.progId, false);
        EXPECT_EQ(item != nullptr, c.made);
        EXPECT_EQ(document.control.GetLastError(), c.lastError);
        EXPECT_EQ(ItemCount(), before + (c.made ? 1 : 0)) << "a failed creation leaves no item";
    }
}

// The same data object is offered twice: asked for as a link it gives null and no item, and
// without the link it becomes a static item with the picture's size.
TEST_F(FrameItemCreationTest, DataObjectsBecomeStaticPicturesWithoutAnObjectToEmbed) {
    const plat::ComPtr<plat::objects::CTestPicture> picture = Picture();
    EXPECT_EQ(controller->CreateItemFromDataObject(picture.Get(), true), nullptr) << "nothing to link to";
    EXPECT_EQ(ItemCount(), 0);
    CVadFrameInfo* item = controller->CreateItemFromDataObject(picture.Get(), false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
    EXPECT_EQ(item->GetProgId(), u"") << "a static picture takes no ProgID";
    EXPECT_EQ(item->GetNaturalExtent(), (plat::gfx::Size{2000, 1000}));
    EXPECT_EQ(item->GetSavedExtent(), item->GetNaturalExtent());
}

TEST_F(FrameItemCreationTest, ClipboardPastesByKind) {
    const plat::ComPtr<plat::objects::CTestPicture> picture = Picture();
    ASSERT_EQ(plat::OleSetClipboard(picture.Get()), plat::S_OK);
    // Zeroed first, so that a nonzero format afterwards shows the call has filled it in.
    plat::FormatEtc chosen{};
    CVadFrameInfo* item = controller->CreateItemFromClipboard(&chosen);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
    EXPECT_NE(chosen.format, 0u);
    EXPECT_EQ(chosen.aspect, plat::DVASPECT_CONTENT);
    struct Case {
        int16_t mode;
        bool made;
    };
    // The picture can be pasted in modes 3 and 8, both times as a static item. Modes 2, 14, 5 and
    // 0 return null and must leave the item count alone.
    for (const Case& c : {Case{3, true}, Case{8, true}, Case{2, false}, Case{14, false}, Case{5, false}, Case{0, false}}) {
        const int32_t before = ItemCount();
        CVadFrameInfo* made = controller->CreateItemFromClipboardAs(c.mode, false);
        EXPECT_EQ(made != nullptr, c.made) << c.mode;
        EXPECT_EQ(ItemCount(), before + (c.made ? 1 : 0)) << c.mode;
        // The EXPECT above does not stop the test, so a missing item has to be ruled out before it
        // is used.
        if (made != nullptr) {
            EXPECT_EQ(made->GetItemType(), CVlClientItem::kStaticType) << c.mode;
        }
    }
    ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
    EXPECT_EQ(controller->CreateItemFromClipboard(nullptr), nullptr) << "an empty clipboard";
}

TEST_F(FrameItemCreationTest, ADroppedFileIsEmbeddedAtTheCaret) {
    const std::string picture = ::testing::TempDir() + "dropped-picture.ktp";
    const std::string own = ::testing::TempDir() + "dropped-document.qxw";
    const std::vector<uint8_t> bytes = plat::objects::EncodePictureContents({});
    // Both files get the same picture bytes, so when one is declined and the other inserted, the
    // difference lies in the path and not in the contents.
    for (const std::string& path : {picture, own}) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // file before the controller opens it. Binary mode keeps them unaltered.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // Widens char by char, which gives the right path as long as it is plain ASCII.
    const auto wide = [](const std::string& path) { return std::u16string(path.begin(), path.end()); };
    EXPECT_EQ(controller->InsertDroppedFile(wide(own)), 0) << "the word processor's own document";
    document.control.SetLastError(0);
    EXPECT_EQ(controller->InsertDroppedFile(wide(::testing::TempDir() + "no-such-file.ktp")), 0);
    EXPECT_EQ(ItemCount(), 0) << "nothing is left of a declined file";
    EXPECT_EQ(document.control.GetLastError(), 0) << "a declined file is no error";
    // Recording is on only around the insertion that succeeds, so the single 891 expected below
    // belongs to it and not to the declined files.
    document.control.SetMacroRecording(true);
    ASSERT_EQ(controller->InsertDroppedFile(wide(picture)), 1);
    document.control.SetMacroRecording(false);
    EXPECT_EQ(host.functions, std::vector<int32_t>{891}) << "the insertion from the file is recorded";
    const int32_t frame = controller->GetLastOleFrame();
    EXPECT_EQ(frames->GetFrameKind(frame), CDocFrame::kEmbeddedObject);
    ASSERT_NE(controller->GetFrameOleItem(frame), nullptr);
    EXPECT_EQ(controller->GetFrameOleItem(frame)->GetItemType(), CVlClientItem::kEmbeddedType);
    // A single Undo has to be enough: if the insertion were stored as several steps, the frame
    // could still be there after the first.
    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(frames->GetFrame(frame), nullptr) << "one undo step takes the frame back";
}

TEST_F(FrameItemCreationTest, ADroppedFileStandsAtItsParagraphOnTheLeftButAtItsCharacterInAHeader) {
    const std::string picture = ::testing::TempDir() + "dropped-anchor.ktp";
    const std::vector<uint8_t> bytes = plat::objects::EncodePictureContents({});
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    struct Case {
        int32_t boxKind;
        int16_t anchorType;
    };
    // In the body and in a layout box frame the dropped picture's frame gets type 1, in a header
    // or footer type 0.
    for (const Case& c : {Case{layout_kind::kBody, 1}, Case{layout_kind::kLayoutBoxFrame, 1}, Case{layout_kind::kHeaderFooter, 0}}) {
        SCOPED_TRACE(c.boxKind);
        // Neither 2 is a value the drop should give, so a frame that merely copied the setup would
        // fail the checks on type and alignment below.
        controller->GetFrameSetup().SetAnchorType(2);
        controller->GetFrameSetup().SetHAlign(2);
        caret->boxKind = c.boxKind;
        // The same fake caret serves all rounds, so its list is emptied to leave just this round's
        // pair of frame and type.
        caret->anchored.clear();
        ASSERT_EQ(controller->InsertDroppedFile(std::u16string(picture.begin(), picture.end())), 1);
        const int32_t frame = controller->GetLastOleFrame();
        EXPECT_EQ(frames->GetFrameType(frame), c.anchorType);
        EXPECT_EQ(frames->GetHAlign(frame), 0);
        EXPECT_EQ(caret->anchored, (std::vector<std::pair<int32_t, int32_t>>{{frame, c.anchorType}}));
    }
    // Other frames keep the setup's settings.
    controller->GetFrameSetup().SetAnchorType(2);
    // Made through the collection's Add and not by a drop, so the type 2 set in the setup just
    // above has to come through unchanged.
    const int32_t made = FrameOf(plat::objects::kTestPictureProgId);
    ASSERT_GE(made, 0);
    EXPECT_EQ(frames->GetFrameType(made), 2);
}

TEST_F(FrameItemCreationTest, VerbsOfAFrameItem) {
    const int32_t frame = FrameOf(plat::objects::kTestPictureProgId);
    ASSERT_GE(frame, 0);
    // Recording starts after the frame is made, so nothing from the creation can get into the
    // records compared below.
    document.control.SetMacroRecording(true);
    EXPECT_EQ(controller->DoFrameItemVerb(frame, 1), 1);
    EXPECT_EQ(ObjectOfFrame(frame)->LastVerb(), 1);
    EXPECT_EQ(host.records, (std::vector<std::pair<int32_t, int32_t>>{{854, 1}})) << "the verb is recorded";
    EXPECT_EQ(controller->DoFrameItemVerb(-1, 1), 0) << "no such frame";
}

TEST_F(FrameItemCreationTest, TheInstallerMaySwitchToolControlsOff) {
    const int32_t frame = FrameOf(u"Kelto.ToolControl.1");
    ASSERT_GE(frame, 0);
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kFileGroups, u"10017", plat::RegistryValue::Dword(0)),
              plat::RegStatus::Success);
    plat::objects::CTestPicture* object = ObjectOfFrame(frame);
    ASSERT_NE(object, nullptr);
    // The verb is compared with what was there before, because creating the object may already
    // have run one.
    const int32_t before = object->LastVerb();
    // The call still returns 1 although the object sees no verb, so the return value does not tell
    // whether a verb ran.
    EXPECT_EQ(controller->DoFrameItemVerb(frame, 1), 1);
    EXPECT_EQ(object->LastVerb(), before) << "switched off: the verb does not run";
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kFileGroups, u"10017", plat::RegistryValue::Dword(1)),
              plat::RegStatus::Success);
    // With the value back at 1 verbs run again. Verb 0 reaches the object as OLEIVERB_SHOW, which
    // is -1 in OLE, and not as the 0 that was passed.
    EXPECT_EQ(controller->DoFrameItemVerb(frame, 0), 1);
    EXPECT_EQ(object->LastVerb(), plat::OLEIVERB_SHOW) << "verb 0 of a tool control shows it";
}

TEST_F(FrameItemCreationTest, AFailedVerbAsksTheHost) {
    const int32_t frame = FrameOf(plat::objects::kTestPictureProgId);
    ASSERT_GE(frame, 0);
    struct Case {
        int32_t answer;
        int32_t result;
        std::vector<int32_t> demands;
    };
    // Answers -1 and 6 come back as the verb's result with no demand to the host. Answers 13 and
    // 19 turn the result into 0 and raise one demand event, with 1 and 2 as its first argument.
    const Case cases[] = {{-1, -1, {}}, {13, 0, {1}}, {19, 0, {2}}, {6, 6, {}}};
    for (const Case& c : cases) {
        host.answer = c.answer;
        // Both logs are emptied for each case, so the checks below also show that a failed verb
        // asks the host exactly once.
        host.demands.clear();
        host.asked.clear();
        EXPECT_EQ(controller->DoFrameItemVerb(frame, -7), c.result) << c.answer;  // a verb the object refuses
        EXPECT_EQ(host.asked, (std::vector<uint32_t>{0x01011454})) << "the item's code for a failed verb";
        EXPECT_EQ(host.buttons, 1);
        EXPECT_EQ(host.demands, c.demands) << c.answer;
    }
}

}  // namespace
}  // namespace vlk
