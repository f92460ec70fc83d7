/*
 * Keeps the album object and two content objects in one set of slots for the whole process, and
 * implements the macro procedures that read, replace and release them. AlbumObject fills the album
 * slot on first use by creating the object and loading the configured file; later calls share it
 * until something empties the slot. Leaves are reached through late-bound calls on that object,
 * with places counted from 1. The selected content set here is what the album insert command later
 * fetches through SelectedAlbumContent.
 */
#include "library/file/album_leaves.h"

#include <string>
#include <unordered_set>
#include <utility>

#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/app_properties.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kAlbumProgId[] = u"KELTO.Album.1";

struct AlbumSlots {
    plat::ComPtr<kelto::CDispatchPart> album;
    plat::ComPtr<plat::IUnknown> selected;
    plat::ComPtr<plat::IUnknown> content;
};

// Never destroyed: the library object's end releases the slots, which may come after static
// destruction began.
AlbumSlots& Slots() {
    static AlbumSlots* const slots = new AlbumSlots;
    return *slots;
}

void LoadAlbum(kelto::CDispatchPart& album, std::u16string_view file) {
    // A view need not end in a null character, so it is copied to get a terminated string for the
    // call.
    const std::u16string name(file);
    RequireMember(CallMethodByName(album, u"Load", nullptr, CMacroArgSpec().SetWide(name.c_str())));
}

// The object of the argument (a reference followed); null for any other value.
plat::ComPtr<plat::IUnknown> ObjectArgument(const kelto::CMacroArgs& args) {
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    const uint32_t type = value.GetType();
    // Anything but an object gives null, so passing a number, for example, to either SET procedure
    // empties its slot.
    if (type != kelto::macro_type::kObject && type != kelto::macro_type::kUnknown) return {};
    return plat::ComPtr<plat::IUnknown>(value.GetObject());
}

void SetObjectResult(CMacroValue& result, plat::IUnknown* object) {
    // A null object leaves the result as it was. Otherwise the result takes a reference of its
    // own, since the slot keeps its one.
    if (object) result.SetObject(object, kelto::macro_ref::kAddRef);
}

// Lets the album object go when the scope ends, on every way out.
class AlbumRelease {
public:
    AlbumRelease() = default;
    // This also lets go an album that was already held before the scope began.
    ~AlbumRelease() { Slots().album = nullptr; }
    AlbumRelease(const AlbumRelease&) = delete;
    AlbumRelease& operator=(const AlbumRelease&) = delete;
};

// The first leaf of the album whose Name is `name`; null when none.
plat::ComPtr<kelto::CDispatchPart> LeafNamed(kelto::CDispatchPart& album, std::u16string_view name) {
    const int32_t count = ReadLongMember(album, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        RequireMember(CallMethodByName(album, u"Item", &item, CMacroArgSpec().SetLong(i)));
        plat::ComPtr<kelto::CDispatchPart> leaf = ObjectOf(item);
        // The comparison is exact. An item that is not an object is skipped here, whereas
        // AlbumLeafNames requires every place to hold one.
        if (leaf && ReadTextMember(*leaf, u"Name") == name) return leaf;
    }
    return {};
}

}  // namespace

std::vector<std::u16string> AlbumLeafNames(kelto::CDispatchPart& album) {
    std::vector<std::u16string> names;
    const int32_t count = ReadLongMember(album, u"Count");
    for (int32_t place = 1; place <= count; ++place) {
        kelto::CMacroValue leaf;
        CallDefaultMember(album, leaf, kelto::CMacroArgSpec().SetLong(place));
        const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(leaf);
        RequireMember(static_cast<bool>(object));
        names.push_back(ReadTextMember(*object, u"Name"));
    }
    return names;
}

