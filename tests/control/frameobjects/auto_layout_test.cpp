// The postcard auto-layout areas through their automation members: the collection's defaults,
// Add, Item and Type; an area's slots, name and rectangle; the slots' fonts; the "AutoLayout"
// stream written and read back; and the postcard settings file's boxes.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/convert/postcard_box_keys.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/frameobjects/auto_layout_stream.h"
#include "control/frameobjects/postcard_settings.h"
#include "platform/registry/registry.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/postcard_settings_file.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// The flags are separate bits with the values OLE Automation uses for a method call, a property
// get and a property put.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

using Part = plat::ComPtr<kelto::CDispatchPart>;

// Gives an empty pointer for a value that is no object or holds a null one, so tests can compare a
// refused call with nullptr.
Part ObjectOf(const kelto::CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kObject || value.GetObject() == nullptr) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

// What a member answered, read in each of the ways the tests compare it.
struct Answer {
    // The type stays kEmpty when a member answers nothing. Tests check it where an empty text or a
    // 0 could also be a real answer.
    uint32_t type = kelto::macro_type::kEmpty;
    int32_t number = 0;
    double real = 0;
    std::u16string text;
    Part object;
};

// Runs one member by name, the way a macro would. The status of the invocation is not looked at,
// so a refusal shows only in the answer. The part must not be null.
Answer Call(const Part& part, const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> args = {}) {
    const auto frame = test::MakeFrame(args);
    kelto::CMacroValue result;
    part->InvokeByDispid(part->GetDispidOfName(name), name, flags, *frame, result);
    Answer answer;
    answer.type = result.GetType();
    answer.object = ObjectOf(result);
    if (answer.type == kelto::macro_type::kString) {
        kelto::CMacroString text;
        result.ToString(text);
        // Each answer is converted only in the way its type allows: a string fills text alone, and
        // an object is not turned into a number.
        answer.text = std::u16string(text.View());
    } else if (answer.type != kelto::macro_type::kEmpty && answer.object.Get() == nullptr) {
        answer.number = result.ToLong();
        answer.real = result.ToDouble();
    }
    return answer;
}

class AutoLayoutTest : public ::testing::Test {
protected:
    // The part takes over the reference that new created, so nothing here deletes the collection.
    // The raw pointer is kept for looking behind the automation members and is good only as long
    // as part_ is.
    AutoLayoutTest() : areas_(new CAlAreas(nullptr, nullptr, nullptr)), part_(kelto::AdoptDispatch(areas_)) {}

    Part Add(std::initializer_list<kelto::CMacroArgSpec> args) { return Call(part_, u"Add", kMethod, args).object; }
    Part Slots(const Part& area) { return Call(area, u"AutoLayoutBoxes", kGet).object; }
    std::vector<double> RectOf(const Part& area) {
        return {Call(area, u"Left", kGet).real, Call(area, u"Top", kGet).real,
                Call(area, u"Width", kGet).real, Call(area, u"Height", kGet).real};
    }

    // Must stay declared before part_, because members are initialised in this order and part_ is
    // made from this pointer.
    CAlAreas* areas_;
    Part part_;
};

// Pins the starting state the other tests build on: card type 2, and a status that is enabled but
// 0.
TEST_F(AutoLayoutTest, ANewCollectionIsEmptyForAPlainCardWithStatusEnabled) {
    EXPECT_EQ(Call(part_, u"Count", kGet).number, 0);
    EXPECT_EQ(Call(part_, u"Type", kGet).number, 2);
    EXPECT_EQ(Call(part_, u"Status", kGet).number, 0);
    EXPECT_EQ(Call(part_, u"StatusEnable", kGet).number, 1);
}

