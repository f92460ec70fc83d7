// Embedded objects added to a document by their ProgID or from picture files (embedded or
// linked) through IOleObjects, and the members of IOleObject that work on the object: its class
// and type, verbs, conversion to a static picture or another class, presentation values and a
// link's settings; every failed addition leaves neither a frame nor an item behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/objects/picture_contents.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "platform/util/global_memory.h"
#include "tests/support/icon_file_bytes.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

// These codes are compared with the control's last error or with a member's own return value,
// depending on the path. kNoClass shows up in three places here: an Add with an unregistered
// ProgID, a DoVerb number beyond the verb count, and a switch to the icon that can make no
// picture.
constexpr uint32_t kNoClass = 0x01011454;
constexpr uint32_t kNotCreated = 0x01011464;
constexpr uint32_t kStaticVerb = 0x01011452;
constexpr uint32_t kConvertFailed = 0x0101146E;
constexpr uint32_t kCaught = 0x0101000A;
constexpr uint32_t kLinkSourceFailed = 0x01011432;
// The class ids of this group differ only in their last byte. Each has to stay distinct, because
// SetUp registers and TearDown unregisters the classes by id.
constexpr plat::CLSID kProbeClsid{0x4B454C54, 0x00FE, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr char16_t kProbeProgId[] = u"Kelto.Probe.1";
// This class is registered with an empty user type name, which is what ActivateAs stumbles over
// while Convert does not.
constexpr plat::CLSID kNamelessClsid{0x4B454C54, 0x00FE, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr char16_t kNamelessProgId[] = u"Kelto.Nameless.1";
// Two ActiveX controls: one that may be UI-activated and one whose status says it may not.
constexpr plat::CLSID kControlClsid{0x4B454C54, 0x00FE, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 3}};
constexpr char16_t kControlProgId[] = u"Kelto.ProbeControl.1";
constexpr plat::CLSID kQuietControlClsid{0x4B454C54, 0x00FE, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 4}};
constexpr char16_t kQuietControlProgId[] = u"Kelto.QuietControl.1";

class OleFramesTest : public testing::FrameControllerFixture {
protected:
    // The base SetUp runs first because the controller used further down is inherited from it.
    void SetUp() override {
        FrameControllerFixture::SetUp();
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(),
                                                      {kProbeClsid, kProbeProgId, u"Probe", plat::objects::PictureKind::kEmbedded}),
                  plat::S_OK);
        using plat::objects::PictureKind;
        // The fields are class id, ProgID, user type name and kind. The quiet control adds a
        // fifth, its status bits, and OLEMISC_NOUIACTIVATE there is the only thing besides names
        // and ids that sets it apart from the other control.
        const plat::objects::StandInClass extra[] = {
            {kNamelessClsid, kNamelessProgId, u"", PictureKind::kEmbedded},
            {kControlClsid, kControlProgId, u"Probe Control", PictureKind::kControl},
            {kQuietControlClsid, kQuietControlProgId, u"Quiet Control", PictureKind::kControl, plat::OLEMISC_NOUIACTIVATE},
        };
        for (const plat::objects::StandInClass& standIn : extra) {
            ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(), standIn), plat::S_OK);
        }
        for (const plat::CLSID& control : {kControlClsid, kQuietControlClsid}) {
            // The braced id is plain ASCII, so widening it character by character gives the right
            // UTF-16 key name.
            const std::string braced = control.ToString();
            ASSERT_EQ(registry.CreateKey(plat::RegistryRoot::ClassesRoot,
                                         u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control"),
                      plat::RegStatus::Success);
        }
        // The raw pointer is taken before ownership moves to the controller. It lets a test change
        // the site's behaviour later and is valid only as long as the controller keeps this site.
        auto site = std::make_unique<FakeCaretSite>();
        caret = site.get();
        controller->SetCaretSite(std::move(site));
        CFrameCollection* collection = controller->GetCollectionOfKind(CDocFrame::kEmbeddedObject);
        ASSERT_NE(collection, nullptr);
        objects = collection->GetCollectionDispatch();
    }
    // The order matters: the collection reference is dropped and the items are deleted while their
    // classes are still registered, and only then are the classes taken out of the registry.
    void TearDown() override {
        objects = nullptr;
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        // This list has to match the classes registered in SetUp. A class added there and
        // forgotten here would stay in the class registry after the test.
        for (const plat::CLSID& clsid : {kProbeClsid, kNamelessClsid, kControlClsid, kQuietControlClsid}) {
            static_cast<void>(plat::TheClassRegistry().UnregisterClass(clsid));
        }
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }

    // The arguments are positional. The four missing ones are the icon settings (show as icon,
    // icon file, icon index, label), so activate lands in seventh place. A refused addition gives
    // an empty Object, which callers test before using it.
    Object Add(const char16_t* progId, bool activate = false, const char16_t* name = u"") {
        kelto::CMacroValue result;
        Call(*objects, u"Add", kMethod,
             {test::Text(name), test::Text(progId), test::Missing(), test::Missing(), test::Missing(), test::Missing(),
              test::Bool(activate)},
             result);
        return ObjectOf(result);
    }
    // Here the link flag comes third, and the icon settings that follow it are left off. As with
    // Add, a refused addition gives an empty Object.
    Object AddFromFile(const std::u16string& path, bool link, const char16_t* name = u"") {
        kelto::CMacroValue result;
        Call(*objects, u"AddFromFile", kMethod, {test::Text(name), test::Text(path.c_str()), test::Bool(link)}, result);
        return ObjectOf(result);
    }
    // A picture file of the extent (hundredths of a millimetre) in the test's temporary folder.
    static std::u16string PictureFile(const char* name, plat::gfx::Size extent) {
        // A second call with the same name overwrites the file, which the link test uses to change
        // a source behind the link's back.
        const std::string path = ::testing::TempDir() + name;
        plat::objects::PictureContents contents;
        contents.extent = extent;
        const std::vector<uint8_t> bytes = plat::objects::EncodePictureContents(contents);
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is complete before its path is handed to the caller.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // Each byte becomes one UTF-16 unit, which is right only for an ASCII path.
        return std::u16string(path.begin(), path.end());
    }
    static void PutText(kelto::CDispatchPart& object, const char16_t* name, const std::u16string& value) {
        kelto::CMacroValue result;
        Call(object, name, kelto::invoke_flag::kPropertyPut, {test::Text(value.c_str())}, result);
    }
    // The returned number is the member's own result code, or a block handle in the case of
    // GetSnapShot. Failures reported this way do not throw, unlike the property puts that tests
    // wrap in EXPECT_ANY_THROW.
    static int32_t Method(kelto::CDispatchPart& object, const char16_t* name, Arguments arguments) {
        kelto::CMacroValue result;
        Call(object, name, kMethod, arguments, result);
        return result.ToLong();
    }
    // The value travels as a double whatever the property's type, so flags, whole numbers and
    // block handles share this helper. A 32-bit value passes through a double without loss.
    static void Put(kelto::CDispatchPart& object, const char16_t* name, double value) {
        kelto::CMacroValue result;
        Call(object, name, kelto::invoke_flag::kPropertyPut, {test::Double(value)}, result);
    }
    // The item is looked up afresh through the frame's FrameID on each call, which is the slot
    // number the controller knows the frame by.
    CVadFrameInfo* ItemOf(kelto::CDispatchPart& object) {
        return controller->GetFrameOleItem(static_cast<int32_t>(Number(object, u"FrameID")));
    }
    // Gives null both when the frame has no item and when the item's object is not a test picture.
    // Tests ask again after each verb or conversion rather than keep the pointer, as the item may
    // by then hold a different object.
    plat::objects::CTestPicture* PictureOf(kelto::CDispatchPart& object) {
        CVadFrameInfo* item = ItemOf(object);
        return item != nullptr ? dynamic_cast<plat::objects::CTestPicture*>(item->GetObject()) : nullptr;
    }
    int32_t ItemCount() const { return frames->GetClientDocument()->GetItemCount(); }

    plat::Registry registry;
    // Declared after registry because it is built from it; members are destroyed in reverse order,
    // so it also goes before the registry does.
    test_support::ScopedRegistry scopedRegistry{registry};
    // Not owned: the controller holds the site, and SetUp fills this in.
    FakeCaretSite* caret = nullptr;
    Object objects;
};

