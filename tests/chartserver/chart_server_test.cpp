#include "chartserver/chart_server.h"

#include <gtest/gtest.h>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"
#include "platform/com/ole_interfaces.h"
#include "platform/gfx/devices.h"
#include "platform/objects/view_object.h"
#include "platform/storage/memory_storage.h"
#include "platform/win/clipboard.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

plat::ComPtr<plat::IStorage> MemoryStorage() {
    plat::IStorage* made = nullptr;
    EXPECT_EQ(plat::CreateMemoryStorage(&made), plat::S_OK);
    return plat::ComPtr<plat::IStorage>::Attach(made);
}

// An embedded chart made through the class registry, started on a storage of its own.
struct EmbeddedChart {
    plat::ComPtr<plat::IOleObject> object;
    plat::ComPtr<plat::IStorage> storage = MemoryStorage();
    plat::ComPtr<kelto::CDispatchPart> chart;

    EmbeddedChart() {
        EXPECT_EQ(RegisterChartServer(plat::TheClassRegistry()), plat::S_OK);
        void* made = nullptr;
        EXPECT_EQ(plat::TheClassRegistry().CreateInstance(kChartProgId, nullptr, plat::IID_IOleObject, &made), plat::S_OK);
        object = plat::ComPtr<plat::IOleObject>::Attach(static_cast<plat::IOleObject*>(made));
        chart = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.Get()));
        plat::IPersistStorage* persist = nullptr;
        EXPECT_EQ(object->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist)), plat::S_OK);
        EXPECT_EQ(persist->InitNew(storage.Get()), plat::S_OK);
        persist->Release();
    }
};

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<CMacroArgSpec> arguments,
          CMacroValue& result) {
    vlk::testing::Invoke(part, name, flags, std::move(arguments), result);
}

int32_t GetLong(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue result;
    Call(part, name, flag::kPropertyGet, {}, result);
    return result.ToLong();
}

void PutLong(kelto::CDispatchPart& part, const char16_t* name, int32_t value) {
    CMacroValue result;
    Call(part, name, flag::kPropertyPut, {CMacroArgSpec().SetLong(value)}, result);
}

plat::ComPtr<kelto::CDispatchPart> GetObject(kelto::CDispatchPart& part, const char16_t* name,
                                             std::vector<CMacroArgSpec> arguments = {}) {
    CMacroValue result;
    Call(part, name, flag::kMethodOrGet, std::move(arguments), result);
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
}

TEST(ChartServerTest, TypeValuesAndTitleAreKeptThroughASaveAndALoad) {
    EmbeddedChart first;
    ASSERT_TRUE(first.chart);
    EXPECT_EQ(GetLong(*first.chart, u"TYPE"), 1);
    PutLong(*first.chart, u"TYPE", 7);
    const auto group = GetObject(*first.chart, u"MAINGROUP");
    const auto collection = GetObject(*group, u"SERIESCOLLECTION");
    EXPECT_EQ(GetLong(*collection, u"COUNT"), 2);
    const auto series = GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(1)});
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(1).SetLong(8);
    values.GetArray()->Slot(2).SetDouble(2.5);
    CMacroValue ignored;
    Call(*series, u"VALUES", flag::kPropertyPut, {CMacroArgSpec().SetLong(2044), CMacroArgSpec().SetArray(values.GetArray())},
         ignored);
    Call(*first.chart, u"ADDTITLE", flag::kMethod, {CMacroArgSpec().SetWide(u"売上")}, ignored);

    plat::IPersistStorage* persist = nullptr;
    ASSERT_EQ(first.object->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist)), plat::S_OK);
    const auto saved = MemoryStorage();
    ASSERT_EQ(persist->Save(saved.Get(), false), plat::S_OK);
    persist->Release();

    // A second chart, loaded from what the first saved.
    void* made = nullptr;
    ASSERT_EQ(plat::TheClassRegistry().CreateInstance(kChartProgId, nullptr, plat::IID_IPersistStorage, &made), plat::S_OK);
    const auto loader = plat::ComPtr<plat::IPersistStorage>::Attach(static_cast<plat::IPersistStorage*>(made));
    ASSERT_EQ(loader->Load(saved.Get()), plat::S_OK);
    const auto loaded = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(loader.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetLong(*loaded, u"TYPE"), 7);
    EXPECT_EQ(vlk::testing::GetText(*GetObject(*loaded, u"TITLE"), u"TEXT"), u"売上");
    EXPECT_EQ(vlk::testing::GetText(*loaded, u"DATATEXT"), u"\t1\t2\t3\nA\t8\t2.5\nB\t2\t4\t6");
}