TEST_F(AutoLayoutTest, AddTakesTheDefaultRectangleOrTheOneGiven) {
    struct Case {
        std::vector<kelto::CMacroArgSpec> args;
        bool made;
        std::vector<double> rect;  // left, top, width, height
        int32_t page;
        int16_t objectType;
    };
    // ObjectType is 0x8000 when the default rectangle was used and 0x8001 when the caller's was.
    // The casts are needed because the answer is a signed 16-bit number: 0x8000 reads as -32768.
    // With one length missing, the three given ones are dropped too, so 10, 30 and 40 do not
    // appear in the result.
    const Case cases[] = {
        {{test::Text(u"宛郵")}, true, {47.5, 12, 44.5, 8}, 1, static_cast<int16_t>(0x8000)},
        {{test::Text(u"宛郵"), test::Long(3)}, true, {47.5, 12, 44.5, 8}, 3, static_cast<int16_t>(0x8000)},
        {{test::Text(u"宛郵"), test::Long(2), test::Double(10), test::Double(20), test::Double(30), test::Double(40)},
         true, {10, 20, 30, 40}, 2, static_cast<int16_t>(0x8001)},
        // A missing length falls back to the default rectangle.
        {{test::Text(u"宛名縦"), test::Long(1), test::Double(10), test::Missing(), test::Double(30), test::Double(40)},
         true, {40, 25, 35, 110}, 1, static_cast<int16_t>(0x8000)},
        {{test::Text(u"差住横")}, false, {}, 0, 0},  // no default rectangle
        {{test::Text(u"裏差縦")}, false, {}, 0, 0},
        {{test::Text(u"宛郵"), test::Long(2), test::Double(10)}, false, {}, 0, 0},  // three arguments
        {{test::Text(u"ない名前")}, false, {}, 0, 0},
    };
    int32_t count = 0;
    for (const Case& c : cases) {
        // Call takes an initializer list, whose size is fixed when compiled, so each argument
        // count is spelled out. The default branch reads six entries; a case with four or five
        // would need a branch of its own.
        const Part area = [&] {
            switch (c.args.size()) {
                case 1: return Add({c.args[0]});
                case 2: return Add({c.args[0], c.args[1]});
                case 3: return Add({c.args[0], c.args[1], c.args[2]});
                default: return Add({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]});
            }
        }();
        EXPECT_EQ(area.Get() != nullptr, c.made) << count;
        if (area.Get() == nullptr) continue;
        // Counts only the areas that were made, so the last check also shows that a refused Add
        // leaves nothing behind in the collection.
        ++count;
        EXPECT_EQ(RectOf(area), c.rect);
        EXPECT_EQ(Call(area, u"Page", kGet).number, c.page);
        EXPECT_EQ(Call(area, u"ObjectType", kGet).number, c.objectType);
    }
    EXPECT_EQ(Call(part_, u"Count", kGet).number, count);
}

