// The nested dispatch part: binding, interface queries, reference counting through the outer
// object, special DISPIDs, the self value and the default value.
#include <gtest/gtest.h>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/part_list_enumerator.h"
#include "common/runtime/macro_error.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

class DispatchPartTest : public ::testing::Test {
protected:
    // The spy is a static that outlives the fixture object, so it is emptied here to keep a
    // callback from reaching into the next test.
    void TearDown() override { FixtureCallSpy() = nullptr; }

    // Keeps a raw pointer beside the owning part so that tests can reach the fields and the
    // reference count. The pointer is usable only while a reference to the returned part is held.
    plat::ComPtr<CDispatchPart> NewCollection() { return AdoptDispatch(collection_ = new CCollectionFixture); }

    CCollectionFixture* collection_ = nullptr;
};

TEST_F(DispatchPartTest, BindingRecordsTableOffsetAndFlags) {
    auto part = NewCollection();
    EXPECT_EQ(part->GetTable(), &CCollectionFixture::kMembers);
    EXPECT_EQ(part->GetFlags(), CDispatchPart::kBoundFlag);
    EXPECT_EQ(GetOuterObject(*part), static_cast<plat::CCmdTarget*>(collection_));
    EXPECT_TRUE(part->IsNotNothing());
}

TEST_F(DispatchPartTest, InterfaceMapAnswersTheThreeIdentifiersWithThePart) {
    auto part = NewCollection();
    for (const plat::IID* iid : {CCollectionFixture::kMembers.iid, &IID_IDispatch, &IID_IMacroDispatch, &plat::IID_IUnknown}) {
        void* found = nullptr;
        ASSERT_EQ(part->QueryInterface(*iid, &found), plat::S_OK) << iid->ToString();
        EXPECT_EQ(found, static_cast<plat::IUnknown*>(part.Get()));
        // Each successful query added a reference. Giving it back inside the loop is what lets the
        // count at the end be exactly 1.
        part->Release();
    }
    // Starts out non-null so that the null check below proves that a failed query clears the
    // output.
    void* found = &found;
    EXPECT_EQ(part->QueryInterface(IID_IEnumVARIANT, &found), plat::E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(collection_->ReferenceCount(), 1u);
}

TEST_F(DispatchPartTest, ExtendedDispatchTakesOverTheReferenceOfItsQuery) {
    auto part = NewCollection();
    void* queried = nullptr;  // an IDispatch as a command target hands it out: with a reference
    ASSERT_EQ(part->QueryInterface(IID_IDispatch, &queried), plat::S_OK);
    // Attach takes the queried reference over without adding one, so the count is 2 and not 3, and
    // resetting the answer brings it back to 1.
    auto extended = GetExtendedDispatch(plat::ComPtr<plat::IUnknown>::Attach(static_cast<plat::IUnknown*>(queried)));
    EXPECT_EQ(extended.Get(), part.Get());
    EXPECT_EQ(collection_->ReferenceCount(), 2u);  // the test's and the answer's
    extended.Reset();
    EXPECT_EQ(collection_->ReferenceCount(), 1u);

    // Without the interface the reference is released all the same (the leak check sees it).
    auto* enumerator = new CPartListEnumerator({});
    auto* enumeratorInterface = static_cast<IMacroEnumVariant*>(enumerator);
    EXPECT_FALSE(GetExtendedDispatch(plat::ComPtr<plat::IUnknown>::Attach(enumeratorInterface)));
    // A null input gives a null answer and no error.
    EXPECT_FALSE(GetExtendedDispatch(nullptr));
}

TEST_F(DispatchPartTest, SelfValueOwnsANewReference) {
    auto part = NewCollection();
    {
        // The inner scope destroys the value before the last check, which shows that its reference
        // goes away with it.
        CMacroValue self;
        MakeSelfValue(*part, self);
        EXPECT_EQ(self.GetTag(), 0x80880010u);
        EXPECT_EQ(self.GetObject(), static_cast<plat::IUnknown*>(part.Get()));
        EXPECT_EQ(collection_->ReferenceCount(), 2u);
    }
    EXPECT_EQ(collection_->ReferenceCount(), 1u);
}

TEST_F(DispatchPartTest, SpecialDispidsAndNameIds) {
    auto part = NewCollection();
    EXPECT_EQ(GetSpecialDispid(*part, special_member::kNewEnum), -4);
    // An index with no special member behind it answers kDispidUnknown and raises nothing.
    EXPECT_EQ(GetSpecialDispid(*part, 7), kDispidUnknown);
    EXPECT_EQ(part->GetDispidOfName(u"Count"), 1);
    EXPECT_EQ(part->GetDispidOfName(nullptr), kDispidUnknown);

    const char16_t* names[] = {u"label", u"index"};
    int32_t ids[2] = {0, 0};
    // The span covers only the first name, so the unknown second one plays no part yet.
    EXPECT_EQ(part->GetIDsOfNames(std::span(names, 1), ids), plat::S_OK);
    EXPECT_EQ(ids[0], 3);
    // One unknown name fails the whole call, yet its slot is still written. It held 0 before,
    // which is a real DISPID, so the marker tells the two apart.
    EXPECT_EQ(part->GetIDsOfNames(names, ids), plat::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], kDispidUnknown);
    // Two names with room for one id are rejected as an invalid argument.
    EXPECT_EQ(part->GetIDsOfNames(names, std::span(ids, 1)), plat::E_INVALIDARG);
}

TEST_F(DispatchPartTest, DefaultValueComesFromTheDefaultMember) {
    auto part = NewCollection();
    collection_->items.push_back(AdoptDispatch(new CKeyAssignFixture));
    CMacroValue value;
    value.SetObject(part.Get(), macro_ref::kAddRef);
    value.ResolveDefault();  // ITEM without an index: the current item
    EXPECT_EQ(value.GetType(), macro_type::kObject);
    // ITEM sees an empty index and answers the front of the list. The resolved value stays that
    // key-assignment object, although it has no default member of its own.
    EXPECT_EQ(value.GetObject(), static_cast<plat::IUnknown*>(collection_->items.front().Get()));
}

TEST_F(DispatchPartTest, ObjectWithoutDefaultMemberHasNoDefaultValue) {
    auto part = AdoptDispatch(new CKeyAssignFixture);
    CMacroValue value;
    // The two routes differ when there is no default member: GetDefaultValue answers false, while
    // InvokeDefaultMember raises kNoDefaultValue.
    EXPECT_FALSE(part->GetDefaultValue(&value));
    CMacroArgs none(0);
    try {
        InvokeDefaultMember(*part, invoke_flag::kMethod, none, value);
        FAIL() << "no error raised";
    } catch (const CMacroException& error) {
        EXPECT_EQ(error.GetError().code, MacroErrorCode::kNoDefaultValue);
    }
    // The error record outlives the caught exception, so it is reset before the next test runs.
    ResetMacroError();
}

}  // namespace
}  // namespace kelto::test
