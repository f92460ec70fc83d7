/*
 * Checks the storage tree through IStorage and IStream calls: naming, open modes, exclusive
 * access, commit and revert, copying and the nesting limit. Each test starts on an empty root from
 * CreateMemoryStorage, fills it with PutStream and CreateSub, then compares status codes or the
 * map that List builds from paths to content digests. The root is transacted, while a sub-storage
 * is direct unless it is created with STGM_TRANSACTED. An element stays taken while an object on
 * it is held, so the tests release pointers with Reset before they reopen, replace or list that
 * element.
 */
#include "platform/storage/tree_storage.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/memory_storage.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace plat;

using namespace storage_test;

class TreeStorageTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a root that
    // could not be created.
    void SetUp() override { ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK); }

    // Uses EXPECT_EQ because the ASSERT macros only work in functions that return void. After a
    // failure the caller still gets sub back and goes on. The caller owns the result, and the name
    // stays taken until that pointer is released.
    ComPtr<IStorage> CreateSub(IStorage* parent, const char16_t* name, uint32_t mode = kCreate) {
        ComPtr<IStorage> sub;
        EXPECT_EQ(parent->CreateStorage(name, mode, sub.Out()), S_OK);
        return sub;
    }

    ComPtr<IStorage> root_;
};

TEST_F(TreeStorageTest, CreatesOpensEnumeratesAndDestroysElements) {
    PutStream(root_.Get(), u"Stream", Pattern(10, 1));
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    // The sub-storage is direct, so this class shows up in the root's enumeration below without
    // any Commit on sub.
    ASSERT_EQ(sub->SetClass(kClassA), S_OK);
    PutStream(sub.Get(), u"Inner", Pattern(3, 2));
    sub.Reset();
    PutStream(root_.Get(), u"AB", {});

    std::vector<StatStg> elements;
    ASSERT_EQ(root_->EnumElements(&elements), S_OK);
    ASSERT_EQ(elements.size(), 3u);
    // Shorter names first, as a compound file orders them.
    EXPECT_EQ(elements[0].name, u"AB");
    // Creation order was Stream, Sub, AB; name lengths 6, 3 and 2 turn that into AB, Sub, Stream.
    EXPECT_EQ(elements[1].name, u"Sub");
    EXPECT_EQ(elements[1].type, STGTY_STORAGE);
    EXPECT_EQ(elements[1].clsid, kClassA);
    EXPECT_EQ(elements[2].name, u"Stream");
    EXPECT_EQ(elements[2].type, STGTY_STREAM);
    EXPECT_EQ(elements[2].size, 10u);

    // Names are found regardless of case and keep the case they were created with.
    ComPtr<IStream> stream;
    ASSERT_EQ(root_->OpenStream(u"STREAM", kRead, stream.Out()), S_OK);
    StatStg stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.name, u"Stream");
    EXPECT_EQ(stat.mode, kRead);
    stream.Reset();

    // Lookup takes the kind into account: asking for a stream where a storage has the name, or the
    // reverse, reports a missing element and not a separate type error.
    EXPECT_EQ(root_->OpenStream(u"Sub", kRead, stream.Out()), STG_E_FILENOTFOUND);
    EXPECT_EQ(root_->OpenStorage(u"Stream", kRead, sub.Out()), STG_E_FILENOTFOUND);
    // The lower-case name removes Sub, which the two calls after it confirm by no longer finding
    // it.
    EXPECT_EQ(root_->DestroyElement(u"sub"), S_OK);
    EXPECT_EQ(root_->DestroyElement(u"Sub"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root_->OpenStorage(u"Sub", kRead, sub.Out()), STG_E_FILENOTFOUND);
}

