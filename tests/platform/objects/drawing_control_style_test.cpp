// The drawing control's attribute objects: the control's own line, arrow and fill given to the
// figures drawn next; the selection's read from its first figure and put into every selected
// one, between the change events; a Set method giving one part of an attribute object to the
// selection; the transition colours bounded; deleting and stacking the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_style.h"
#include "platform/objects/drawing_control.h"

namespace {

using plat::ComPtr;
using plat::IDispatch;
using plat::Variant;
using plat::objects::CDrawingControl;

// Calls the drawing control by member name, as an automation client would, and checks what reaches
// its figures. A name is turned into an id and then invoked; a result that is an object is queried
// for IDispatch, so attribute objects can be walked one inside another. The fixture gives the
// control one figure memory, whose arrays must exist and be initialised before ChangeHWMM gets
// their handles. Weights are also read back from the stored figure bytes, which shows that a put
// reached the memory and not just the object it was made on.
ComPtr<IDispatch> AsDispatch(const ComPtr<plat::IUnknown>& object) {
    void* found = nullptr;
    EXPECT_EQ(object->QueryInterface(plat::IID_IDispatch, &found), plat::S_OK);
    return ComPtr<IDispatch>::Attach(static_cast<IDispatch*>(found));
}

// The failure text narrows name[0] to name[2] to char, so a name needs two characters and its NUL,
// or more.
int32_t IdOf(IDispatch& object, const char16_t* name) {
    const char16_t* names[] = {name};
    int32_t id = 0;
    EXPECT_EQ(object.GetIDsOfNames(names, 0, std::span(&id, 1)), plat::S_OK) << std::string(name, name + 3);
    return id;
}

// The arguments go to Invoke in the order given here, and automation takes them last first.
// {Long(1), Long(10)} therefore passes 10 as the first parameter and 1 as the second.
plat::HRESULT Call(IDispatch& object, const char16_t* name, uint16_t flags, std::vector<Variant> arguments,
                   Variant* result = nullptr) {
    return object.Invoke(IdOf(object, name), 0, flags, arguments, result);
}

// A failed read is recorded but does not stop the test; the caller then gets whatever is in the
// Variant, empty unless the call filled it.
Variant Get(IDispatch& object, const char16_t* name) {
    Variant result;
    EXPECT_EQ(Call(object, name, plat::DISPATCH_PROPERTYGET, {}, &result), plat::S_OK);
    return result;
}

ComPtr<IDispatch> Part(IDispatch& object, const char16_t* name) { return AsDispatch(Get(object, name).object); }

// Variant is filled by position: type, intValue, text, object, realValue. That is why the object
// comes fourth here and Real needs two empty fields before its number.
Variant Object(const ComPtr<IDispatch>& object) {
    return Variant{plat::VT_DISPATCH, 0, {}, ComPtr<plat::IUnknown>(object.Get())};
}
Variant Real(double value) { return Variant{plat::VT_R8, 0, {}, {}, value}; }
Variant Long(int32_t value) { return Variant{plat::VT_I4, value, {}, {}}; }

// `expected` lets a test demand a refusal: the put with nothing selected passes E_FAIL.
void Put(IDispatch& object, const char16_t* name, Variant value, plat::HRESULT expected = plat::S_OK) {
    EXPECT_EQ(Call(object, name, plat::DISPATCH_PROPERTYPUT, {std::move(value)}), expected);
}

class DrawingControlStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        thread_ = Vov("VOV_createThread", {});
        // The arrays are made first because VOV_initHWMM is handed the address of memory_ as a
        // plain word and works on the handles in it. memory_ is a member, so that address holds
        // until TearDown.
        for (plat::HugeArrayHandle& array : memory_.arrays) array = plat::HugeArrayCreate();
        ASSERT_EQ(Vov("VOV_initHWMM", {thread_, reinterpret_cast<plat::ModuleWord>(&memory_), 4, 0}), 1);
        std::vector<Variant> arguments{Long(0), Long(1)};  // last first: b, a, then the arrays
        // Walking the arrays backwards keeps the list last first. With handles h0 to hn the method
        // sees h0, ..., hn, then 1, then 0.
        for (auto array = memory_.arrays.rbegin(); array != memory_.arrays.rend(); ++array) {
            arguments.push_back(Long(static_cast<int32_t>(*array)));
        }
        ASSERT_EQ(Call(*control_, u"ChangeHWMM", plat::DISPATCH_METHOD, arguments), plat::S_OK);
    }
    // Undoes SetUp in reverse: the memory is erased while its arrays and thread still exist, then
    // the arrays are freed, and the thread goes last because the erase call takes it.
    void TearDown() override {
        EXPECT_EQ(Vov("VOV_eraseHWMM", {thread_, reinterpret_cast<plat::ModuleWord>(&memory_)}), 1);
        for (plat::HugeArrayHandle array : memory_.arrays) EXPECT_TRUE(plat::HugeArrayFree(array));
        EXPECT_EQ(Vov("VOV_deleteThread", {thread_}), 1);
    }
    // Finds a library entry by name and calls it. An unknown name and a call without a value both
    // give -1, so the comparisons with 1 in SetUp and TearDown fail for either.
    static plat::ModuleWord Vov(std::string_view name, std::vector<plat::ModuleWord> arguments) {
        for (const plat::ModuleEntry& entry : plat::FigureLibraryEntries()) {
            if (entry.name == name) return entry.Call(arguments).value_or(-1);
        }
        return -1;
    }
    // Figure `number`'s weight as the memory holds it.
    double StoredWeight(int32_t number) {
        // An id is taken and given back within the one read, so repeated calls leave none open.
        const plat::ModuleWord id = Vov("VOV_getID", {thread_, reinterpret_cast<plat::ModuleWord>(&memory_)});
        std::vector<uint8_t> data(4096);
        const plat::ModuleWord size =
            Vov("VOV_getFig", {id, number, reinterpret_cast<plat::ModuleWord>(data.data()), 4096, 0});
        static_cast<void>(Vov("VOV_disposeID", {thread_, id}));
        // A failed read gives -1, which becomes an empty vector rather than a huge size. Otherwise
        // the buffer is cut to the bytes the figure really has.
        data.resize(static_cast<size_t>(std::max<plat::ModuleWord>(size, 0)));
        return plat::ReadFigureStyle(data).Value(u"Weight");
    }
    void Select(std::vector<int32_t> numbers) { control_->SelectFigures(numbers); }

    ComPtr<CDrawingControl> control_ = CDrawingControl::Create();
    plat::ModuleWord thread_ = 0;
    plat::FigureMemory memory_;
};