TEST_F(OleFramesTest, AddMakesAFrameThatShowsTheObjectAsOneUndoStep) {
    const Object object = Add(plat::objects::kTestPictureProgId, false, u"絵");
    ASSERT_TRUE(object);
    const auto slot = static_cast<int32_t>(Number(*object, u"FrameID"));
    EXPECT_EQ(frames->GetFrameKind(slot), CDocFrame::kEmbeddedObject);
    EXPECT_EQ(Text(*object, u"name"), u"絵");
    // OLEType reads 1 for a link, 2 for an embedded object and 3 for a static picture throughout
    // these tests.
    EXPECT_EQ(Number(*object, u"OLEType"), 2);
    EXPECT_EQ(Text(*object, u"ProgID"), plat::objects::kTestPictureProgId);
    EXPECT_EQ(Text(*object, u"MainUserTypeName"), u"Kelto Test Picture");
    EXPECT_EQ(Number(*object, u"VerbCount"), 2);
    const CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrameIndex(), slot);
    // The item keeps its extent in hundredths of a millimetre, while the property reads in
    // millimetres, so an extent of 4000 reads as 40.
    EXPECT_DOUBLE_EQ(Number(*object, u"DataWidth"), item->GetNaturalExtent().width * 0.01);
    EXPECT_DOUBLE_EQ(Number(*object, u"Width"), Number(*object, u"DataWidth")) << "the frame takes the object's extent";
    EXPECT_DOUBLE_EQ(Number(*object, u"PresHeight"), Number(*object, u"DataHeight"));
    EXPECT_NE(Number(*object, u"AutoUpdate"), 0) << "an embedded object reads true";
    EXPECT_EQ(Text(*object, u"LinkFileName"), u"");

    kelto::CMacroValue last;
    // The last item is read before and after the undo, so that a reference left over from the
    // removed object would show up as a non-empty result.
    Call(*objects, u"xvlLastItem", kGet, {}, last);
    const Object lastItem = ObjectOf(last);
    ASSERT_TRUE(lastItem);
    EXPECT_EQ(Number(*lastItem, u"FrameID"), slot);

    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    // A single Undo has to take away the frame together with its object. Had Add recorded them as
    // separate steps, the count below would not drop to 0 after one call.
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Number(*objects, u"Count"), 0);
    kelto::CMacroValue gone;
    Call(*objects, u"xvlLastItem", kGet, {}, gone);
    EXPECT_FALSE(ObjectOf(gone)) << "the last object was taken back";
}

TEST_F(OleFramesTest, AFailedAddLeavesNoFrameAndNoItem) {
    struct Case {
        const char16_t* progId;
        bool activate;
        const char16_t* name;
        uint32_t lastError;
    };
    // The cases fail at different stages: the ProgID is not registered, the class is known but
    // refuses to make an object, and the name of 33 characters is turned down. The last one sets
    // no error code, so the empty result is the only sign of it.
    const Case cases[] = {
        {u"Kelto.NoSuchClass.1", false, u"", kNoClass},
        {u"Kelto.RefusingPicture.1", true, u"", kNotCreated},
        {plat::objects::kTestPictureProgId, false, u"123456789012345678901234567890123", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progId, c.progId + std::char_traits<char16_t>::length(c.progId)));
        // Cleared before each case, so that a code left by the case before cannot satisfy the
        // comparison, above all for the case that expects 0.
        document.control.SetLastError(0);
        EXPECT_FALSE(Add(c.progId, c.activate, c.name));
        EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), c.lastError);
        EXPECT_EQ(Number(*objects, u"Count"), 0);
        EXPECT_EQ(ItemCount(), 0) << "the item and its storage go with the frame";
    }
    // This makes the fake caret site refuse to anchor, so the addition fails late, when there is
    // already an item that has to be removed again.
    caret->anchors = false;
    EXPECT_FALSE(Add(plat::objects::kTestPictureProgId));
    EXPECT_EQ(ItemCount(), 0) << "a frame that cannot be anchored takes its item with it";
}