TEST_F(AutoLayoutTest, AnAreaHasTheSlotsOfItsTypeAndItemFindsThemByPositionOrName) {
    struct Case {
        const char16_t* area;
        int32_t first;
        int32_t count;
    };
    // Slot types run on without a gap from the first one: 13 slots from 104 end at 104 + 13 - 1 =
    // 116. The test compares the names of both ends with the names of those types.
    for (const Case c : {Case{u"宛名縦", 104, 13}, Case{u"宛郵", 101, 1}, Case{u"差名縦", 104, 21},
                         Case{u"差縦Ａ", 101, 24}, Case{u"宛住縦", 102, 2}}) {
        const Part slots = Slots(Add({test::Text(c.area)}));
        ASSERT_NE(slots.Get(), nullptr);
        // A wrong count ends the test here, because the last slot is fetched by that count.
        ASSERT_EQ(Call(slots, u"Count", kGet).number, c.count) << c.first;
        const Part first = Call(slots, u"Item", kMethod, {test::Long(1)}).object;
        const Part last = Call(slots, u"Item", kMethod, {test::Long(c.count)}).object;
        ASSERT_TRUE(first.Get() != nullptr && last.Get() != nullptr);
        EXPECT_EQ(Call(first, u"name", kGet).text, LookUpAutoLayoutName(c.first));
        EXPECT_EQ(Call(last, u"name", kGet).text, LookUpAutoLayoutName(c.first + c.count - 1));
    }
    const Part name = Add({test::Text(u"宛名縦")});
    const Part slots = Slots(name);
    EXPECT_EQ(Slots(name).Get(), slots.Get());  // built once
    EXPECT_EQ(Call(Call(slots, u"Item", kMethod, {test::Long(1)}).object, u"name", kGet).text, u"社");
    EXPECT_EQ(Call(Call(slots, u"Item", kMethod, {test::Long(13)}).object, u"name", kGet).text, u"連４敬");
    EXPECT_EQ(Call(Call(slots, u"Item", kMethod, {test::Text(u"名")}).object, u"name", kGet).text, u"名");
    // Positions run from 1 to 13, so 0 and 14 lie just outside. A double is refused even though
    // its value, 1, would be a valid position.
    for (const kelto::CMacroArgSpec& missing : {test::Text(u"郵"), test::Text(u"ない"), test::Long(0), test::Long(14),
                                                test::Double(1)}) {
        EXPECT_EQ(Call(slots, u"Item", kMethod, {missing}).object.Get(), nullptr);
    }
    // The enumeration visits every slot once, in slot order.
    const plat::ComPtr<kelto::IMacroEnumVariant> walk = kelto::NewEnumerator(*slots);
    ASSERT_NE(walk.Get(), nullptr);
    std::vector<std::u16string> names;
    kelto::CMacroValue element;
    uint32_t fetched = 0;
    while (walk->Next(1, &element, &fetched) == plat::S_OK && fetched == 1) {
        names.push_back(Call(ObjectOf(element), u"name", kGet).text);
        // The same value receives each element in turn, so it is emptied before the next fetch to
        // let go of the slot it holds.
        element.Clear();
    }
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names.front(), u"社");
    // The fourth slot has type 104 + 3 = 107.
    EXPECT_EQ(names[3], u"名");
}

TEST_F(AutoLayoutTest, ANamePutChangesTheTypeButKeepsTheSlots) {
    const Part area = Add({test::Text(u"差名縦")});
    EXPECT_EQ(Call(area, u"name", kGet).text, u"差名縦");
    Call(area, u"name", kPut, {test::Text(u"差名横")});
    EXPECT_EQ(Call(area, u"name", kGet).text, u"差名横");
    // The slots are first asked for after the rename and still number 21, as for the name the area
    // was added with.
    EXPECT_EQ(Call(Slots(area), u"Count", kGet).number, 21);
    // Item searches by the current name, so the renamed area is found under its new one.
    EXPECT_EQ(Call(part_, u"Item", kMethod, {test::Text(u"差名横")}).object.Get(), area.Get());
    // A name that is not known is not ignored: the area loses its old name and reads back an empty
    // one.
    Call(area, u"name", kPut, {test::Text(u"無い")});
    EXPECT_EQ(Call(area, u"name", kGet).text, u"");
}

TEST_F(AutoLayoutTest, EdgePutsMoveOneEdgeAndExtentsTheFarOne) {
    // Left 0 and width 30 put the right edge at 30; top 5 and height 20 put the bottom at 25. The
    // edge puts below are worked out from these.
    const Part area = Add({test::Text(u"宛郵"), test::Long(1), test::Double(0), test::Double(5), test::Double(30),
                           test::Double(20)});
    // The bottom stays at 25, so the height falls from 20 to 15.
    Call(area, u"Top", kPut, {test::Double(10)});
    EXPECT_EQ(Call(area, u"Height", kGet).real, 15);
    Call(area, u"Left", kPut, {test::Double(10)});
    EXPECT_EQ(Call(area, u"Width", kGet).real, 20);  // the right edge stayed
    // An extent put keeps the near edge: left stays at 10 and the right edge moves from 30 to 15.
    Call(area, u"Width", kPut, {test::Double(5)});
    EXPECT_EQ(RectOf(area), (std::vector<double>{10, 10, 5, 15}));
    // Mode does not keep the number it is given: 5 reads back as 1.
    Call(area, u"Mode", kPut, {test::Short(5)});
    EXPECT_EQ(Call(area, u"Mode", kGet).number, 1);
}

