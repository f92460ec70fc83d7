// The postcard layout in a laid-out document with its caret: an area's slots laid out as layout
// boxes named after the area, a second run moving them, fonts pushed into them, the digit boxes
// of a postal-code area placed from the settings file (none when the file lacks a key or the
// code has another length), and the area's deletion taking its boxes with it.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/styles/frame_text_format.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frameobjects/frame_controller.h"
#include "platform/registry/registry.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/postcard_settings_file.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace vlk::testing::postcard {
namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
constexpr std::u16string_view kFolderKey = u"SOFTWARE\\VizaRidire\\Common\\Setup\\Folder";

using Part = plat::ComPtr<kelto::CDispatchPart>;

Part Invoke(const Part& part, const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> args = {}) {
    const auto frame = test::MakeFrame(args);
    kelto::CMacroValue result;
    part->InvokeByDispid(part->GetDispidOfName(name), name, flags, *frame, result);
    if (result.GetType() != kelto::macro_type::kObject || result.GetObject() == nullptr) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
}

struct PostcardFrame {
    int32_t index;
    std::u16string name;
    int32_t width;
    int32_t height;
};

class PostcardLayoutTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"はがきの宛名面");
        CAlAreas* areas = GetDocumentModel(Control())->GetAlAreas(1);
        ASSERT_NE(areas, nullptr);
        areas_ = areas->GetDispatch();
        ASSERT_EQ(registry_.CreateKey(plat::RegistryRoot::LocalMachine, kFolderKey), plat::RegStatus::Success);
        const std::string path = folder_.Path().string();
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kFolderKey, u"VuDave1Ravaz",
                                     plat::RegistryValue::String(std::u16string(path.begin(), path.end()))),
                  plat::RegStatus::Success);
        WriteSettings(test::PostcardSettingsFile());
    }

    void WriteSettings(const std::string& text) {
        std::ofstream out(folder_.Path() / "vlhgk.ini", std::ios::binary | std::ios::trunc);
        out << text;
    }
    CDocFrameTable& Frames() { return *GetDocumentModel(Control())->GetFrameTable(); }
    // The postcard frames of the document in slot order.
    std::vector<PostcardFrame> PostcardFrames() {
        std::vector<PostcardFrame> found;
        for (int32_t index = 0; index < Frames().GetSlotCount(); ++index) {
            if (Frames().GetFrame(index) == nullptr) continue;
            char16_t name[kFrameNameUnits + 1] = {};
            Frames().GetName(index, name);
            if (std::u16string_view(name).starts_with(u"はがき")) {
                found.push_back({index, name, Frames().GetWidth(index), Frames().GetHeight(index)});
            }
        }
        return found;
    }
    Part Area(const char16_t* name) { return Invoke(areas_, u"Add", kMethod, {test::Text(name)}); }
    void Write(const Part& area, const char16_t* slot, const char16_t* text) {
        const Part slots = Invoke(area, u"AutoLayoutBoxes", kGet);
        Invoke(Invoke(slots, u"Item", kMethod, {test::Text(slot)}), u"String", kPut, {test::Text(text)});
    }
    void LayOut(const Part& area, int16_t mode = 2) { Invoke(area, u"Mode", kPut, {test::Short(mode)}); }
    static std::u16string Name(int32_t area, int32_t slot, int32_t number) {
        return std::u16string(u"はがき") + static_cast<char16_t>(area) + static_cast<char16_t>(slot) +
               static_cast<char16_t>(number);
    }

    plat::Registry registry_;
    test_support::ScopedRegistry scoped_{registry_};
    test_support::TempFolder folder_{"kelto-postcard-layout"};
    Part areas_;
};

TEST_F(PostcardLayoutTest, TheSlotsBecomeBoxesAndASecondRunMovesThem) {
    const Part empty = Area(u"宛名横");
    LayOut(empty);
    EXPECT_TRUE(PostcardFrames().empty());  // every slot empty: nothing to place

    const Part name = Area(u"宛名縦");
    Write(name, u"名", u"山田太郎");
    Write(name, u"名敬", u"様");
    LayOut(name);
    const std::vector<PostcardFrame> first = PostcardFrames();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, Name(209, 107, 1));
    EXPECT_EQ(first[1].name, Name(209, 108, 1));
    // One column of 120 in the area's 318 across (35 x 1000 / 110), filled to 37 %: shifted by
    // 40 % of the free 198, x from 79.2 to 199.2; y from 120 to 840 of 1000 along.
    EXPECT_EQ(first[0].width, 6192 - 4871);
    EXPECT_EQ(first[0].height, 11740 - 3820);
    // The slots keep the host's texts.
    EXPECT_EQ(GetDocumentModel(Control())->GetAlAreas(0)->GetList().FindAreaByType(209)->FindFrameByType(107)->text,
              u"山田太郎");
    const int32_t offset = Frames().GetVOffset(first[0].index);

    Invoke(name, u"Height", kPut, {test::Double(50)});
    LayOut(name);
    const std::vector<PostcardFrame> second = PostcardFrames();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].index, first[0].index);
    EXPECT_LT(second[0].height, first[0].height);
    EXPECT_NE(Frames().GetVOffset(second[0].index), offset);
}