TEST_F(OleFramesTest, DoVerbPicksTheVerbFromItsArgument) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    struct Case {
        kelto::CMacroArgSpec verb;
        int32_t ran;
    };
    // A number above zero counts verbs from 1, so n runs the object's verb n - 1: 2 runs verb 1,
    // the one also found by the name Recolour. Zero opens, a negative number runs the primary
    // verb, a missing argument shows, and an unknown name falls back to the primary verb instead
    // of failing.
    const Case cases[] = {
        {test::Missing(), plat::OLEIVERB_SHOW},
        {test::Long(0), plat::OLEIVERB_OPEN},
        {test::Short(-1), plat::OLEIVERB_PRIMARY},
        {test::Long(2), 1},
        {test::Text(u"Recolour"), 1},
        {test::Text(u"No such verb"), plat::OLEIVERB_PRIMARY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Method(*object, u"DoVerb", {c.verb}), 0);
        // Fetched again for each case, since a verb has just run on the object.
        const plat::objects::CTestPicture* picture = PictureOf(*object);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->LastVerb(), c.ran);
    }
    // 3 would mean verb 2, but the object's VerbCount is 2 and its verbs are 0 and 1. An unknown
    // number is an error, whereas an unknown name is not.
    EXPECT_EQ(Method(*object, u"DoVerb", {test::Long(3)}), static_cast<int32_t>(kNoClass)) << "only two verbs";
}

TEST_F(OleFramesTest, ConvertToStaticFreezesTheObjectForGood) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    // The calls that must leave the object as it is come first, because turning it static cannot
    // be taken back by another Convert.
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"")}), 0);
    EXPECT_EQ(Number(*object, u"OLEType"), 2) << "an empty ProgID changes nothing";
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(plat::objects::kTestPictureProgId)}), 0) << "its own class";
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"Kelto.NoSuchClass.1")}), 0x0101146E);

    // Static is a reserved word here rather than a ProgID. It leaves the picture but takes away
    // the server: the type becomes 3, no verbs remain and the type name reads empty.
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"Static")}), 0);
    EXPECT_EQ(Number(*object, u"OLEType"), 3);
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"Static")}), 0) << "a static item does not apply: code 0";
    EXPECT_EQ(Method(*object, u"DoVerb", {test::Long(0)}), static_cast<int32_t>(kStaticVerb));
    EXPECT_EQ(Number(*object, u"VerbCount"), 0);
    EXPECT_EQ(Text(*object, u"MainUserTypeName"), u"");
}

TEST_F(OleFramesTest, PresentationSizesAboveZeroAndOffsetsOfAnySignAreStored) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    // Kept as the expected value for the first two cases, where zero and a negative size must
    // leave the width untouched.
    const double width = Number(*object, u"PresWidth");
    struct Case {
        const char16_t* name;
        double value;
        double read;
    };
    // Sizes are cut, not rounded, to hundredths: 12.349 is kept as 1234 hundredths and reads
    // 12.34. The limit above zero holds for sizes only, so the offset of -5 is stored as it is.
    // The row order counts twice: the refused widths come before the accepted one, and PresHeight
    // comes last for the undo below.
    const Case cases[] = {
        {u"PresWidth", 0, width},       {u"PresWidth", -3, width},      {u"PresWidth", 12.349, 12.34},
        {u"PresHoffset", -5, -5},       {u"PresVoffset", 2.5, 2.5},     {u"PresHeight", 7, 7},
    };
    for (const Case& c : cases) {
        Put(*object, c.name, c.value);
        // The fifth letter of the name (W, H or V) is enough to tell the cases apart in a failure
        // message. It is narrowed to char because a char16_t would not print as a letter.
        EXPECT_DOUBLE_EQ(Number(*object, c.name), c.read) << static_cast<char>(c.name[4]) << " " << c.value;
    }
    CUndoJournal* journal = document.control.GetUndoJournal();
    // The last write was PresHeight 7, so one Undo brings back the height that the object had when
    // it was added, which equals DataHeight.
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_DOUBLE_EQ(Number(*object, u"PresHeight"), Number(*object, u"DataHeight")) << "each write one step";
}

TEST_F(OleFramesTest, LinkMembersOfAnEmbeddedObject) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    // A value other than 0 is planted so that the check after the throw shows the put resets the
    // last error, not merely that nothing was ever set.
    document.control.SetLastError(7);
    kelto::CMacroValue result;
    EXPECT_ANY_THROW(Call(*object, u"LinkFileName", kelto::invoke_flag::kPropertyPut, {test::Text(u"a.pic")}, result));
    EXPECT_EQ(document.control.GetLastError(), 0);
    // BreakLink on an embedded object reports success and does nothing, so callers cannot tell
    // from the code whether a link was broken; OLEType tells them.
    EXPECT_EQ(Method(*object, u"BreakLink", {}), 0);
    EXPECT_EQ(Number(*object, u"OLEType"), 2) << "only a link breaks";

    Call(*object, u"xvlSourceURL", kelto::invoke_flag::kPropertyPut, {test::Text(u"http://example.org/a")}, result);
    Put(*object, u"xvlFileNameStatus", 3);
    EXPECT_EQ(Text(*object, u"xvlSourceURL"), u"http://example.org/a");
    EXPECT_EQ(Number(*object, u"xvlFileNameStatus"), 3);
    // The status was written after the URL, so this one step takes back the status and returns it
    // to its initial 0.
    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Number(*object, u"xvlFileNameStatus"), 0) << "each write one undo step";
    Call(*object, u"xvlSourceURL", kelto::invoke_flag::kPropertyPut, {test::Text(u"")}, result);
    EXPECT_EQ(Text(*object, u"xvlSourceURL"), u"") << "an empty URL clears it";
}