TEST_F(TreeStorageTest, CreateReplacesOnlyWithTheCreateFlag) {
    PutStream(root_.Get(), u"Name", Pattern(5, 1));
    ComPtr<IStorage> sub;
    // Streams and storages share one set of names, compared without case, so a storage called NAME
    // collides with the stream called Name.
    EXPECT_EQ(root_->CreateStorage(u"NAME", kReadWrite, sub.Out()), STG_E_FILEALREADYEXISTS);
    ComPtr<IStream> stream;
    EXPECT_EQ(root_->CreateStream(u"Name", kReadWrite, stream.Out()), STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(root_->CreateStorage(u"Name", kCreate, sub.Out()), S_OK);  // a storage replaces the stream
    // The storage has to be let go first, since replacing an element that is still open is refused
    // with STG_E_ACCESSDENIED.
    sub.Reset();
    ASSERT_EQ(root_->CreateStream(u"Name", kCreate, stream.Out()), S_OK);
    StatStg stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    // A size of zero shows that the replacement starts empty and that none of the five bytes
    // written at the start come back.
    EXPECT_EQ(stat.size, 0u);
}

TEST_F(TreeStorageTest, RejectsInvalidNamesAndModes) {
    ComPtr<IStream> stream;
    // The last name has 32 characters, one more than allowed; the 31-character name further down
    // is accepted and marks the exact limit.
    for (const char16_t* name : {u"", u"a/b", u"a\\b", u"a:b", u"a!b", u"0123456789012345678901234567890X"}) {
        EXPECT_EQ(root_->CreateStream(name, kCreate, stream.Out()), STG_E_INVALIDNAME) << storage_test::Narrow(name);
    }
    // A null name is reported as a pointer error, distinct from the empty name in the list above.
    EXPECT_EQ(root_->CreateStream(nullptr, kCreate, stream.Out()), STG_E_INVALIDPOINTER);
    EXPECT_EQ(root_->CreateStream(u"0123456789012345678901234567890", kCreate, stream.Out()), S_OK);
    stream.Reset();

    struct ModeCase {
        uint32_t mode;
        HRESULT expected;
    };
    // STGM_READ, STGM_WRITE and STGM_READWRITE are 0, 1 and 2, so an access value of 3 matches
    // none of them. The last entry is the only one accepted and shows that write access without
    // read is enough to create a stream.
    for (const ModeCase& c : {ModeCase{STGM_READWRITE | STGM_CREATE, STG_E_INVALIDFLAG},  // not exclusive
                              ModeCase{STGM_SHARE_DENY_WRITE | STGM_WRITE | STGM_CREATE, STG_E_INVALIDFLAG},
                              ModeCase{0x3 | STGM_SHARE_EXCLUSIVE | STGM_CREATE, STG_E_INVALIDFLAG},
                              ModeCase{kCreate | STGM_TRANSACTED, STG_E_INVALIDFLAG},  // streams are direct
                              ModeCase{kRead | STGM_CREATE, STG_E_INVALIDFLAG},        // create needs write
                              ModeCase{kCreate | 0x20000, STG_E_INVALIDFLAG},
                              ModeCase{STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, S_OK}}) {
        EXPECT_EQ(root_->CreateStream(u"M", c.mode, stream.Out()), c.expected) << std::hex << c.mode;
        stream.Reset();
    }
    // M exists and is closed by now, so neither a missing name nor an open object can explain the
    // error: the create flag itself is refused when opening.
    EXPECT_EQ(root_->OpenStream(u"M", kRead | STGM_CREATE, stream.Out()), STG_E_INVALIDFLAG);
}

TEST_F(TreeStorageTest, ChildAccessIsBoundedByTheParentsAccess) {
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    PutStream(sub.Get(), u"S", Pattern(4, 0));
    // Sub must be released here, or opening it again with less access would fail because it is
    // still in use.
    sub.Reset();

    ComPtr<IStorage> readOnly;
    ASSERT_EQ(root_->OpenStorage(u"Sub", kRead, readOnly.Out()), S_OK);
    ComPtr<IStream> stream;
    // The limit comes from the storage the call goes through. S itself is writable through other
    // paths, but a storage opened for reading can neither hand out a writable child nor change its
    // own elements or class.
    EXPECT_EQ(readOnly->OpenStream(u"S", kReadWrite, stream.Out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->CreateStream(u"T", kCreate, stream.Out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->DestroyElement(u"S"), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->RenameElement(u"S", u"T"), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->SetClass(kClassA), STG_E_ACCESSDENIED);
    ASSERT_EQ(readOnly->OpenStream(u"S", kRead, stream.Out()), S_OK);
    // Starting at 7 proves that the refused write sets the count to zero and does not just leave
    // it alone; read gets the same treatment with 9 below.
    uint32_t written = 7;
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(stream->SetSize(0), STG_E_ACCESSDENIED);
    stream.Reset();
    readOnly.Reset();

    ComPtr<IStorage> writeOnly;
    ASSERT_EQ(root_->OpenStorage(u"Sub", kWrite, writeOnly.Out()), S_OK);
    // Write access does not include read access, so a storage opened for writing only refuses a
    // reader just as the read-only one refuses a writer.
    EXPECT_EQ(writeOnly->OpenStream(u"S", kRead, stream.Out()), STG_E_ACCESSDENIED);
    ASSERT_EQ(writeOnly->OpenStream(u"S", kWrite, stream.Out()), S_OK);
    char byte = 0;
    uint32_t read = 9;
    EXPECT_EQ(stream->Read(&byte, 1, &read), STG_E_ACCESSDENIED);
    EXPECT_EQ(read, 0u);
}

TEST_F(TreeStorageTest, AnOpenElementCannotBeOpenedRenamedOrReplacedAgain) {
    PutStream(root_.Get(), u"S", Pattern(4, 0));
    ComPtr<IStream> first;
    ASSERT_EQ(root_->OpenStream(u"S", kRead, first.Out()), S_OK);
    ComPtr<IStream> second;
    // Two readers conflict as well: exclusivity depends on the element being open, not on the
    // access asked for. The lower-case name reaches the same element.
    EXPECT_EQ(root_->OpenStream(u"s", kRead, second.Out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root_->CreateStream(u"S", kCreate, second.Out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root_->RenameElement(u"S", u"T"), STG_E_ACCESSDENIED);

    // A clone shares the element: the name stays taken until both are released.
    ASSERT_EQ(first->Clone(second.Out()), S_OK);
    first.Reset();
    ComPtr<IStream> third;
    EXPECT_EQ(root_->OpenStream(u"S", kRead, third.Out()), STG_E_ACCESSDENIED);
    second.Reset();
    EXPECT_EQ(root_->OpenStream(u"S", kRead, third.Out()), S_OK);
}

TEST_F(TreeStorageTest, RenamesKeepContentAndRefuseExistingNames) {
    PutStream(root_.Get(), u"Old", Pattern(6, 3));
    PutStream(root_.Get(), u"Other", {});
    // The target differs from the existing Other only in case, which is enough to count as taken.
    EXPECT_EQ(root_->RenameElement(u"Old", u"other"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root_->RenameElement(u"Missing", u"X"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root_->RenameElement(u"Old", u"a/b"), STG_E_INVALIDNAME);
    ASSERT_EQ(root_->RenameElement(u"Old", u"New"), S_OK);
    // The check for an existing name must not count the element being renamed, or this call would
    // fail against itself.
    ASSERT_EQ(root_->RenameElement(u"New", u"NEW"), S_OK);  // a change of case only
    // Listing keys are compared with case, so finding NEW proves that the new spelling was stored,
    // and the digest proves that the six bytes moved with it.
    const auto listing = List(root_.Get());
    EXPECT_EQ(listing.count("Old"), 0u);
    ASSERT_EQ(listing.count("NEW"), 1u);
    EXPECT_EQ(listing.at("NEW"), storage_test::Digest(Pattern(6, 3)));
}

TEST_F(TreeStorageTest, RootRevertDropsEverythingSinceTheLastCommitAndRevertsOpenChildren) {
    PutStream(root_.Get(), u"Kept", Pattern(8, 1));
    ASSERT_EQ(root_->SetClass(kClassA), S_OK);
    ASSERT_EQ(root_->Commit(0), S_OK);
    // Taken right after the commit, as the exact state that the revert below has to restore.
    const auto committed = List(root_.Get());

    PutStream(root_.Get(), u"Kept", Pattern(3, 9));
    PutStream(root_.Get(), u"Added", Pattern(3, 9));
    ASSERT_EQ(root_->SetClass(kClassB), S_OK);
    // Both sub and open are deliberately still held during the revert. One stands on an element
    // that the revert removes, the other on an element that it restores, and both must end up
    // reverted.
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    ComPtr<IStream> open;
    ASSERT_EQ(root_->OpenStream(u"Kept", kReadWrite, open.Out()), S_OK);

    ASSERT_EQ(root_->Revert(), S_OK);
    EXPECT_EQ(List(root_.Get()), committed);
    uint32_t count = 0;
    EXPECT_EQ(open->Write("x", 1, &count), STG_E_REVERTED);
    EXPECT_EQ(sub->Commit(0), STG_E_REVERTED);
    std::vector<StatStg> elements;
    EXPECT_EQ(sub->EnumElements(&elements), STG_E_REVERTED);
    // The reverted objects no longer hold their names.
    ComPtr<IStream> again;
    EXPECT_EQ(root_->OpenStream(u"Kept", kRead, again.Out()), S_OK);
}

TEST_F(TreeStorageTest, UncommittedChangesAreWhatARevertWouldDrop) {
    PutStream(root_.Get(), u"Kept", Pattern(8, 1));
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    PutStream(sub.Get(), u"Inner", Pattern(4, 2));
    ASSERT_EQ(root_->Commit(0), S_OK);
    // Set to the opposite of the expected answer, so a call that returns S_OK without storing a
    // result fails the check that follows.
    bool changed = true;
    ASSERT_EQ(StorageHasUncommittedChanges(root_.Get(), &changed), S_OK);
    EXPECT_FALSE(changed);
    EXPECT_EQ(StorageHasUncommittedChanges(sub.Get(), &changed), STG_E_INVALIDFUNCTION);  // not transacted

    // Replacing a stream with identical bytes leaves nothing for a revert to drop, so the answer
    // depends on the content and not on whether a write took place.
    PutStream(root_.Get(), u"Kept", Pattern(8, 1));  // the same bytes again
    ASSERT_EQ(StorageHasUncommittedChanges(root_.Get(), &changed), S_OK);
    EXPECT_FALSE(changed);

    // Each lambda makes one change that must be noticed alone, including emptying a nested stream
    // and a rename that alters only case. They capture sub by reference and so use the object
    // opened afresh in each round.
    const std::function<void()> changes[] = {
        [&] { PutStream(root_.Get(), u"Kept", Pattern(8, 2)); },
        [&] { PutStream(sub.Get(), u"Inner", {}); },
        [&] { ASSERT_EQ(sub->SetClass(kClassB), S_OK); },
        [&] { ASSERT_EQ(root_->DestroyElement(u"Kept"), S_OK); },
        [&] { ASSERT_EQ(root_->RenameElement(u"Kept", u"KEPT"), S_OK); },
    };
    for (const auto& change : changes) {
        sub.Reset();
        // Drops the previous round's change, so that it cannot make this round's check pass. Sub
        // is reopened afterwards because a revert invalidates objects opened before it.
        ASSERT_EQ(root_->Revert(), S_OK);
        ASSERT_EQ(root_->OpenStorage(u"Sub", kReadWrite, sub.Out()), S_OK);
        change();
        ASSERT_EQ(StorageHasUncommittedChanges(root_.Get(), &changed), S_OK);
        EXPECT_TRUE(changed);
    }
    // Commits what the last round left behind, the rename to KEPT, after which the root matches
    // its committed state again.
    ASSERT_EQ(root_->Commit(0), S_OK);
    ASSERT_EQ(StorageHasUncommittedChanges(root_.Get(), &changed), S_OK);
    EXPECT_FALSE(changed);
}

// The listing of a storage whose sub-storages may be open: through its saved image.
storage_test::Listing ListThroughImage(IStorage* storage) {
    // Saving works while sub-storages are open, and the copy loaded from the image has nothing
    // open in it, so List can walk it freely. If loading fails, an empty listing comes back and a
    // null pointer is never followed.
    Bytes image;
    EXPECT_EQ(SaveStorageToBytes(storage, &image), S_OK);
    ComPtr<IStorage> copy;
    EXPECT_EQ(OpenMemoryStorage(image, STGM_READ, copy.Out()), S_OK);
    return copy ? List(copy.Get()) : storage_test::Listing{};
}

TEST_F(TreeStorageTest, TransactedSubStoragePublishesOnlyAtCommit) {
    ComPtr<IStorage> sub;
    ASSERT_EQ(root_->CreateStorage(u"Sub", kCreate | STGM_TRANSACTED, sub.Out()), S_OK);
    PutStream(sub.Get(), u"A", Pattern(5, 1));
    EXPECT_EQ(ListThroughImage(root_.Get()).count("Sub/A"), 0u);
    // Committing sub publishes into the root's current state, which the image shows at once; the
    // root itself is not committed in this test.
    ASSERT_EQ(sub->Commit(0), S_OK);
    EXPECT_EQ(ListThroughImage(root_.Get()).count("Sub/A"), 1u);

    PutStream(sub.Get(), u"B", Pattern(5, 2));
    ASSERT_EQ(sub->DestroyElement(u"A"), S_OK);
    // Undoes both the added B and the destroyed A. Unlike objects below a reverted parent, the
    // storage that reverts itself stays usable, as the listing taken from sub shows.
    ASSERT_EQ(sub->Revert(), S_OK);
    auto listing = List(sub.Get());
    EXPECT_EQ(listing.count("A"), 1u);
    EXPECT_EQ(listing.count("B"), 0u);

    // Released without commit: the parent keeps the last committed state.
    PutStream(sub.Get(), u"C", Pattern(5, 3));
    sub.Reset();
    listing = List(root_.Get());
    EXPECT_EQ(listing.count("Sub/A"), 1u);
    EXPECT_EQ(listing.count("Sub/C"), 0u);
}

TEST_F(TreeStorageTest, DirectSubStorageWritesStraightIntoItsParent) {
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    PutStream(sub.Get(), u"A", Pattern(5, 1));
    sub.Reset();  // no commit needed
    EXPECT_EQ(List(root_.Get()).count("Sub/A"), 1u);
}

TEST_F(TreeStorageTest, DestroyingAnOpenElementRevertsItsObjects) {
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    ComPtr<IStream> inner;
    ASSERT_EQ(sub->CreateStream(u"Inner", kCreate, inner.Out()), S_OK);
    // Destroying succeeds although the element is open, where opening, renaming or replacing it
    // would be refused. The effect reaches the whole subtree: inner was opened through sub, not
    // the root, and is reverted too.
    ASSERT_EQ(root_->DestroyElement(u"Sub"), S_OK);
    StatStg stat;
    EXPECT_EQ(sub->Stat(&stat, STATFLAG_DEFAULT), STG_E_REVERTED);
    EXPECT_EQ(inner->Stat(&stat, STATFLAG_DEFAULT), STG_E_REVERTED);
}

TEST_F(TreeStorageTest, CopyToMergesReplacesExcludesAndCopiesTheClass) {
    ASSERT_EQ(root_->SetClass(kClassA), S_OK);
    PutStream(root_.Get(), u"Stream", Pattern(100, 1));
    PutStream(root_.Get(), u"Skipped", Pattern(10, 2));
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    ASSERT_EQ(sub->SetClass(kClassB), S_OK);
    PutStream(sub.Get(), u"Inner", Pattern(20, 3));
    sub.Reset();

    ComPtr<IStorage> dest;
    ASSERT_EQ(CreateMemoryStorage(dest.Out()), S_OK);
    PutStream(dest.Get(), u"Stream", Pattern(5, 9));  // replaced
    PutStream(dest.Get(), u"Own", Pattern(5, 9));     // kept
    ComPtr<IStorage> destSub = CreateSub(dest.Get(), u"Sub");
    PutStream(destSub.Get(), u"Mine", Pattern(5, 9));  // kept: storages merge
    destSub.Reset();

    // Excluded names are matched without case: SKIPPED keeps out the stream called Skipped.
    const std::u16string exclude[] = {u"SKIPPED"};
    ASSERT_EQ(root_->CopyTo(exclude, dest.Get()), S_OK);
    // The expected result is the source without Skipped, plus the two streams only the destination
    // had. Their digests come from the destination listing, where at() throws if the copy removed
    // either one.
    auto expected = List(root_.Get());
    expected.erase("Skipped");
    const auto destListing = List(dest.Get());
    expected["Own"] = destListing.at("Own");
    expected["Sub/Mine"] = destListing.at("Sub/Mine");
    EXPECT_EQ(destListing, expected);
}

TEST_F(TreeStorageTest, CopyIntoItsOwnSubStorageEnds) {
    PutStream(root_.Get(), u"S", Pattern(4, 1));
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    // The source holds S and an empty Sub when the copy starts, so Sub receives S and an empty Sub
    // and no more. A copy that also followed its own output would find new elements at each level
    // and never finish.
    ASSERT_EQ(root_->CopyTo({}, sub.Get()), S_OK);
    sub.Reset();
    const auto listing = List(root_.Get());
    EXPECT_EQ(listing.count("Sub/S"), 1u);
    EXPECT_EQ(listing.count("Sub/Sub"), 1u);
    EXPECT_EQ(listing.count("Sub/Sub/S"), 0u);
}

TEST_F(TreeStorageTest, CopyToAReadOnlyDestinationFails) {
    PutStream(root_.Get(), u"S", Pattern(4, 1));
    ComPtr<IStorage> sub = CreateSub(root_.Get(), u"Sub");
    sub.Reset();
    // Reopened for reading only, so the copy has to fail on the destination's access although the
    // source is readable.
    ASSERT_EQ(root_->OpenStorage(u"Sub", kRead, sub.Out()), S_OK);
    EXPECT_EQ(root_->CopyTo({}, sub.Get()), STG_E_ACCESSDENIED);
}

TEST_F(TreeStorageTest, NestingIsBoundedSoEveryTreeCanBeSavedAndRead) {
    ComPtr<IStorage> current = root_;
    // The root counts as depth zero, so exactly kMaxStorageDepth nested storages succeed and the
    // next one fails. Assigning next releases the handle on the level above, and the child stays
    // usable without it.
    for (int depth = 1; depth <= kMaxStorageDepth; ++depth) {
        ComPtr<IStorage> next;
        ASSERT_EQ(current->CreateStorage(u"D", kCreate, next.Out()), S_OK) << depth;
        current = next;
    }
    ComPtr<IStorage> tooDeep;
    EXPECT_EQ(current->CreateStorage(u"D", kCreate, tooDeep.Out()), STG_E_INVALIDFUNCTION);
    ComPtr<IStream> stream;
    // The limit applies to storages only; the deepest one can still hold streams.
    EXPECT_EQ(current->CreateStream(u"S", kCreate, stream.Out()), S_OK);
}

}  // namespace