TEST_F(AutoLayoutTest, TypeMovesTheAreasToTheCardsDefaultsOrLeavesNoCard) {
    const Part address = Add({test::Text(u"宛住縦")});
    // A new card type moves areas that already exist. For this area only the height differs
    // between the two cards tried here: 47 for type 6 and 100 for type 1.
    Call(part_, u"Type", kPut, {test::Short(6)});
    EXPECT_EQ(Call(part_, u"Type", kGet).number, 6);
    EXPECT_EQ(RectOf(address), (std::vector<double>{80, 25, 15, 47}));
    // Type takes a card's name as well as its number.
    Call(part_, u"Type", kPut, {test::Text(u"年賀")});
    EXPECT_EQ(Call(part_, u"Type", kGet).number, 1);
    EXPECT_EQ(RectOf(address), (std::vector<double>{80, 25, 15, 100}));
    // An unknown number does not keep the former card; the type then reads -1.
    Call(part_, u"Type", kPut, {test::Short(9)});
    EXPECT_EQ(Call(part_, u"Type", kGet).number, -1);
}

TEST_F(AutoLayoutTest, StatusReadsZeroWhileNotEnabled) {
    Call(part_, u"Status", kPut, {test::Short(0x10)});
    EXPECT_EQ(Call(part_, u"Status", kGet).number, 0x10);
    Call(part_, u"StatusEnable", kPut, {test::Short(0)});
    EXPECT_EQ(Call(part_, u"Status", kGet).number, 0);
    // Turning the status off only hides it from the automation member. The stored value is still
    // there, as the direct read shows.
    EXPECT_EQ(areas_->GetStatus(), 0x10u);
}

TEST_F(AutoLayoutTest, DeleteTakesEveryAreaOfItsTypeAndLeavesItsObjectsReadingNothing) {
    const Part first = Add({test::Text(u"宛名縦")});
    const Part second = Add({test::Text(u"宛名縦")});
    const Part other = Add({test::Text(u"宛郵")});
    // The slot is fetched before the deletion so that the test holds an object whose area is gone.
    const Part slot = Call(Slots(second), u"Item", kMethod, {test::Text(u"名")}).object;
    // Deleting the first area also takes the second, which has the same type, so of three areas
    // only the postal code one is left.
    EXPECT_TRUE(Call(first, u"Delete", kMethod).number != 0);
    EXPECT_EQ(Call(part_, u"Count", kGet).number, 1);
    EXPECT_EQ(Call(part_, u"Item", kMethod, {test::Long(1)}).object.Get(), other.Get());
    EXPECT_EQ(Call(second, u"name", kGet).type, kelto::macro_type::kEmpty);
    EXPECT_EQ(Call(slot, u"String", kGet).type, kelto::macro_type::kEmpty);
    Call(slot, u"String", kPut, {test::Text(u"誰")});  // reaches no freed record
    // Deleting through an object that is already detached still answers true.
    EXPECT_TRUE(Call(second, u"Delete", kMethod).number != 0);
    EXPECT_NE(Add({test::Text(u"宛郵")}).Get(), nullptr);  // releases the deleted objects
}