TEST_F(OleFramesTest, AddFromFileEmbedsOrLinksThePictureAsOneUndoStep) {
    const std::u16string path = PictureFile("from_file.ktp", {4000, 2000});
    struct Case {
        bool link;
        int32_t type;
        std::u16string linkFileName;
    };
    // The two rows differ in the expected type and in the link's file name: the embedded object
    // forgets where it came from, while the link reports the full path it was given.
    const Case cases[] = {{false, 2, u""}, {true, 1, path}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link ? "linked" : "embedded");
        const Object object = AddFromFile(path, c.link, u"絵");
        ASSERT_TRUE(object);
        EXPECT_EQ(Text(*object, u"name"), u"絵");
        EXPECT_EQ(Number(*object, u"OLEType"), c.type);
        EXPECT_FALSE(Text(*object, u"ProgID").empty());
        // The file's extent of 4000 by 2000 hundredths of a millimetre reads as 40 by 20
        // millimetres, in both the embedded and the linked case.
        EXPECT_DOUBLE_EQ(Number(*object, u"DataWidth"), 40);
        EXPECT_DOUBLE_EQ(Number(*object, u"Height"), 20) << "the frame takes the file's extent";
        EXPECT_EQ(Text(*object, u"LinkFileName"), c.linkFileName);
        kelto::CMacroValue last;
        Call(*objects, u"xvlLastItem", kGet, {}, last);
        ASSERT_TRUE(ObjectOf(last));
        EXPECT_EQ(Number(*ObjectOf(last), u"FrameID"), Number(*object, u"FrameID"));
        // Besides checking the single step, this empties the document again, so the next case
        // starts with no objects and may reuse the same name.
        ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(Number(*objects, u"Count"), 0);
    }
    const Object embedded = AddFromFile(path, false);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(Text(*embedded, u"ProgID"), plat::objects::kTestPictureProgId);
}

TEST_F(OleFramesTest, AFailedAddFromFileLeavesNoFrameAndNoItem) {
    const std::u16string picture = PictureFile("good.ktp", {3000, 3000});
    const std::string unknown = ::testing::TempDir() + "unknown.zzq";
    // Neither the extension nor the content belongs to a registered picture class, so the file
    // exists but nothing can be made of it.
    std::ofstream(unknown, std::ios::binary) << "no picture";
    struct Case {
        std::u16string path;
        bool link;
        const char16_t* name;
        uint32_t lastError;
    };
    // The missing and the unknown file are tried both embedded and linked, since a link could
    // otherwise be made without its source ever being read. The last case uses a good picture, so
    // the 33-character name alone is what stops it, again without an error code.
    const Case cases[] = {
        {u"/no/such/folder/none.ktp", false, u"", kNotCreated},
        {u"/no/such/folder/none.ktp", true, u"", kNotCreated},
        {std::u16string(unknown.begin(), unknown.end()), false, u"", kNotCreated},
        {std::u16string(unknown.begin(), unknown.end()), true, u"", kNotCreated},
        {u"", false, u"", kNotCreated},
        {picture, false, u"123456789012345678901234567890123", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // Cleared for each case, so that the code compared below can only come from this addition.
        document.control.SetLastError(0);
        EXPECT_FALSE(AddFromFile(c.path, c.link, c.name));
        EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), c.lastError);
        EXPECT_EQ(Number(*objects, u"Count"), 0);
        EXPECT_EQ(ItemCount(), 0);
    }
}

TEST_F(OleFramesTest, LinkSettingsAndSourceOfALinkedPicture) {
    const std::u16string first = PictureFile("first.ktp", {4000, 2000});
    const std::u16string second = PictureFile("second.ktp", {3000, 3000});
    const Object link = AddFromFile(first, true);
    ASSERT_TRUE(link);
    EXPECT_NE(Number(*link, u"AutoUpdate"), 0) << "a new link follows its source";
    EXPECT_EQ(Number(*link, u"LinkLock"), 0);
    struct Step {
        const char16_t* name;
        double value;
        bool autoUpdate;
        bool locked;
    };
    // The steps work on one link and build on each other. Locking does not alter AutoUpdate,
    // AutoUpdate can be changed while locked, and unlocking keeps the value written in the
    // meantime.
    const Step steps[] = {
        {u"LinkLock", 1, true, true},
        {u"AutoUpdate", 0, false, true},
        {u"AutoUpdate", 1, true, true},  // stored while locked
        {u"LinkLock", 0, true, false},
    };
    for (const Step& step : steps) {
        Put(*link, step.name, step.value);
        EXPECT_EQ(Number(*link, u"AutoUpdate") != 0, step.autoUpdate);
        EXPECT_EQ(Number(*link, u"LinkLock") != 0, step.locked);
    }

    // A new source takes effect at once: the width becomes 30 from the second file's 3000, with no
    // call to UpdateFromServer.
    PutText(*link, u"LinkFileName", second);
    EXPECT_EQ(Text(*link, u"LinkFileName"), second);
    EXPECT_DOUBLE_EQ(Number(*link, u"DataWidth"), 30) << "the picture of the new source";
    document.control.SetLastError(0);
    kelto::CMacroValue result;
    // A source that cannot be opened makes the put throw and sets the last error, and the link
    // still names the earlier file afterwards.
    EXPECT_ANY_THROW(
        Call(*link, u"LinkFileName", kelto::invoke_flag::kPropertyPut, {test::Text(u"/no/such/folder/none.ktp")}, result));
    EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), kLinkSourceFailed);
    EXPECT_EQ(Text(*link, u"LinkFileName"), second) << "the old source stays";

    // The file is overwritten under the same path with an extent of 2000 by 1000. The width goes
    // from 30 to 20 only at the update made after unlocking.
    static_cast<void>(PictureFile("second.ktp", {2000, 1000}));  // the source changes
    Put(*link, u"LinkLock", 1);
    // The return value is ignored on purpose, because the width shows whether the update happened.
    Method(*link, u"UpdateFromServer", {});
    EXPECT_DOUBLE_EQ(Number(*link, u"DataWidth"), 30) << "a locked link keeps its picture";
    Put(*link, u"LinkLock", 0);
    Method(*link, u"UpdateFromServer", {});
    EXPECT_DOUBLE_EQ(Number(*link, u"DataWidth"), 20);

    const Object embedded = AddFromFile(first, false);
    ASSERT_TRUE(embedded);
    // These puts neither throw nor change anything on an embedded object. AutoUpdate goes on
    // reading true and LinkLock goes on reading 0.
    Put(*embedded, u"AutoUpdate", 0);
    Put(*embedded, u"LinkLock", 1);
    EXPECT_NE(Number(*embedded, u"AutoUpdate"), 0) << "only a link takes the settings";
    EXPECT_EQ(Number(*embedded, u"LinkLock"), 0);

    // Breaking a real link leaves a static picture of type 3, not an embedded object of type 2,
    // and the source path is gone.
    EXPECT_EQ(Method(*link, u"BreakLink", {}), 0);
    EXPECT_EQ(Number(*link, u"OLEType"), 3);
    EXPECT_EQ(Text(*link, u"LinkFileName"), u"");
}