TEST_F(DrawingControlStyleTest, TheOwnLineGoesToNewFiguresAndTheSelectionsToItsFigures) {
    const ComPtr<IDispatch> own = Part(*control_, u"Border");
    EXPECT_DOUBLE_EQ(Get(*own, u"Weight").realValue, 0.3);
    // The own weight is changed between two drawings, so figure 0 keeps 0.8 and figure 1 gets 0.3.
    // A later put on the own border must not reach back into a drawn figure.
    Put(*own, u"Weight", Real(0.8));
    ASSERT_EQ(control_->DrawFigure(3, {0, 0, 100, 100}), 0);
    Put(*own, u"Weight", Real(0.3));
    ASSERT_EQ(control_->DrawFigure(3, {0, 0, 100, 100}), 1);
    // This figure stays out of the selection and serves as the control: its 0.3 must survive the
    // put of 0.5 below.
    ASSERT_EQ(control_->DrawFigure(1, {0, 0, 100, 100}), 2);
    EXPECT_DOUBLE_EQ(StoredWeight(0), 0.8);
    EXPECT_DOUBLE_EQ(StoredWeight(1), 0.3);

    // The selection reads its first figure and puts into all of them.
    const ComPtr<IDispatch> range = Part(*control_, u"range");
    Select({0, 1});
    const ComPtr<IDispatch> selected = Part(*range, u"Border");
    // The two selected figures differ, 0.8 and 0.3, so reading 0.8 proves that the first one
    // answers.
    EXPECT_DOUBLE_EQ(Get(*selected, u"Weight").realValue, 0.8);
    control_->ClearPuts();
    Put(*selected, u"Weight", Real(0.5));
    EXPECT_DOUBLE_EQ(StoredWeight(0), 0.5);
    EXPECT_DOUBLE_EQ(StoredWeight(1), 0.5);
    EXPECT_DOUBLE_EQ(StoredWeight(2), 0.3);
    EXPECT_DOUBLE_EQ(Get(*own, u"Weight").realValue, 0.3);
    // Held to what the control draws.
    Put(*own, u"Weight", Real(25));
    // The put of 25 succeeds and the value reads back as 10: too large a weight is cut down, not
    // refused.
    EXPECT_DOUBLE_EQ(Get(*own, u"Weight").realValue, 10);
    // Without a selection its objects change nothing and say so.
    Select({});
    // `selected` was fetched while two figures were selected. It follows the current selection, so
    // emptying that makes the same object refuse the put.
    Put(*selected, u"Weight", Real(0.7), plat::E_FAIL);
    EXPECT_DOUBLE_EQ(StoredWeight(0), 0.5);
}