std::u16string FreeAlbumLeafName(const std::vector<std::u16string>& taken) {
    const std::unordered_set<std::u16string> names(taken.begin(), taken.end());
    // Among n + 1 candidates at least one is free, so the walk ends within the name count.
    for (size_t n = 1;; ++n) {
        std::u16string candidate = u"アルバム";
        // Adding 0xFEE0 moves an ASCII digit to its full-width form: 0x31 becomes 0xFF11. The
        // number is converted digit by digit, so 12 gives two full-width characters. With numbers
        // 1 and 3 taken, the result carries 2.
        for (const char digit : std::to_string(n)) candidate.push_back(static_cast<char16_t>(digit + 0xFEE0));
        if (!names.contains(candidate)) return candidate;
    }
}

plat::ComPtr<kelto::CDispatchPart> AlbumObject() {
    AlbumSlots& slots = Slots();
    if (!slots.album) {
        // Kept in a local until the load succeeds. If loading throws, the slot stays empty and the
        // next call starts afresh instead of finding an unloaded album.
        plat::ComPtr<kelto::CDispatchPart> made = CreateThroughMacroEngine(kAlbumProgId);
        LoadAlbum(*made, GeneralFileName(kAlbumFile));
        slots.album = std::move(made);
    }
    return slots.album;
}

void ReloadAlbumFile(std::u16string_view file) {
    // Declared before the load, so the slot is emptied even when loading throws and no album with
    // a half-finished load stays held.
    const AlbumRelease release;
    AlbumSlots& slots = Slots();
    // AlbumObject is not used here because it would first load the file named in the settings.
    if (!slots.album) slots.album = CreateThroughMacroEngine(kAlbumProgId);
    LoadAlbum(*slots.album, file);
}

// The slot keeps its reference, so the same content can be inserted at several points in a row.
plat::ComPtr<plat::IUnknown> SelectedAlbumContent() { return Slots().selected; }

// This can create and load the album, and the object stays held until DELETEALBUMLEAVES or another
// release.
void GetAlbumLeavesProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetObjectResult(result, AlbumObject().Get()); }

void DeleteAlbumLeavesProcedure(kelto::CMacroArgs&, CMacroValue&) { Slots().album = nullptr; }

void GetAlbumContentProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetObjectResult(result, Slots().content.Get()); }

void SetAlbumContentProcedure(kelto::CMacroArgs& args, CMacroValue&) { Slots().content = ObjectArgument(args); }

void SetSelectedContentProcedure(kelto::CMacroArgs& args, CMacroValue&) { Slots().selected = ObjectArgument(args); }

void OnRequestAlbumContentProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The name is copied out before the second argument is cleared, which matters if both refer to
    // the same variable.
    const std::u16string name = TextOf(*args.GetItem(0));
    CMacroValue* const slot = args.GetItemAt(1);
    if (!slot) kelto::RaiseMacroError(kelto::MacroErrorCode::kArgumentNotOptional);
    CMacroValue& content = kelto::Dereferenced(*slot);
    // Clearing first means the caller's variable holds no old content when no leaf matches or when
    // the lookup throws.
    content.Clear();
    // The guard comes before AlbumObject so that a failure while loading or searching also
    // releases the album.
    const AlbumRelease release;
    const plat::ComPtr<kelto::CDispatchPart> album = AlbumObject();
    if (const plat::ComPtr<kelto::CDispatchPart> leaf = LeafNamed(*album, name)) ReadMember(*leaf, u"Content", content);
}

void SetAlbumFileNameProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string file = TextOf(*args.GetItem(0));
    // If the new file fails to load, the exception skips the store and the old name stays in the
    // settings.
    ReloadAlbumFile(file);
    StoreGeneralFileName(kAlbumFile, file);
}

// The selected content is left alone here; ReleaseSelectedContent drops it separately.
void ReleaseAlbumObjects() {
    Slots().album = nullptr;
    Slots().content = nullptr;
}

void ReleaseSelectedContent() { Slots().selected = nullptr; }

}  // namespace klib