TEST_F(OleFramesTest, ConvertAndActivateAsTakeTheObjectToAnotherClass) {
    struct Case {
        const char16_t* member;
        const char16_t* progId;
        uint32_t result;
        const char16_t* classAfter;
    };
    // Both members take the same ProgIDs but report failure with different codes: Convert gives
    // kConvertFailed, ActivateAs gives kCaught. In each failing row the object has to keep its
    // original class, and asking for the class it already has succeeds.
    const Case cases[] = {
        {u"Convert", kProbeProgId, 0, kProbeProgId},
        {u"ActivateAs", kProbeProgId, 0, kProbeProgId},
        {u"Convert", u"Kelto.RefusingPicture.1", kConvertFailed, plat::objects::kTestPictureProgId},
        {u"ActivateAs", u"Kelto.RefusingPicture.1", kCaught, plat::objects::kTestPictureProgId},
        {u"Convert", u"Kelto.NoSuchClass.1", kConvertFailed, plat::objects::kTestPictureProgId},
        {u"ActivateAs", u"Kelto.NoSuchClass.1", kCaught, plat::objects::kTestPictureProgId},
        {u"ActivateAs", plat::objects::kTestPictureProgId, 0, plat::objects::kTestPictureProgId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progId, c.progId + std::char_traits<char16_t>::length(c.progId)));
        // A new object for each case, so that a class change that worked in one row does not
        // become the starting point of the next.
        const Object object = Add(plat::objects::kTestPictureProgId);
        ASSERT_TRUE(object);
        ASSERT_EQ(Method(*object, u"DoVerb", {test::Text(u"Recolour")}), 0);  // an edit the change keeps
        // Copied by value before the change, because the object behind PictureOf may be replaced
        // by it. The comparison at the end shows that the contents survive a successful change as
        // well as a refused one.
        const plat::gfx::Colour colour = PictureOf(*object)->Contents().colour;
        EXPECT_EQ(static_cast<uint32_t>(Method(*object, c.member, {test::Text(c.progId)})), c.result);
        EXPECT_EQ(Text(*object, u"ProgID"), c.classAfter);
        EXPECT_EQ(Number(*object, u"OLEType"), 2);
        ASSERT_NE(PictureOf(*object), nullptr);
        EXPECT_EQ(PictureOf(*object)->Contents().colour, colour);
    }
}


TEST_F(OleFramesTest, AControlThatMayNotBeUiActivatedRunsOnlyVerbsAboveZero) {
    struct Case {
        const char16_t* progId;
        kelto::CMacroArgSpec verb;
        int32_t ranAfter;  // the control's last verb afterwards
    };
    // The order matters for the quiet control. Its first row runs verb 1, and the next two expect
    // the last verb still to be 1, which proves that show and open did not run. The ordinary
    // control then shows that the same two arguments do run when the status allows it.
    const Case cases[] = {
        {kQuietControlProgId, test::Long(2), 1},  // verb 1 runs
        {kQuietControlProgId, test::Missing(), 1},  // the show verb does not
        {kQuietControlProgId, test::Long(0), 1},    // nor does the open verb
        {kControlProgId, test::Missing(), plat::OLEIVERB_SHOW},
        {kControlProgId, test::Long(0), plat::OLEIVERB_OPEN},
    };
    Object quiet;
    Object control;
    for (const Case& c : cases) {
        // This compares addresses, not text. It works because the table holds the very constants
        // declared above; a literal with the same letters would be taken for the other control.
        Object& object = c.progId == kQuietControlProgId ? quiet : control;
        // Each control is added at its first row and reused afterwards, so its last verb carries
        // over from row to row.
        if (!object) object = Add(c.progId);
        ASSERT_TRUE(object);
        EXPECT_EQ(Method(*object, u"DoVerb", {c.verb}), 0) << "a verb left undone is no failure";
        ASSERT_NE(PictureOf(*object), nullptr);
        EXPECT_EQ(PictureOf(*object)->LastVerb(), c.ranAfter);
    }
}

TEST_F(OleFramesTest, ActivateAsNeedsTheObjectsUserType) {
    const Object nameless = Add(kNamelessProgId);
    ASSERT_TRUE(nameless);
    // The class has no user type name and the registry offers no substitute yet, so the built-in
    // text for an unknown type is read.
    EXPECT_EQ(Text(*nameless, u"MainUserTypeName"), u"不明");
    // ActivateAs gives up when the object has no user type name and leaves the class unchanged,
    // while Convert to the same ProgID goes through.
    EXPECT_EQ(static_cast<uint32_t>(Method(*nameless, u"ActivateAs", {test::Text(kProbeProgId)})), kCaught);
    EXPECT_EQ(Text(*nameless, u"ProgID"), kNamelessProgId);
    EXPECT_EQ(Method(*nameless, u"Convert", {test::Text(kProbeProgId)}), 0) << "a conversion needs no name";
    EXPECT_EQ(Text(*nameless, u"ProgID"), kProbeProgId);

    // Written only now, because the first half of the test needs the value to be absent. It
    // replaces the built-in text for objects whose class has no name.
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::ClassesRoot, u"SoftWare\\Microsoft\\OLE2\\UnknownUserType", u"",
                                plat::RegistryValue::String(u"何か")),
              plat::RegStatus::Success);
    const Object other = Add(kNamelessProgId);
    ASSERT_TRUE(other);
    EXPECT_EQ(Text(*other, u"MainUserTypeName"), u"何か") << "the registry's name for an unknown type";
}