TEST_F(DrawingControlStyleTest, SetMethodsGiveOnePartOfAnAttributeObjectToTheSelection) {
    ASSERT_EQ(control_->DrawFigure(1, {0, 0, 100, 100}), 0);
    const ComPtr<IDispatch> arrow = Part(*control_, u"ArrowStyle");
    Put(*arrow, u"HeadStyle", Long(2));
    Put(*arrow, u"HeadLength", Real(4.5));
    const ComPtr<IDispatch> border = Part(*control_, u"Border");
    // Set after figure 0 was drawn, so the figure still has 0.3. If SetArrowStyle carried the
    // border along, the stored weight would turn to 1.2.
    Put(*border, u"Weight", Real(1.2));
    const ComPtr<IDispatch> range = Part(*control_, u"range");
    Variant answer;
    // With nothing selected the call itself succeeds and the answer is 0; the same call after
    // Select answers -1, automation's true.
    EXPECT_EQ(Call(*range, u"SetArrowStyle", plat::DISPATCH_METHOD, {Object(arrow)}, &answer),
              plat::S_OK);
    EXPECT_EQ(answer.intValue, 0) << "nothing selected";
    Select({0});
    EXPECT_EQ(Call(*range, u"SetArrowStyle", plat::DISPATCH_METHOD, {Object(arrow)}, &answer),
              plat::S_OK);
    EXPECT_EQ(answer.intValue, -1);
    const ComPtr<IDispatch> selectedArrow = Part(*range, u"ArrowStyle");
    EXPECT_EQ(Get(*selectedArrow, u"HeadStyle").intValue, 2);
    EXPECT_DOUBLE_EQ(Get(*selectedArrow, u"HeadLength").realValue, 4.5);
    EXPECT_DOUBLE_EQ(StoredWeight(0), 0.3) << "the border is another part";
    // Another part's object, or none, is refused.
    EXPECT_EQ(Call(*range, u"SetBorder", plat::DISPATCH_METHOD, {Object(arrow)}),
              plat::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(*range, u"SetBorder", plat::DISPATCH_METHOD, {Long(0)}), plat::DISP_E_TYPEMISMATCH);

    // A fill brings its pattern along.
    const ComPtr<IDispatch> interior = Part(*control_, u"Interior");
    Put(*interior, u"InteriorType", Long(1));
    Put(*Part(*interior, u"Pattern"), u"Color", Long(0x00FF00));
    EXPECT_EQ(Call(*range, u"SetInterior", plat::DISPATCH_METHOD, {Object(interior)}),
              plat::S_OK);
    const ComPtr<IDispatch> selectedInterior = Part(*range, u"Interior");
    EXPECT_EQ(Get(*selectedInterior, u"InteriorType").intValue, 1);
    EXPECT_EQ(Get(*Part(*selectedInterior, u"Pattern"), u"Color").intValue, 0x00FF00);
}