TEST_F(AutoLayoutTest, FontWritesStoreANamesOrAGenericId) {
    const Part slot = Call(Slots(Add({test::Text(u"宛郵")})), u"Item", kMethod, {test::Long(1)}).object;
    ASSERT_NE(slot.Get(), nullptr);
    // Looks at the stored record directly, since the properties show only the names and not the
    // ids. The reference relies on the list staying as it is, so no area is added or deleted
    // further down.
    const CAlFrameRecord& record = areas_->GetList().Areas().front()->frames.front();
    struct Case {
        const char16_t* property;
        kelto::CMacroArgSpec value;
        size_t font;
        int16_t id;
        std::u16string name;
    };
    // The cases run in order on one slot and build on each other: the missing argument must leave
    // the name put just before it, and the later number for RomanFont must clear it. What a number
    // stores depends on the font: 2 gives -1 for JapaneseFont but -2 for KanaFont, and 3 gives -1
    // for RomanFont but -3 for NumericFont.
    const Case cases[] = {
        {u"RomanFont", test::Text(u"Ｘフォント"), 2, -1, u"Ｘフォント"},  // unknown: -1, the name kept
        {u"RomanFont", test::Missing(), 2, -1, u"Ｘフォント"},
        {u"JapaneseFont", test::Short(2), 0, -1, u""},
        {u"KanaFont", test::Short(2), 1, -2, u""},
        {u"RomanFont", test::Short(3), 2, -1, u""},
        {u"NumericFont", test::Short(0), 3, -1, u""},
        {u"NumericFont", test::Long(3), 3, -3, u""},
    };
    for (const Case& c : cases) {
        Call(slot, c.property, kPut, {c.value});
        EXPECT_EQ(record.fontIds[c.font], c.id) << c.font;
        EXPECT_EQ(record.fontNames[c.font], c.name) << c.font;
        EXPECT_EQ(Call(slot, c.property, kGet).text, c.name);
    }
    Call(slot, u"String", kPut, {test::Text(u"1230001")});
    EXPECT_EQ(Call(slot, u"String", kGet).text, u"1230001");
    // Three arguments cover fonts 0 to 2, so font 3 keeps the -3 from the last case above.
    EXPECT_EQ(Call(slot, u"SetFont", kMethod, {test::Short(0), test::Short(2), test::Short(2)}).number, 1);
    EXPECT_EQ(record.fontIds[1], -2);
    EXPECT_EQ(record.fontIds[3], -3);  // not reached
    // The fourth argument reaches font 3 and sets it to -1, although this call answers 0.
    EXPECT_EQ(Call(slot, u"SetFont", kMethod, {test::Short(0), test::Short(0), test::Short(0), test::Short(0)}).number,
              0);
    EXPECT_EQ(record.fontIds[3], -1);
    EXPECT_EQ(Call(slot, u"Style", kGet).type, kelto::macro_type::kEmpty);
}

TEST_F(AutoLayoutTest, TheStreamKeepsTheCardTheStatusAndEveryAreaWithItsSlots) {
    Call(part_, u"Type", kPut, {test::Short(3)});
    Call(part_, u"Status", kPut, {test::Short(0x20)});
    Call(part_, u"CurrentRecord", kPut, {test::Long(7)});
    const Part name = Add({test::Text(u"宛名縦")});
    // The lengths have exact binary forms, so they can be compared for equality after the round
    // trip.
    Add({test::Text(u"宛郵"), test::Long(2), test::Double(1.25), test::Double(2.5), test::Double(30), test::Double(8)});
    const Part slots = Slots(name);
    Call(Call(slots, u"Item", kMethod, {test::Text(u"名")}).object, u"String", kPut, {test::Text(u"山田太郎")});
    // This font name is known, so the record gets the generic id -2 along with the name, unlike
    // the unknown name in the font test, which gives -1.
    Call(Call(slots, u"Item", kMethod, {test::Text(u"名敬")}).object, u"KanaFont", kPut, {test::Text(u"和文ﾌｫﾝﾄ")});
    const std::vector<uint8_t> bytes =
        EncodeAutoLayout(areas_->GetList(), areas_->GetStatus(), 1, Call(part_, u"CurrentRecord", kGet).number);
    ASSERT_GE(bytes.size(), 32u);
    // Byte 11 is the lowest byte of the stored length: a stream of 300 bytes, 0x12C, has 0x2C
    // there.
    EXPECT_EQ(bytes[11], bytes.size() & 0xFF);  // the length patched in

    AlStoredLayout stored;
    ASSERT_EQ(DecodeAutoLayout(bytes, stored), al_stream::kOk);
    // A second collection takes the decoded data, so nothing can be left over from the one that
    // was written. Its part owns it, as in the fixture.
    CAlAreas* loaded = new CAlAreas(nullptr, nullptr, nullptr);
    const Part loadedPart = kelto::AdoptDispatch(loaded);
    loaded->ApplyStored(stored);
    EXPECT_EQ(Call(loadedPart, u"Type", kGet).number, 3);
    EXPECT_EQ(Call(loadedPart, u"CurrentRecord", kGet).number, 7);
    EXPECT_EQ(Call(loadedPart, u"Status", kGet).number, 0);  // the edit styles bring it
    ASSERT_EQ(Call(loadedPart, u"Count", kGet).number, 2);
    // The order of the areas survives: the postal code area was added second and is found at
    // position 2.
    const Part code = Call(loadedPart, u"Item", kMethod, {test::Long(2)}).object;
    EXPECT_EQ(RectOf(code), (std::vector<double>{1.25, 2.5, 30, 8}));
    EXPECT_EQ(Call(code, u"Page", kGet).number, 2);
    const Part loadedSlots = Slots(Call(loadedPart, u"Item", kMethod, {test::Text(u"宛名縦")}).object);
    EXPECT_EQ(Call(Call(loadedSlots, u"Item", kMethod, {test::Text(u"名")}).object, u"String", kGet).text,
              u"山田太郎");
    // Type 108 is the slot whose KanaFont was put above; index 1 is that font's place in the
    // record.
    const CAlFrameRecord* honorific = loaded->GetList().Areas().front()->FindFrameByType(108);
    ASSERT_NE(honorific, nullptr);
    EXPECT_EQ(honorific->fontNames[1], u"和文ﾌｫﾝﾄ");
    EXPECT_EQ(honorific->fontIds[1], -2);
}