TEST_F(OleFramesTest, ObjectGivesTheDispatchOfObjectsThatOfferOne) {
    const Object picture = Add(plat::objects::kTestPictureProgId);
    const Object control = Add(kControlProgId);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(control);
    kelto::CMacroValue none;
    // Reading Object from something that offers no dispatch is not an error to the macro: the
    // result stays empty and only the item's status tells why.
    Call(*picture, u"Object", kGet, {}, none);
    EXPECT_EQ(none.GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(ItemOf(*picture)->GetStatus(), -145);

    kelto::CMacroValue offered;
    Call(*control, u"Object", kGet, {}, offered);
    ASSERT_EQ(offered.GetType(), kelto::macro_type::kObject);
    const auto dispatch = plat::QueryInterfaceOrNull<plat::IDispatch>(offered.GetObject(), plat::IID_IDispatch);
    ASSERT_TRUE(dispatch);
    plat::Variant colour;
    // Reading a property through the dispatch and comparing it with the picture's own colour shows
    // that the dispatch belongs to this control and not just to some object.
    ASSERT_EQ(dispatch->Invoke(plat::objects::kColourPropertyId, 0, plat::DISPATCH_PROPERTYGET, {}, &colour), plat::S_OK);
    EXPECT_EQ(static_cast<plat::gfx::Colour>(colour.intValue), PictureOf(*control)->Contents().colour);
}

// A map block of one region that covers the whole object and leads to the address.
std::vector<uint8_t> WholeObjectMap(char16_t address) {
    // The zero fill also supplies the terminator. The address begins at byte 28 and holds two
    // characters of two bytes each, so it ends at 28 + 4 = 32, exactly the size of the block.
    std::vector<uint8_t> block(32, 0);
    // The block begins with its own length. It has to agree with the memory really there, and the
    // map test writes 33 here to get a block refused.
    plat::StoreLittle<uint32_t>(block.data(), static_cast<uint32_t>(block.size()));
    plat::StoreLittle<int16_t>(block.data() + 4, 1);
    // The position of the region, counted from the start of the block. The region's kind, address
    // length and address then sit at bytes 17, 20 and 28.
    plat::StoreLittle<uint32_t>(block.data() + 12, 16);
    block[17] = 4;                                     // the whole object
    plat::StoreLittle<int16_t>(block.data() + 20, 2);  // the address and its terminator
    plat::StoreLittle<uint16_t>(block.data() + 28, address);
    return block;
}

// The caller owns the block and has to free it with GlobalFree, also after passing it to a
// property.
plat::GlobalHandle BlockOf(const std::vector<uint8_t>& bytes) {
    const plat::GlobalHandle block = plat::GlobalAlloc(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(plat::GlobalLock(block)));
    static_cast<void>(plat::GlobalUnlock(block));
    return block;
}

std::vector<uint8_t> BytesOf(plat::GlobalHandle block) {
    const auto* data = static_cast<const uint8_t*>(plat::GlobalLock(block));
    // A handle that is no longer live cannot be locked, so it reads as an empty vector instead of
    // failing the test here.
    if (data == nullptr) return {};
    // The bytes are copied out, so they can still be compared after the block itself has been
    // freed.
    std::vector<uint8_t> bytes(data, data + plat::GlobalSize(block));
    static_cast<void>(plat::GlobalUnlock(block));
    return bytes;
}

TEST_F(OleFramesTest, TheClickableMapTravelsByGlobalBlock) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    EXPECT_EQ(Number(*object, u"xvlClickableMap"), 0) << "no map yet";
    const std::vector<uint8_t> map = WholeObjectMap(u'a');
    const plat::GlobalHandle given = BlockOf(map);
    // The handle is an integer in this platform layer and goes through the property as a double,
    // then comes back the same way.
    Put(*object, u"xvlClickableMap", static_cast<double>(given));
    static_cast<void>(plat::GlobalFree(given));  // the frame keeps a copy
    const auto read = static_cast<plat::GlobalHandle>(Number(*object, u"xvlClickableMap"));
    ASSERT_NE(read, 0u);
    EXPECT_EQ(BytesOf(read), map);

    std::vector<uint8_t> tooLong = WholeObjectMap(u'b');
    // One more than the 32 bytes the block really has, so reading by the stated length would run
    // past its end.
    plat::StoreLittle<uint32_t>(tooLong.data(), 33);
    std::vector<uint8_t> broken = WholeObjectMap(u'b');
    plat::StoreLittle<uint32_t>(broken.data() + 12, 40);  // the region lies outside the block
    // The third block has two bytes, too few to hold even the four-byte length at the start.
    const plat::GlobalHandle refused[] = {BlockOf(tooLong), BlockOf(broken), BlockOf({1, 0})};
    for (const plat::GlobalHandle block : refused) {
        Put(*object, u"xvlClickableMap", static_cast<double>(block));
        // The test frees its own blocks after each put, because a refused block is not taken over
        // either.
        static_cast<void>(plat::GlobalFree(block));
    }
    // The handle was freed earlier, so it now names nothing. It is refused like the malformed
    // blocks, and the map stored at first is still there.
    Put(*object, u"xvlClickableMap", static_cast<double>(given));  // no longer a live block
    EXPECT_EQ(BytesOf(static_cast<plat::GlobalHandle>(Number(*object, u"xvlClickableMap"))), map) << "nothing bad is taken";
    // The read just above made a new copy and freed the one handed out before it. A macro must
    // therefore finish with a handle before it reads the property again.
    EXPECT_EQ(plat::GlobalSize(read), 0u) << "each read frees the copy of the read before";

    Put(*object, u"xvlClickableMap", 0);
    EXPECT_EQ(Number(*object, u"xvlClickableMap"), 0) << "0 clears the map";
    // The clearing was the last write, so one Undo brings the first map back in full.
    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(BytesOf(static_cast<plat::GlobalHandle>(Number(*object, u"xvlClickableMap"))), map) << "one undo step";
}

TEST_F(OleFramesTest, GetSnapShotHandsOutThePictureInTheSnapshotForm) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    const auto first = static_cast<plat::GlobalHandle>(Method(*object, u"GetSnapShot", {}));
    ASSERT_NE(first, 0u);
    // Taken before the second call, since that call frees the first block and leaves nothing to
    // compare with.
    const std::vector<uint8_t> bytes = BytesOf(first);
    EXPECT_FALSE(bytes.empty());
    const auto second = static_cast<plat::GlobalHandle>(Method(*object, u"GetSnapShot", {}));
    ASSERT_NE(second, 0u);
    EXPECT_EQ(BytesOf(second), bytes) << "the same picture again";
    EXPECT_EQ(plat::GlobalSize(first), 0u) << "each call frees the block of the call before";

    // The snapshot does not depend on a live server: after the conversion the item still has a
    // picture to hand out.
    ASSERT_EQ(Method(*object, u"Convert", {test::Text(u"Static")}), 0);
    EXPECT_NE(Method(*object, u"GetSnapShot", {}), 0) << "a static picture still has its picture";
}