TEST(ChartServerTest, BadPutsRaiseAndChangeNothing) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    ASSERT_TRUE(chart);
    EXPECT_FALSE(CreateChartServerObject(u"VL.Chart.2"));
    for (const int32_t type : {0, 12, 14, 20}) {
        EXPECT_THROW(PutLong(*chart, u"TYPE", type), kelto::CMacroException) << type;
        EXPECT_EQ(GetLong(*chart, u"TYPE"), 1);
    }
    const auto collection = GetObject(*GetObject(*chart, u"MAINGROUP"), u"SERIESCOLLECTION");
    CMacroValue result;
    EXPECT_THROW(Call(*collection, u"ITEM", flag::kMethod, {CMacroArgSpec().SetLong(3)}, result), kelto::CMacroException);
    const auto series = GetObject(*collection, u"ITEM", {CMacroArgSpec().SetLong(2)});
    EXPECT_THROW(Call(*series, u"VALUES", flag::kPropertyGet, {CMacroArgSpec().SetLong(4)}, result), kelto::CMacroException);
    Call(*series, u"DELETE", flag::kMethod, {}, result);
    // The series object stands for a position the chart no longer has.
    EXPECT_THROW(vlk::testing::GetText(*series, u"NAME"), kelto::CMacroException);
    EXPECT_EQ(GetLong(*collection, u"COUNT"), 1);
    EXPECT_THROW(Call(*chart, u"GALLERY", flag::kMethod, {}, result), kelto::CMacroException);
}

TEST(ChartServerTest, UndoSwapsAndPasteTakesATable) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    CMacroValue result;
    Call(*chart, u"XVLUNDOSTART", flag::kMethod, {}, result);
    PutLong(*chart, u"TYPE", 3);
    Call(*chart, u"XVLUNDO", flag::kMethod, {}, result);
    EXPECT_EQ(GetLong(*chart, u"TYPE"), 1);
    Call(*chart, u"XVLUNDO", flag::kMethod, {}, result);
    EXPECT_EQ(GetLong(*chart, u"TYPE"), 3);

    Call(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"\t東\t西\n甲\t1\t2\n乙\t3\t4")}, result);
    EXPECT_TRUE(result.ToBool());
    Call(*chart, u"EXCHANGEPLOTBY", flag::kMethod, {}, result);
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), u"\t甲\t乙\n東\t1\t3\n西\t2\t4");
    // Without a table given, the clipboard's text.
    const std::u16string table = u"\ta\nz\t9";
    std::vector<uint8_t> bytes;
    for (const char16_t unit : table + u'\0') {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    ASSERT_TRUE(plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, bytes));
    plat::win::CloseClipboard();
    Call(*chart, u"PASTE", flag::kMethod, {}, result);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), table);
    Call(*chart, u"PASTE", flag::kMethod, {CMacroArgSpec().SetWide(u"only a heading")}, result);
    EXPECT_FALSE(result.ToBool());
    EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), table);
}

TEST(ChartServerTest, TheEmbeddedChartDrawsItsBars) {
    EmbeddedChart embedded;
    plat::IViewObject2* view = nullptr;
    ASSERT_EQ(embedded.object->QueryInterface(plat::IID_IViewObject2, reinterpret_cast<void**>(&view)), plat::S_OK);
    constexpr plat::gfx::Rect kBounds{0, 0, 300, 200};
    const auto device = plat::gfx::CreateBitmapDevice(kBounds, 24, plat::gfx::kWhite);
    EXPECT_EQ(view->Draw(plat::DVASPECT_CONTENT, -1, *device, kBounds), plat::S_OK);
    view->Release();
    int first = 0;
    const plat::gfx::Colour colour = plat::chart::DefaultSeriesColour(0);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 300; ++x) first += device->Pixels()->ColourAt({x, y}) == colour ? 1 : 0;
    }
    EXPECT_GT(first, 200);
}

}  // namespace
}  // namespace kchart
