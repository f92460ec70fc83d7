// Embedded objects added to a document by their ProgID through IOleObjects, and the members of
// IOleObject that work on the object: its class and type, verbs, conversion to a static picture
// and presentation values; every failed Add leaves neither a frame nor an item behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

constexpr uint32_t kNoClass = 0x01011454;
constexpr uint32_t kNotCreated = 0x01011464;
constexpr uint32_t kStaticVerb = 0x01011452;

class OleFramesTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        auto site = std::make_unique<FakeCaretSite>();
        caret = site.get();
        controller->SetCaretSite(std::move(site));
        CFrameCollection* collection = controller->GetCollectionOfKind(CDocFrame::kEmbeddedObject);
        ASSERT_NE(collection, nullptr);
        objects = collection->GetCollectionDispatch();
    }
    void TearDown() override {
        objects = nullptr;
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }

    Object Add(const char16_t* progId, bool activate = false, const char16_t* name = u"") {
        kelto::CMacroValue result;
        Call(*objects, u"Add", kMethod,
             {test::Text(name), test::Text(progId), test::Missing(), test::Missing(), test::Missing(), test::Missing(),
              test::Bool(activate)},
             result);
        return ObjectOf(result);
    }
    static int32_t Method(kelto::CDispatchPart& object, const char16_t* name, Arguments arguments) {
        kelto::CMacroValue result;
        Call(object, name, kMethod, arguments, result);
        return result.ToLong();
    }
    static void Put(kelto::CDispatchPart& object, const char16_t* name, double value) {
        kelto::CMacroValue result;
        Call(object, name, kelto::invoke_flag::kPropertyPut, {test::Double(value)}, result);
    }
    CVadFrameInfo* ItemOf(kelto::CDispatchPart& object) {
        return controller->GetFrameOleItem(static_cast<int32_t>(Number(object, u"FrameID")));
    }
    plat::objects::CTestPicture* PictureOf(kelto::CDispatchPart& object) {
        CVadFrameInfo* item = ItemOf(object);
        return item != nullptr ? dynamic_cast<plat::objects::CTestPicture*>(item->GetObject()) : nullptr;
    }
    int32_t ItemCount() const { return frames->GetClientDocument()->GetItemCount(); }

    FakeCaretSite* caret = nullptr;
    Object objects;
};

TEST_F(OleFramesTest, AddMakesAFrameThatShowsTheObjectAsOneUndoStep) {
    const Object object = Add(plat::objects::kTestPictureProgId, false, u"絵");
    ASSERT_TRUE(object);
    const auto slot = static_cast<int32_t>(Number(*object, u"FrameID"));
    EXPECT_EQ(frames->GetFrameKind(slot), CDocFrame::kEmbeddedObject);
    EXPECT_EQ(Text(*object, u"name"), u"絵");
    EXPECT_EQ(Number(*object, u"OLEType"), 2);
    EXPECT_EQ(Text(*object, u"ProgID"), plat::objects::kTestPictureProgId);
    EXPECT_EQ(Text(*object, u"MainUserTypeName"), u"Kelto Test Picture");
    EXPECT_EQ(Number(*object, u"VerbCount"), 2);
    const CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrameIndex(), slot);
    EXPECT_DOUBLE_EQ(Number(*object, u"DataWidth"), item->GetNaturalExtent().width * 0.01);
    EXPECT_DOUBLE_EQ(Number(*object, u"Width"), Number(*object, u"DataWidth")) << "the frame takes the object's extent";
    EXPECT_DOUBLE_EQ(Number(*object, u"PresHeight"), Number(*object, u"DataHeight"));
    EXPECT_NE(Number(*object, u"AutoUpdate"), 0) << "an embedded object reads true";
    EXPECT_EQ(Text(*object, u"LinkFileName"), u"");

    kelto::CMacroValue last;
    Call(*objects, u"xvlLastItem", kGet, {}, last);
    const Object lastItem = ObjectOf(last);
    ASSERT_TRUE(lastItem);
    EXPECT_EQ(Number(*lastItem, u"FrameID"), slot);

    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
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
    const Case cases[] = {
        {u"Kelto.NoSuchClass.1", false, u"", kNoClass},
        {u"Kelto.RefusingPicture.1", true, u"", kNotCreated},
        {plat::objects::kTestPictureProgId, false, u"123456789012345678901234567890123", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progId, c.progId + std::char_traits<char16_t>::length(c.progId)));
        document.control.SetLastError(0);
        EXPECT_FALSE(Add(c.progId, c.activate, c.name));
        EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), c.lastError);
        EXPECT_EQ(Number(*objects, u"Count"), 0);
        EXPECT_EQ(ItemCount(), 0) << "the item and its storage go with the frame";
    }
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
        const plat::objects::CTestPicture* picture = PictureOf(*object);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->LastVerb(), c.ran);
    }
    EXPECT_EQ(Method(*object, u"DoVerb", {test::Long(3)}), static_cast<int32_t>(kNoClass)) << "only two verbs";
}

TEST_F(OleFramesTest, ConvertToStaticFreezesTheObjectForGood) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"")}), 0);
    EXPECT_EQ(Number(*object, u"OLEType"), 2) << "an empty ProgID changes nothing";
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(plat::objects::kTestPictureProgId)}), 0) << "its own class";
    EXPECT_EQ(Method(*object, u"Convert", {test::Text(u"Kelto.NoSuchClass.1")}), 0x0101146E);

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
    const double width = Number(*object, u"PresWidth");
    struct Case {
        const char16_t* name;
        double value;
        double read;
    };
    const Case cases[] = {
        {u"PresWidth", 0, width},       {u"PresWidth", -3, width},      {u"PresWidth", 12.349, 12.34},
        {u"PresHoffset", -5, -5},       {u"PresVoffset", 2.5, 2.5},     {u"PresHeight", 7, 7},
    };
    for (const Case& c : cases) {
        Put(*object, c.name, c.value);
        EXPECT_DOUBLE_EQ(Number(*object, c.name), c.read) << static_cast<char>(c.name[4]) << " " << c.value;
    }
    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_DOUBLE_EQ(Number(*object, u"PresHeight"), Number(*object, u"DataHeight")) << "each write one step";
}

TEST_F(OleFramesTest, LinkMembersOfAnEmbeddedObject) {
    const Object object = Add(plat::objects::kTestPictureProgId);
    ASSERT_TRUE(object);
    document.control.SetLastError(7);
    kelto::CMacroValue result;
    EXPECT_ANY_THROW(Call(*object, u"LinkFileName", kelto::invoke_flag::kPropertyPut, {test::Text(u"a.pic")}, result));
    EXPECT_EQ(document.control.GetLastError(), 0);
    EXPECT_EQ(Method(*object, u"BreakLink", {}), 0);
    EXPECT_EQ(Number(*object, u"OLEType"), 2) << "only a link breaks";

    Call(*object, u"xvlSourceURL", kelto::invoke_flag::kPropertyPut, {test::Text(u"http://example.org/a")}, result);
    Put(*object, u"xvlFileNameStatus", 3);
    EXPECT_EQ(Text(*object, u"xvlSourceURL"), u"http://example.org/a");
    EXPECT_EQ(Number(*object, u"xvlFileNameStatus"), 3);
    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(Number(*object, u"xvlFileNameStatus"), 0) << "each write one undo step";
    Call(*object, u"xvlSourceURL", kelto::invoke_flag::kPropertyPut, {test::Text(u"")}, result);
    EXPECT_EQ(Text(*object, u"xvlSourceURL"), u"") << "an empty URL clears it";
}

}  // namespace
}  // namespace vlk