TEST_F(OleFramesTest, TheIconSettingsOfAddStayInTheItemsIconRecord) {
    kelto::CMacroValue added;
    // The third argument is false, so the file, index and label are recorded without being used
    // for display. The index 70001 is chosen because it does not fit in 16 bits.
    Call(*objects, u"Add", kMethod,
         {test::Text(u""), test::Text(plat::objects::kTestPictureProgId), test::Bool(false), test::Text(u"app.ico"),
          test::Long(70001), test::Text(u"絵の名")},
         added);
    const Object object = ObjectOf(added);
    ASSERT_TRUE(object);
    EXPECT_EQ(Number(*object, u"displayAsIcon"), 0) << "no icon asked for: the content shows";
    struct Read {
        const char16_t* name;
        std::u16string text;
    };
    // With the icon not shown, the file name and label read back as given, but the index reads -1
    // whatever the record holds. Each of the reads sets the same status on the item.
    const Read reads[] = {{u"iconFileName", u"app.ico"}, {u"iconLabel", u"絵の名"}, {u"iconIndex", u"-1"}};
    for (const Read& read : reads) {
        EXPECT_EQ(Text(*object, read.name), read.text);
        EXPECT_EQ(ItemOf(*object)->GetStatus(), -143) << "not shown as an icon";
    }
    ASSERT_NE(ItemOf(*object)->GetIconData(), nullptr);
    // Add wraps the index instead of refusing it: 70001 - 65536 = 4465. The property put at the
    // end of this test is stricter.
    EXPECT_EQ(ItemOf(*object)->GetIconData()->GetIconIndex(), 70001 - 65536) << "the index is kept in 16 bits";

    PutText(*object, u"iconFileName", u"other.ico");
    PutText(*object, u"iconLabel", u"");
    Put(*object, u"iconIndex", -3);
    EXPECT_EQ(ItemOf(*object)->GetStatus(), 1);
    // The flag is set directly on the item, without building an icon picture, just to show that
    // the index reads its stored value once the object counts as shown as an icon.
    ItemOf(*object)->SetDisplayAsIconFlag(true);
    EXPECT_EQ(Text(*object, u"iconFileName"), u"other.ico");
    EXPECT_EQ(Text(*object, u"iconLabel"), u"");
    EXPECT_EQ(Number(*object, u"iconIndex"), -3);
    EXPECT_EQ(ItemOf(*object)->GetStatus(), 1);
    kelto::CMacroValue result;
    // 40000 is above 32767, the largest signed 16-bit number. Unlike Add, the put throws and
    // leaves -3 in place.
    EXPECT_ANY_THROW(Call(*object, u"iconIndex", kelto::invoke_flag::kPropertyPut, {test::Long(40000)}, result));
    EXPECT_EQ(Number(*object, u"iconIndex"), -3) << "a value beyond 16 bits changes nothing";
}

TEST_F(OleFramesTest, AnObjectAddedAsAnIconShowsItsIconPictureAndSwitchesBothWays) {
    // The folder object has to live through the whole test, because the icon file in it is used
    // again for the later additions.
    const test_support::TempFolder folder("ole-frames-icon");
    const std::u16string iconFile = test_support::WriteIconFile(folder.Path() / "app.ico", 0x10A040);
    // The third argument asks for the icon at the moment of adding. The file and label vary
    // between the calls, and the index stays 0.
    const auto addIconic = [this](const std::u16string& file, const char16_t* label) {
        kelto::CMacroValue added;
        Call(*objects, u"Add", kMethod,
             {test::Text(u""), test::Text(plat::objects::kTestPictureProgId), test::Bool(true), test::Text(file.c_str()),
              test::Long(0), test::Text(label)},
             added);
        return ObjectOf(added);
    };
    const Object object = addIconic(iconFile, u"絵の名");
    ASSERT_TRUE(object);
    CVadFrameInfo* item = ItemOf(*object);
    EXPECT_EQ(Number(*object, u"displayAsIcon"), 1);
    EXPECT_EQ(Text(*object, u"iconFileName"), iconFile);
    EXPECT_EQ(Text(*object, u"iconLabel"), u"絵の名");
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_ICON);
    // The icon is kept as a metafile picture block, and its own extents are the reference for the
    // item's natural and saved extents below.
    ASSERT_EQ(item->GetPresentation().tymed, plat::TYMED_MFPICT);
    const std::optional<plat::gfx::MetafilePict> icon = plat::gfx::ReadMetafilePictBlock(item->GetPresentation().hGlobal);
    ASSERT_TRUE(icon);
    const plat::gfx::Size iconExtent{icon->xExt, icon->yExt};
    EXPECT_EQ(item->GetNaturalExtent(), iconExtent) << "the frame takes the icon's size";
    EXPECT_EQ(item->GetSavedExtent(), iconExtent);

    Put(*object, u"displayAsIcon", 0);
    EXPECT_EQ(Number(*object, u"displayAsIcon"), 0);
    EXPECT_EQ(item->GetStatus(), 1);
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_CONTENT);
    // The stored presentation has to change along with the item's aspect; otherwise the frame
    // would still hold the icon picture while claiming to show content.
    EXPECT_EQ(item->GetPresentationFormat().aspect, plat::DVASPECT_CONTENT);
    const plat::gfx::Size content = item->GetNaturalExtent();
    EXPECT_NE(content, iconExtent) << "the object's own size again";
    Put(*object, u"displayAsIcon", 0);
    // Writing the value that is already set counts as success and is not reported as a failed
    // switch.
    EXPECT_EQ(item->GetStatus(), 1) << "no change: nothing to switch";

    // A label that gives no picture: the switch fails and the content stays.
    PutText(*object, u"iconLabel", u"");
    // Cleared first so that the code checked after the throw comes from the failed switch.
    document.control.SetLastError(0);
    kelto::CMacroValue result;
    EXPECT_ANY_THROW(Call(*object, u"displayAsIcon", kelto::invoke_flag::kPropertyPut, {test::Bool(true)}, result));
    EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), kNoClass);
    EXPECT_EQ(item->GetStatus(), -139);
    EXPECT_EQ(Number(*object, u"displayAsIcon"), 0);
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_CONTENT);

    // The failed attempt leaves nothing behind that blocks a later one: with a label in place
    // again, the same object switches to its icon.
    PutText(*object, u"iconLabel", u"二度目");
    Put(*object, u"displayAsIcon", 1);
    EXPECT_EQ(Number(*object, u"displayAsIcon"), 1);
    EXPECT_EQ(item->GetDrawAspect(), plat::DVASPECT_ICON);

    // A file that gives no icon shows the generic one, which the record then names.
    const Object fallback = addIconic(u"no-such.ico", u"絵");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(Number(*fallback, u"displayAsIcon"), 1);
    // The record is rewritten to name the icon really shown, so the file name passed to Add is
    // lost in this case.
    EXPECT_EQ(Text(*fallback, u"iconFileName"), u"OLE2.DLL");
    EXPECT_EQ(Number(*fallback, u"iconIndex"), 0);
    // Without a label no picture can be made: the object shows its content.
    const Object unlabelled = addIconic(iconFile, u"");
    // Add treats an icon that cannot be made more mildly than the property does: the object is
    // still added and shows its content, whereas the displayAsIcon put throws.
    ASSERT_TRUE(unlabelled);
    EXPECT_EQ(Number(*unlabelled, u"displayAsIcon"), 0);
    EXPECT_EQ(ItemOf(*unlabelled)->GetDrawAspect(), plat::DVASPECT_CONTENT);
    // AddFromFile takes the icon arguments as Add does.
    kelto::CMacroValue fromFile;
    // The icon arguments follow the link flag here: show as icon, icon file, index, label. The
    // path string made inside the call lives until the statement ends, so the pointer taken from
    // it stays valid for the call.
    Call(*objects, u"AddFromFile", kMethod,
         {test::Text(u""), test::Text(PictureFile("iconic.ktp", {4000, 2000}).c_str()), test::Bool(false), test::Bool(true),
          test::Text(iconFile.c_str()), test::Long(0), test::Text(u"ファイル")},
         fromFile);
    const Object filed = ObjectOf(fromFile);
    ASSERT_TRUE(filed);
    EXPECT_EQ(Number(*filed, u"displayAsIcon"), 1);
    EXPECT_EQ(ItemOf(*filed)->GetDrawAspect(), plat::DVASPECT_ICON);
}