TEST_F(PostcardLayoutTest, ASendersCodeFitsItsNarrowAreaOnOneLine) {
    // The sender's code area (21 x 7 mm): the font's digits are wider than half a place, so the
    // scale fitted to half places alone would push the digits onto a second, hidden line.
    const Part code = Area(u"差郵");
    Invoke(Invoke(Invoke(code, u"AutoLayoutBoxes", kGet), u"Item", kMethod, {test::Long(1)}), u"String", kPut,
           {test::Text(u"2310023")});
    LayOut(code);
    const std::vector<PostcardFrame> frames = PostcardFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(GetDocumentModel(Control())->GetFrameController()->HasTextOverflow(frames[0].index));
}

TEST_F(PostcardLayoutTest, ModeThreeGivesTheBoxesTheSlotsFontsOnly) {
    const Part name = Area(u"宛名横");
    Write(name, u"名", u"山田太郎");
    LayOut(name);
    ASSERT_EQ(PostcardFrames().size(), 1u);
    const int32_t frame = PostcardFrames()[0].index;
    const int32_t width = Frames().GetWidth(frame);
    const Part slot = Invoke(Invoke(name, u"AutoLayoutBoxes", kGet), u"Item", kMethod, {test::Text(u"名")});
    Invoke(slot, u"SetFont", kMethod, {test::Short(0), test::Short(2), test::Short(2), test::Short(3)});
    Invoke(slot, u"String", kPut, {test::Text(u"別の名")});
    LayOut(name, 3);
    const CFrameTextFormat* format = Frames().GetFrame(frame)->GetBoxRecord();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Format.FontIds[1], -2);
    EXPECT_EQ(format->Format.FontIds[3], -3);
    EXPECT_EQ(Frames().GetWidth(frame), width);
    EXPECT_EQ(PostcardFrames().size(), 1u);
}

TEST_F(PostcardLayoutTest, DigitBoxesComeFromTheSettingsOfTheCodesLength) {
    struct Case {
        const char16_t* area;
        const char16_t* code;
        size_t boxes;
        int32_t firstLeftKey;  // the key of the first box in the plain card's section
    };
    const Case cases[] = {
        {u"宛郵", u"123-4567", 7, 5},  // 7 digits in 205: the 7-digit set, named with 205
        {u"宛郵", u"12345", 5, 0},
        {u"宛郵７", u"123", 3, 5},     // the first three boxes of the 7-digit set
        {u"差郵下", u"1234567", 7, 17},
        {u"宛郵", u"1234", 0, 0},      // no set for four digits
    };
    for (const Case& c : cases) {
        const Part area = Area(c.area);
        Write(area, u"郵", c.code);
        LayOut(area);
        const std::vector<PostcardFrame> frames = PostcardFrames();
        ASSERT_EQ(frames.size(), c.boxes) << c.boxes;
        const int32_t kind = LookUpAutoLayoutCode(c.area);
        for (size_t n = 0; n < frames.size(); ++n) {
            EXPECT_EQ(frames[n].name, Name(kind, 101, static_cast<int32_t>(n + 1)));
            EXPECT_EQ(frames[n].width, 500);
            EXPECT_EQ(frames[n].height, 600);
        }
        if (!frames.empty()) {
            EXPECT_EQ(Frames().GetFrame(frames[0].index)->GetBoxRecord()->Format.CharSize, 500);
        }
        EXPECT_TRUE(Invoke(area, u"Delete", kMethod).Get() == nullptr);
        EXPECT_TRUE(PostcardFrames().empty());
    }
}

TEST_F(PostcardLayoutTest, ASettingsFileLackingAKeyMakesNoBoxAndEachRunKeepsOneSetAsOneUndoStep) {
    const Part area = Area(u"宛郵");
    Write(area, u"郵", u"1234567");
    WriteSettings(test::PostcardSettingsFile(7 * 24 - 1));
    LayOut(area);
    EXPECT_TRUE(PostcardFrames().empty());
    WriteSettings(test::PostcardSettingsFile());
    LayOut(area);
    ASSERT_EQ(PostcardFrames().size(), 7u);
    // A shorter code laid out again keeps one set of boxes: the first five, moved.
    Write(area, u"郵", u"12345");
    LayOut(area);
    ASSERT_EQ(PostcardFrames().size(), 5u);
    Write(area, u"郵", u"1234567");
    LayOut(area);
    ASSERT_EQ(PostcardFrames().size(), 7u);
    // One undo takes the last run back whole: the two boxes it made go.
    ASSERT_NE(Control().GetUndoJournal(), nullptr);
    static_cast<void>(Control().GetUndoJournal()->Undo());
    EXPECT_EQ(PostcardFrames().size(), 5u);
}

}  // namespace
}  // namespace vlk::testing::postcard
