/*
 * Checks a document model on its own, mostly opened without a control: which tables exist from the
 * start, which are made on request, how an area descriptor leads to a text store, and what the
 * area-object factory hands out. Stores are compared by id, since the body and footnote stores
 * have fixed ones. The factory returns objects through an untyped pointer, so the tests turn it
 * into the common base first, take ownership where the caller has it, and then check the concrete
 * type. Tests that need a control build a whole document instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/tablerows/keisen_operator.h"
#include "control/keisen/keisen_search.h"
#include "control/styles/decoration_registry.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_probe.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_range_table.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

class DocumentModelTest : public ::testing::Test {
protected:
    // Opened with no control, which is why what depends on one fails in this fixture. EXPECT is
    // used because a constructor can't hold a fatal assertion.
    DocumentModelTest() { EXPECT_EQ(model.Open(nullptr), 1); }

    static AreaDescriptor Area(int32_t kind, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
        return {kind, a, b, c};
    }

    // Gives -1 when no store is found, so a missing store can be compared like an id and the null
    // is never followed.
    int32_t StoreIdOf(const AreaDescriptor& area) {
        CTextStore* store = model.FindTextStore(area);
        return store != nullptr ? store->GetId() : -1;
    }

    CDocumentModel model;
};

TEST_F(DocumentModelTest, OpenBuildsTheTablesEveryDocumentHas) {
    ASSERT_NE(model.GetTextStores(), nullptr);
    EXPECT_NE(model.GetFontTable(), nullptr);
    EXPECT_NE(model.GetStyleSheet(), nullptr);
    EXPECT_NE(model.GetFrameTable(), nullptr);
    EXPECT_NE(model.GetFrameObjects(), nullptr);
    EXPECT_NE(model.GetAbstractLevels(0), nullptr);
    CTextStore* body = nullptr;
    // The body store has to be there from the start, not only once something asks for it.
    EXPECT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));

    // Closing drops the tables, and the getters then answer null; pointers taken before this are
    // no longer to be used.
    model.Close();
    EXPECT_EQ(model.GetTextStores(), nullptr);
    EXPECT_EQ(model.GetStyleSheet(), nullptr);
    EXPECT_EQ(model.GetAbstractLevels(0), nullptr);
}

// Each getter: what a first call with each argument gives on a new model, and that a made
// table is then kept and handed out whatever the argument.
// Clearing the model starts a new document, which takes its page decorations from the user's
// registry settings.
TEST_F(DocumentModelTest, ANewDocumentTakesItsPageDecorationsFromTheRegistry) {
    plat::Registry registry;
    // Installing returns the registry that was in place, which is kept so that the last line can
    // put it back.
    plat::Registry* previous = plat::InstallRegistry(&registry);
    const std::u16string key(kPageDecorationKey);
    const auto set = [&](const std::u16string& path, std::u16string_view name, std::vector<uint8_t> bytes) {
        return registry.SetValue(plat::RegistryRoot::CurrentUser, path, name, plat::RegistryValue::Binary(std::move(bytes)));
    };
    // Shared odd and even pages; the odd-page top area shows "題" 700 units from the edge.
    std::vector<uint8_t> info(14);
    // The 14 bytes are three little-endian 32-bit values at 0, 4 and 8, then two single bytes. The
    // 700 at offset 4 comes back as Margin and the 1 at offset 12 as Visible.
    plat::StoreLittle(info.data(), uint32_t{2});
    plat::StoreLittle(info.data() + 4, uint32_t{700});
    plat::StoreLittle(info.data() + 8, static_cast<uint32_t>(-1));
    info[12] = 1;  // visible
    info[13] = 1;  // alignment
    // One UTF-16 unit in two bytes, with no terminator.
    std::vector<uint8_t> text(2);
    plat::StoreLittle(text.data(), static_cast<uint16_t>(u'題'));
    ASSERT_EQ(set(key, u"CommonInfo", {0, 0, 0}), plat::RegStatus::Success);
    ASSERT_EQ(set(key + u"\\OddTop", u"HFInfo", info), plat::RegStatus::Success);
    ASSERT_EQ(set(key + u"\\OddTop", u"HFText", text), plat::RegStatus::Success);

    // The fixture opened the model before these values were written, so they can only arrive
    // through this call.
    model.Clear();
    // Index 1 is the odd-page top, the same number given as the last value of the area descriptor
    // below.
    const CHeaderFooterRecord& top = model.GetStyleSheet()->DocPageLayout().HeaderFooter[1];
    EXPECT_EQ(top.Visible, 1);
    EXPECT_EQ(top.Margin, 700);
    CTextStore* store = model.FindTextStore(Area(AreaDescriptor::kDecoration, 0, 0, 1));
    ASSERT_NE(store, nullptr);
    // One unit more than the registry text holds; only the first is compared with it.
    ASSERT_EQ(store->GetCount(), 2);
    char16_t unit = 0;
    ASSERT_EQ(store->GetChars(0, 1, &unit), 1);
    EXPECT_EQ(unit, u'題');
    (void)plat::InstallRegistry(previous);
}

TEST_F(DocumentModelTest, OnDemandGettersMakeOnlyWhenAsked) {
    struct Getter {
        const char* name;
        std::function<void*(CDocumentModel&, int32_t)> get;
        // An argument that returns an existing table but makes none.
        int32_t asksOnly;
        // An argument that makes the table if there is none yet.
        int32_t makes;
    };
    // The meaning of the argument differs by getter: for footnotes 1 only asks and 0 makes, for
    // ranges it is the reverse. The high-word row shows that 0x10001 and 0x10000 act like 1 and 0,
    // so the low word decides there. Check the row before passing a bare 0 or 1.
    const Getter getters[] = {
        {"footnotes", [](CDocumentModel& m, int32_t a) -> void* { return m.GetFootnoteSettings(a); }, 1, 0},
        {"footnotes high word",
         [](CDocumentModel& m, int32_t a) -> void* { return m.GetFootnoteSettings(a); }, 0x10001, 0x10000},
        {"numbering", [](CDocumentModel& m, int32_t a) -> void* { return m.GetNumberingSettings(a); }, 1, 0},
        {"page references", [](CDocumentModel& m, int32_t a) -> void* { return m.GetPageReferSettings(a); },
         1, 0},
        {"abstract ranges", [](CDocumentModel& m, int32_t a) -> void* { return m.GetAbstractRangeTable(a); },
         2, 0x10001},
        {"ranges", [](CDocumentModel& m, int32_t a) -> void* { return m.GetRangeTable(a); }, 0, 1},
        {"positions", [](CDocumentModel& m, int32_t a) -> void* { return m.GetPositionTable(a); }, 0, 1},
        {"merge items", [](CDocumentModel& m, int32_t a) -> void* { return m.GetMergeItems(a); }, 0, 1},
        {"notes", [](CDocumentModel& m, int32_t a) -> void* { return m.GetNoteTable(a); }, 0, 1},
        {"named ranges", [](CDocumentModel& m, int32_t a) -> void* { return m.GetNamedRangeTable(a); }, 0, 1},
        {"page index", [](CDocumentModel& m, int32_t a) -> void* { return m.GetPageIndexLinks(a); }, 0, 1},
    };
    for (const Getter& getter : getters) {
        SCOPED_TRACE(getter.name);
        // A new model for each row: footnotes come twice, and on a shared model the second row
        // would find the table already made.
        CDocumentModel fresh;
        EXPECT_EQ(fresh.Open(nullptr), 1);
        EXPECT_EQ(getter.get(fresh, getter.asksOnly), nullptr);
        // Asked twice, to show that the first question left nothing behind.
        EXPECT_EQ(getter.get(fresh, getter.asksOnly), nullptr);
        void* made = getter.get(fresh, getter.makes);
        ASSERT_NE(made, nullptr);
        // The same pointer for both arguments: making again must not replace the table, or
        // pointers held by callers would go stale.
        EXPECT_EQ(getter.get(fresh, getter.asksOnly), made);
        EXPECT_EQ(getter.get(fresh, getter.makes), made);
    }
    EXPECT_EQ(model.GetRangeTable(1)->GetCount(), 0u);
}

TEST_F(DocumentModelTest, AGetterWhoseTableCannotBeMadeKeepsNothing) {
    // The grouping file-name table needs a document to belong to.
    EXPECT_EQ(model.GetGroupingFileNames(1), nullptr);
    // Asking after the failed attempt shows that no half-made table was stored.
    EXPECT_EQ(model.GetGroupingFileNames(0), nullptr);
}

TEST_F(DocumentModelTest, FindTextStoreResolvesEachKindOfArea) {
    // The decoration ids are read from the sheet, as they are given out by the document and not
    // fixed like 0 and 1.
    CLayoutStyleSheet* sheet = model.GetStyleSheet();
    const int32_t header = sheet->GetDecorationStoreId(0, 3);
    const int32_t pageNumber = sheet->GetDecorationStoreId(0xFFFF, 0);

    uint16_t boxStore = 0;
    CTextStore* made = nullptr;
    ASSERT_TRUE(model.GetTextStores()->CreateStore(0, boxStore, made));
    // The frame's id becomes the descriptor's first value; frame + 1 further down is an id nobody
    // registered.
    const int32_t frame =
        model.GetFrameTable()->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(boxStore));

    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kBody)), 0);
    // An anchored area resolves to the body's store, even with 40 and 3 in its other values.
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kAnchored, 40, 3)), 0);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kFootnote)), 1);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kDecoration, 0, 0, 3)), header);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kDecoration, 0, 0xFFFF, 0)), pageNumber);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kDecoration, 0, 7, 3)), -1);  // no such page style
    // Area 9 is the first one past the end, as the valid numbers run from 1 to 8.
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kDecoration, 0, 0, 9)), -1);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kLayoutBox, frame)), boxStore);
    EXPECT_EQ(StoreIdOf(Area(AreaDescriptor::kLayoutBox, frame + 1)), -1);
    EXPECT_EQ(StoreIdOf(Area(4)), -1);

    // The decoration stores are the document's own, one per area.
    std::set<int32_t> ids{pageNumber};
    // Starts at 1 because the page number, area 0 under 0xFFFF, is already in the set.
    for (int32_t area = 1; area < CLayoutStyleSheet::kDecorationAreas; ++area) {
        ids.insert(sheet->GetDecorationStoreId(0, area));
    }
    // The page number and eight areas make nine ids; two areas sharing a store would leave fewer,
    // since a set drops duplicates.
    EXPECT_EQ(ids.size(), 9u);
    // None may be the body's 0, the footnotes' 1 or the -1 of a missing store.
    EXPECT_EQ(ids.count(0) + ids.count(1) + ids.count(-1), 0u);
}

TEST_F(DocumentModelTest, CreateAreaObjectMakesContextsAccessorsAndProbes) {
    // Starts as a non-null value, so that finding null afterwards proves the failing call cleared
    // it.
    void* out = reinterpret_cast<void*>(1);
    const AreaDescriptor noKind = Area(4);
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, &noKind), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, nullptr), 0);

    const AreaDescriptor body = Area(AreaDescriptor::kBody);
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, &body), 1);
    // The caller owns what the factory makes. The untyped pointer goes to CAreaObject first, and
    // only from there to the concrete class.
    std::unique_ptr<CAreaObject> context(static_cast<CAreaObject*>(out));
    auto* bodyContext = dynamic_cast<CBodyAreaContext*>(context.get());
    ASSERT_NE(bodyContext, nullptr);
    EXPECT_EQ(bodyContext->GetTextStore()->GetId(), 0);
    EXPECT_EQ(bodyContext->GetStyleSheet(), model.GetStyleSheet());

    const AreaDescriptor missingBox = Area(AreaDescriptor::kLayoutBox, 3);
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kAreaContext, out, &missingBox), 0);
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kTextAccessor, out, &missingBox), 0);
    const AreaDescriptor anchored = Area(AreaDescriptor::kAnchored);
    // The accessor refuses an anchored area although its store can be found: resolving a store
    // doesn't mean that every object can be made for the area.
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kTextAccessor, out, &anchored), 0);

    const AreaDescriptor footnotes = Area(AreaDescriptor::kFootnote);
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kTextAccessor, out, &footnotes), 1);
    std::unique_ptr<CAreaObject> accessor(static_cast<CAreaObject*>(out));
    // The cast to a reference throws on a wrong type, so the test fails there instead of following
    // a null.
    EXPECT_EQ(dynamic_cast<CStoreTextAccessor&>(*accessor).GetTextStore()->GetId(), 1);

    // A probe takes no descriptor; it is pointed at a store afterwards by id, and refuses one that
    // doesn't exist.
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kItemProbe, out, nullptr), 1);
    std::unique_ptr<CAreaObject> probe(static_cast<CAreaObject*>(out));
    EXPECT_TRUE(dynamic_cast<CItemProbe&>(*probe).SetStore(0));
    EXPECT_FALSE(dynamic_cast<CItemProbe&>(*probe).SetStore(0x4000));

    ASSERT_EQ(model.CreateAreaObject(area_object_type::kFrameTable, out, nullptr), 1);
    // Unlike the objects above, this is the model's own table, so it isn't wrapped in an owner
    // that would delete it.
    EXPECT_EQ(out, model.GetFrameTable());
    // An unknown type fails even with a valid descriptor, and clears the table pointer left in
    // out.
    EXPECT_EQ(model.CreateAreaObject(6, out, &body), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(DocumentModelServices, TheRuledLineServiceObjectsBelongToTheCaller) {
    // A full document, because the operator needs the control that the fixture's model doesn't
    // have.
    document_test::FiledDocument document;
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    void* out = nullptr;
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kKeisenOperator, out, nullptr), 1);
    std::unique_ptr<CAreaObject> made(static_cast<CAreaObject*>(out));
    auto& keisenOperator = dynamic_cast<CKeisenOperator&>(*made);
    EXPECT_EQ(&keisenOperator.GetControl(), document.GetControl());
    EXPECT_EQ(keisenOperator.GetLastError(), 0);

    ASSERT_EQ(model.CreateAreaObject(area_object_type::kKeisenSearch, out, nullptr), 1);
    // Destroys the operator, so keisenOperator must not be used from here on.
    made.reset(static_cast<CAreaObject*>(out));
    auto& search = dynamic_cast<CKeisenSearch&>(*made);
    EXPECT_EQ(search.GetObjectCount(), model.GetKeisenManager()->GetObjectCount());
    CKeisenObject object;
    int32_t relative = -1;
    EXPECT_EQ(search.FindFirst(0, 0, 10, object, relative), 0);  // no objects yet

    // Out of memory: 0 and null, nothing left behind.
    for (const int32_t type : {area_object_type::kKeisenOperator, area_object_type::kKeisenSearch}) {
        out = reinterpret_cast<void*>(1);
        // Makes the first allocation of the call fail. The count goes back to 0 before the checks,
        // which may allocate themselves; the result is held in a variable until then.
        alloc_test::FailAllocationNumber(1);
        const int32_t result = model.CreateAreaObject(type, out, nullptr);
        alloc_test::FailAllocationNumber(0);
        EXPECT_EQ(result, 0) << type;
        EXPECT_EQ(out, nullptr) << type;
    }
}

TEST_F(DocumentModelTest, TheOperatorNeedsAControl) {
    void* out = reinterpret_cast<void*>(1);
    // The model was opened without a control, so the operator is refused, while the search object
    // below is made without one.
    EXPECT_EQ(model.CreateAreaObject(area_object_type::kKeisenOperator, out, nullptr), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(model.CreateAreaObject(area_object_type::kKeisenSearch, out, nullptr), 1);
    // Given back at once through its own Release, as no owner was set up for it.
    static_cast<CAreaObject*>(out)->Release();
}

}  // namespace
}  // namespace vlk