TEST_F(AutoLayoutTest, ABadStreamIsRefusedWhereverItEnds) {
    // One area with its slots is added so that the shortened streams also break off inside area
    // and slot data, not just in the header.
    Add({test::Text(u"差名縦")});
    std::vector<uint8_t> bytes = EncodeAutoLayout(areas_->GetList(), 0x10, 1, 0);
    AlStoredLayout stored;
    // Every shorter length must fail, from 0 bytes to one byte less than the whole, so a partial
    // layout is never accepted.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(DecodeAutoLayout(std::span(bytes.data(), length), stored), al_stream::kReadFailed) << length;
    }
    // Words are stored high byte first, so byte 7 is the low byte of the fourth one. A wrong
    // version has its own result code, apart from a failed read.
    bytes[7] = 2;  // version words 1, 4, 2, 2
    EXPECT_EQ(DecodeAutoLayout(bytes, stored), al_stream::kBadVersion);
    // A count far beyond the bytes is refused before anything is made for it.
    std::vector<uint8_t> huge = EncodeAutoLayout(CAlAreaList(), 0x10, 1, 0);
    // An empty list has a count of 0. Setting a high byte of it makes the count huge while the
    // stream stays as short as before.
    huge[28] = 0x7F;
    EXPECT_EQ(DecodeAutoLayout(huge, stored), al_stream::kReadFailed);
    // A length that is no number is bad data.
    std::vector<uint8_t> nan = EncodeAutoLayout(areas_->GetList(), 0x10, 1, 0);
    // Eight bytes of 0xFF form a NaN in either byte order, as every exponent bit is set and the
    // fraction is not 0.
    for (size_t i = 0; i < 8; ++i) nan[40 + i] = 0xFF;
    EXPECT_EQ(DecodeAutoLayout(nan, stored), al_stream::kReadFailed);
}

TEST(PostcardSettingsTest, ValuesAreFourNumbersWithAnyOtherCharacterAsTheDigitZero) {
    struct Case {
        std::u16string_view value;
        std::optional<CPostcardBox> box;
    };
    // A stray character takes up a digit's place: "2.5" runs 2, 20, 205, and "3 40" becomes 3040.
    // A leading minus is just a zero in front, so "-5" gives 5. Numbers left out are 0 and a fifth
    // one is ignored, but one that is too large refuses the whole box.
    const Case cases[] = {
        {u"100,200,300,400", CPostcardBox{100, 200, 300, 400}},
        {u"100,3 40,300,400", CPostcardBox{100, 3040, 300, 400}},
        {u"1,2", CPostcardBox{1, 2, 0, 0}},
        {u"-5,2.5,1,1,9", CPostcardBox{5, 205, 1, 1}},
        {u"99999999,0,0,0", std::nullopt},  // past a metre
    };
    for (const Case& c : cases) {
        const std::optional<CPostcardBox> box = ParsePostcardBox(c.value);
        ASSERT_EQ(box.has_value(), c.box.has_value());
        // Where no box is expected there is nothing further to compare, and reading the fields
        // would be undefined.
        if (!box) continue;
        EXPECT_EQ(box->left, c.box->left);
        EXPECT_EQ(box->top, c.box->top);
        EXPECT_EQ(box->right, c.box->right);
        EXPECT_EQ(box->bottom, c.box->bottom);
    }
}