TEST_F(DrawingControlStyleTest, TransitionColoursAreBoundedAndAddressedByPlace) {
    const ComPtr<IDispatch> colours = Part(*Part(*Part(*control_, u"Interior"), u"Gradation"), u"TransitionColors");
    for (int32_t i = 0; i < 99; ++i) {
        // Last first again: the position is i * 10 and the colour i, so the second entry has
        // position 10 and colour 1.
        ASSERT_EQ(Call(*colours, u"Add", plat::DISPATCH_METHOD, {Long(i), Long(i * 10)}), plat::S_OK);
    }
    // The list holds 99 colours. The hundredth is refused with an overflow and the count stays at
    // 99.
    EXPECT_EQ(Call(*colours, u"Add", plat::DISPATCH_METHOD, {Long(1), Long(1)}), plat::DISP_E_OVERFLOW);
    EXPECT_EQ(Get(*colours, u"Count").intValue, 99);
    Variant second;
    // Id 0 is the default member of an automation object; here it takes a place counted from 1.
    ASSERT_EQ(colours->Invoke(0, 0, plat::DISPATCH_METHOD, std::vector<Variant>{Long(2)}, &second), plat::S_OK);
    const ComPtr<IDispatch> colour = AsDispatch(second.object);
    EXPECT_EQ(Get(*colour, u"Position").intValue, 10);
    EXPECT_EQ(Get(*colour, u"Color").intValue, 1);
    // The places just outside the valid 1 to 99.
    for (const int32_t place : {0, 100}) {
        EXPECT_NE(Call(*colours, u"Delete", plat::DISPATCH_METHOD, {Long(place)}), plat::S_OK) << place;
    }
    // Deleting place 1 over and over empties the list because the later colours move up. The
    // ASSERT ends the test if a delete fails, so the loop cannot spin.
    while (Get(*colours, u"Count").intValue > 0) {
        ASSERT_EQ(Call(*colours, u"Delete", plat::DISPATCH_METHOD, {Long(1)}), plat::S_OK);
    }
    // A colour whose place has gone answers an error, not another colour.
    Variant gone;
    // Invoked directly because Get would expect success.
    EXPECT_NE(colour->Invoke(IdOf(*colour, u"Color"), 0, plat::DISPATCH_PROPERTYGET, {}, &gone), plat::S_OK);
}

TEST_F(DrawingControlStyleTest, TheSelectionIsDeletedAndStackedByItsMethods) {
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(control_->DrawFigure(3, {i, 0, 100, 100}), i);
    const ComPtr<IDispatch> range = Part(*control_, u"range");
    Select({0});
    Variant answer;
    ASSERT_EQ(Call(*range, u"BringToFront", plat::DISPATCH_METHOD, {}, &answer), plat::S_OK);
    EXPECT_EQ(answer.intValue, -1);
    // Figure 0 of three goes to the end of the order and is now number 2; the selection follows
    // the figure, not the old number.
    EXPECT_EQ(std::vector<int32_t>(control_->Selection().begin(), control_->Selection().end()), std::vector<int32_t>{2});
    ASSERT_EQ(Call(*range, u"Delete", plat::DISPATCH_METHOD, {}, &answer), plat::S_OK);
    EXPECT_EQ(answer.intValue, -1);
    EXPECT_TRUE(control_->Selection().empty());
    // The first Delete emptied the selection, so the second one succeeds as a call but answers 0.
    ASSERT_EQ(Call(*range, u"Delete", plat::DISPATCH_METHOD, {}, &answer), plat::S_OK);
    EXPECT_EQ(answer.intValue, 0);
}

}  // namespace