TEST_F(OleFramesTest, ConvertListAndEditListNameTheClassesThatReadTheObjectsFormat) {
    const auto classKey = [](const plat::CLSID& clsid) {
        const std::string braced = clsid.ToString();
        return u"CLSID\\" + std::u16string(braced.begin(), braced.end());
    };
    // ASSERT_EQ leaves only this lambda when it fails, not the test around it.
    const auto set = [this](const std::u16string& key, const char16_t* text) {
        ASSERT_EQ(registry.SetValue(plat::RegistryRoot::ClassesRoot, key, u"", plat::RegistryValue::String(text)),
                  plat::RegStatus::Success);
    };
    set(classKey(plat::objects::kTestPictureClsid) + u"\\DataFormats\\DefaultFile", u"KeltoPicture");
    set(classKey(kProbeClsid), u"Probe");
    set(classKey(kProbeClsid) + u"\\Conversion\\Readable\\Main", u"Other,KeltoPicture");
    // The registry now says that the test picture's default file format is KeltoPicture and that
    // Probe can read it, with the format standing second in Probe's comma-separated list. Each
    // entry of that list therefore has to be looked at, not only the first.
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    struct Case {
        const char16_t* member;
        std::vector<std::u16string> types;
        std::vector<std::u16string> progIds;
    };
    // Probe is registered as reading the format, which is enough for converting but not for
    // editing in place of the original class, so it appears in the first list only. The object's
    // own class comes first in both.
    const Case cases[] = {
        {u"ConvertList", {u"Kelto Test Picture", u"Probe"}, {plat::objects::kTestPictureProgId, kProbeProgId}},
        {u"EditList", {u"Kelto Test Picture"}, {plat::objects::kTestPictureProgId}},
    };
    for (const Case& c : cases) {
        kelto::CMacroValue formats;
        kelto::CMacroValue progIds;
        kelto::CMacroValue result;
        // Both lists come back through arguments passed by reference, while the return value
        // carries only the result code. Entry i of the type names belongs to entry i of the
        // ProgIDs.
        Call(*object, c.member, kMethod,
             {kelto::CMacroArgSpec().SetValueRef(&formats), kelto::CMacroArgSpec().SetValueRef(&progIds)}, result);
        EXPECT_EQ(result.ToLong(), 0);
        ASSERT_NE(formats.GetArray(), nullptr);
        ASSERT_NE(progIds.GetArray(), nullptr);
        for (size_t i = 0; i < c.types.size(); ++i) {
            kelto::CMacroString type;
            kelto::CMacroString progId;
            formats.GetArray()->Slot(static_cast<int32_t>(i)).ToString(type);
            progIds.GetArray()->Slot(static_cast<int32_t>(i)).ToString(progId);
            EXPECT_EQ(std::u16string(type.View()), c.types[i]);
            EXPECT_EQ(std::u16string(progId.View()), c.progIds[i]);
        }
        // The loop checks just the expected entries, so the counts are compared too, to catch
        // classes listed beyond them.
        EXPECT_EQ(formats.GetArray()->Count(), c.types.size());
        EXPECT_EQ(progIds.GetArray()->Count(), c.types.size());
    }
}

TEST_F(OleFramesTest, ALinkNamesItsSourcesClass) {
    const std::u16string path = PictureFile("linked_class.ktp", {4000, 2000});
    const Object link = AddFromFile(path, true);
    ASSERT_TRUE(link);
    // Only a path was given, so the class and its type name have to come from the linked file. The
    // object is still a link, as type 1 shows, and not an embedded object of that class.
    EXPECT_EQ(Text(*link, u"ProgID"), plat::objects::kTestPictureProgId);
    EXPECT_EQ(Text(*link, u"MainUserTypeName"), u"Kelto Test Picture");
    EXPECT_EQ(Number(*link, u"OLEType"), 1);
}

}  // namespace
}  // namespace vlk