TEST(PostcardSettingsTest, EveryKeyMustHaveAGoodValue) {
    CPostcardBoxTable table;
    ASSERT_TRUE(table.ReadSettings(test::PostcardSettingsFile()));
    EXPECT_EQ(table.GetCount(), kPostcardCardCount * kPostcardKeysPerCard);
    // The 7-digit recipient boxes of the plain card start at key 5.
    const CPostcardBox* box = table.GetBox(0, postcard_box_set::kRecipient7, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->left, 500);
    // Seven digits use the indices 0 to 6, so 7 is the first one past the end and gives null.
    EXPECT_EQ(table.GetBox(0, postcard_box_set::kRecipient7, 7), nullptr);
    // The last key of the last section missing, or any key of the first, fails the whole table.
    for (const size_t missing : {kPostcardCardCount * kPostcardKeysPerCard - 1, size_t{0}, size_t{30}}) {
        EXPECT_FALSE(table.ReadSettings(test::PostcardSettingsFile(missing))) << missing;
        // The table was filled by the good read above, so this shows that a failed read also drops
        // the earlier boxes.
        EXPECT_EQ(table.GetCount(), 0u);
    }
    // A box without an extent, and a file past the limit, fail as well.
    EXPECT_FALSE(table.ReadSettings(test::PostcardSettingsFile(SIZE_MAX, 2000)));
    EXPECT_FALSE(table.ReadSettings(std::string(CPostcardBoxTable::kMaxFileBytes + 1, ' ')));
}

TEST(PostcardSettingsTest, TheFileIsFoundThroughTheRegistry) {
    plat::Registry registry;
    // Neither the path lookup nor the file read takes a registry as an argument, so this must be
    // in place before the first lookup.
    test_support::ScopedRegistry scoped(registry);
    CPostcardBoxTable table;
    EXPECT_FALSE(GetPostcardSettingsPath().has_value());
    EXPECT_FALSE(table.ReadSettingsFile());
    test_support::TempFolder folder{"kelto-postcard-settings"};
    const std::string path = folder.Path().string();
    ASSERT_EQ(registry.CreateKey(plat::RegistryRoot::LocalMachine, u"SOFTWARE\\VizaRidire\\Common\\Setup\\Folder"),
              plat::RegStatus::Success);
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, u"SOFTWARE\\VizaRidire\\Common\\Setup\\Folder",
                                u"VuDave1Ravaz", plat::RegistryValue::Dword(1)),
              plat::RegStatus::Success);
    EXPECT_FALSE(GetPostcardSettingsPath().has_value());  // not a string
    // The path is widened character by character, which is right only for a plain ASCII folder
    // name.
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, u"SOFTWARE\\VizaRidire\\Common\\Setup\\Folder",
                                u"VuDave1Ravaz", plat::RegistryValue::String(std::u16string(path.begin(), path.end()))),
              plat::RegStatus::Success);
    // Must stop the test on failure, because the path is dereferenced when the file is written.
    ASSERT_TRUE(GetPostcardSettingsPath().has_value());
    // Having a path does not mean having a file: the lookup succeeds and the read still fails.
    EXPECT_FALSE(table.ReadSettingsFile());  // no file there yet
    {
        // The inner block closes the stream, which flushes the text to disk before the table reads
        // it. Binary mode keeps the line ends as the helper wrote them.
        std::ofstream out(*GetPostcardSettingsPath(), std::ios::binary);
        out << test::PostcardSettingsFile();
    }
    EXPECT_TRUE(table.ReadSettingsFile());
}

}  // namespace
}  // namespace vlk
