/*
 * Registers a family of placeholder controls and keeps what callers tell them. One static table
 * gives each class its CLSID, ProgID and members, and the rest is driven by it: registration hands
 * out a factory per row, and the factory ties an HtmlControlMembers to a picture object. Calls
 * arrive by member id through Invoke, or through the picture control's own interface, and end up
 * in one HtmlControlState. Saving and loading pass that state through EncodeHtmlControlState and
 * ParseHtmlControlState, which must agree on field order and limits. HtmlControlStateOf gives a
 * host the same live state to read.
 */
#include "platform/objects/html_controls.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "platform/com/lent_records.h"
#include "platform/gfx/image_file_size.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_result.h"
#include "platform/util/ascii_case.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"

namespace plat::objects {
namespace {

// What a member is: a property of a type, or a method that takes or fills a lent record.
enum class HtmlMemberKind : uint8_t { kText, kLong, kBool, kTakeRecord, kFillRecord };

// One row of a class's member list. The id is both the dispatch id and the key written to the
// saved stream, so renumbering a member makes streams that hold the old id fail to parse.
struct HtmlControlMember {
    int32_t id;
    std::u16string_view name;  // empty: reached by its id only
    HtmlMemberKind kind;
    // For example, method 9 of the Java control has 8 here, so it hands back the newest record
    // that method 8 was given.
    int32_t filledFrom = 0;  // kFillRecord: the method whose record it gives back
};

// The views point at string literals, so a row owns no text and stays valid as long as the program
// runs.
struct HtmlControlClass {
    CLSID clsid;
    std::u16string_view progId;
    std::u16string_view userType;
    std::vector<HtmlControlMember> members;
};

// {4B454C54-0001-4F42-8A00-00000000002n}
constexpr CLSID HtmlControlClsid(uint8_t n) {
    // Each row needs its own n, or two classes would share one CLSID; n = 3 gives a last byte of
    // 0x23.
    return CLSID{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(0x20 + n)}};
}

const std::vector<HtmlControlClass>& HtmlControlClasses() {
    using enum HtmlMemberKind;
    // Built once, on the first call, and not changed afterwards. Control objects and the
    // registered factories hold references to these rows, so the vector must stay static and must
    // not grow later.
    static const std::vector<HtmlControlClass> classes{
        {HtmlControlClsid(0), kPictureControlProgId, u"VL Picture Control", {}},
        {HtmlControlClsid(1), kMovieControlProgId, u"VL Movie Control",
         {{1, u"FileName", kText}, {2, u"AutoStart", kBool}, {3, u"PlayCount", kLong}, {4, u"MovieWindowSize", kLong}}},
        {HtmlControlClsid(2), kJavaControlProgId, u"VL Imitate Java Control",
         {{1, {}, kText}, {2, {}, kText}, {8, {}, kTakeRecord}, {9, {}, kFillRecord, 8}}},
        {HtmlControlClsid(3), kPlugInControlProgId, u"VL Imitate Plug-in Control",
         {{1, {}, kText}, {3, {}, kTakeRecord}, {4, {}, kFillRecord, 3}}},
        {HtmlControlClsid(4), kMarqueeControlProgId, u"VL Imitate Marquee Control",
         {{1, {}, kLong}, {2, {}, kLong}, {3, {}, kLong}, {4, {}, kLong}, {5, {}, kLong}, {6, {}, kText},
          {-501, u"BackColor", kLong}, {-513, u"ForeColor", kLong}}},
        {HtmlControlClsid(5), kAnimationGifControlProgId, u"VL Animation GIF Control", {{1, u"Picture", kText}}},
        {HtmlControlClsid(6), kAudioVideoControlProgId, u"VL Audio Video Control", {{1, u"FileName", kText}}},
    };
    return classes;
}

// The most of a picture file read for its header: a JPEG's frame may follow large segments.
constexpr size_t kPictureHeaderBytes = size_t{1} << 20;
constexpr size_t kLargestPictureFile = size_t{1} << 30;
// Pixels at 96 per inch in 0.01 mm.
constexpr int32_t ScreenPixelsToHimetric(int32_t pixels) {
    // The product is taken in 64 bits so that a large pixel count cannot overflow before the cap
    // applies. 96 pixels give 2540, and 100 give 254000 / 96 = 2645, rounded down.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{pixels} * 2540 / 96, kMaxExtent));
}

// Each test checks the length first, so short or empty input is allowed and yields kOtherPicture.
// kNoPicture is not returned here; it means that no file was read.
HtmlPictureKind KindOfHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return kGifPicture;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return kJpegPicture;
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return kPngPicture;
    return kOtherPicture;
}

// The match is exact, case included, unlike member names. The pointer leads into the static table
// and stays valid.
const HtmlControlClass* ClassOf(std::u16string_view progId) {
    for (const HtmlControlClass& cls : HtmlControlClasses()) {
        if (cls.progId == progId) return &cls;
    }
    return nullptr;
}

// Lets the parser check ids without a control object; null means the class has no such member.
const HtmlControlMember* MemberOf(const HtmlControlClass& cls, int32_t id) {
    for (const HtmlControlMember& member : cls.members) {
        if (member.id == id) return &member;
    }
    return nullptr;
}

constexpr char16_t kStateStreamName[] = u"HtmlControl";
// The parser accepts this number alone, so a changed layout needs a new number, and streams with
// the old one are then refused unless the parser learns both.
constexpr uint16_t kStateVersion = 1;
// Room for the largest state the encoder can write: 16 texts of 8202 bytes with their heads, 16
// records of 4104, a file name of 8196 and 22 bytes of counts and numbers make 205114, below
// 262144. Raising a kMaxKept limit means checking this sum again.
constexpr size_t kMaxStateBytes = size_t{1} << 18;

// Writes the low byte first and drops anything above 16 bits; Put32 relies on this order for its
// two halves.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The length is counted in UTF-16 units, not bytes, and cut to the limit that StateReader::Text
// enforces, so an overlong text is shortened rather than making the whole stream unreadable. "ab"
// becomes 02 00 00 00 61 00 62 00.
void PutText(std::vector<uint8_t>& out, std::u16string_view text) {
    text = text.substr(0, std::min(text.size(), kMaxKeptUnits));
    Put32(out, static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) Put16(out, unit);
}

// Reads little-endian values from the front of the bytes; every read checks what is left.
class StateReader {
public:
    explicit StateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool U16(uint32_t& v) {
        if (bytes_.size() < 2) return false;
        v = bytes_[0] | (uint32_t{bytes_[1]} << 8);
        bytes_ = bytes_.subspan(2);
        return true;
    }
    // When only the low half is left, it is consumed before the failure shows, so a caller must
    // stop at the first false instead of trying another read.
    bool U32(uint32_t& v) {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!U16(low) || !U16(high)) return false;
        v = low | (high << 16);
        return true;
    }
    // Member ids can be negative: -501 is stored as 0xFFFFFE0B and the cast brings it back.
    bool I32(int32_t& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Text(std::u16string& text) {
        uint32_t units = 0;
        // The count is checked against the limit and the remaining bytes before the resize, so a
        // false count cannot cause a large allocation. Halving the byte count avoids multiplying
        // an unchecked number.
        if (!U32(units) || units > kMaxKeptUnits || bytes_.size() / 2 < units) return false;
        text.resize(units);
        for (char16_t& unit : text) {
            uint32_t v = 0;
            static_cast<void>(U16(v));  // the length was checked above
            unit = static_cast<char16_t>(v);
        }
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out) {
        uint32_t count = 0;
        // As in Text, the count is proved against limit and remainder before anything is copied.
        if (!U32(count) || count > kMaxKeptBytes || bytes_.size() < count) return false;
        out.assign(bytes_.begin(), bytes_.begin() + count);
        bytes_ = bytes_.subspan(count);
        return true;
    }

private:
    // The part not yet read. It is a view, so the caller's buffer must outlive the reader.
    std::span<const uint8_t> bytes_;
};

// The members and state of one control object. It keeps no reference count of its own: IUnknown
// calls on the picture interface go to the owning object, so a held interface pointer keeps the
// object alive.
class HtmlControlMembers final : public ControlMembers, public IHtmlPictureControl {
public:
    HtmlControlMembers(CTestPicture& object, const HtmlControlClass& cls) : object_(object), class_(cls) {
        state_.progId = std::u16string(cls.progId);
    }

    const HtmlControlState& State() const { return state_; }

    // ControlMembers
    HRESULT GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> ids) override {
        // A miss does not end the loop: the remaining names are still looked up, and the missing
        // ones get DISPID_UNKNOWN. The caller must supply at least as many ids as names.
        HRESULT hr = S_OK;
        for (size_t i = 0; i < names.size(); ++i) {
            const HtmlControlMember* member = names[i] != nullptr ? ByName(names[i]) : nullptr;
            ids[i] = member != nullptr ? member->id : DISPID_UNKNOWN;
            if (member == nullptr) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    // Methods are settled first, then puts, then gets. Arguments are checked before any state is
    // touched, so a refused call changes nothing.
    HRESULT Invoke(int32_t id, uint16_t flags, std::span<const Variant> arguments, Variant* result) override {
        const HtmlControlMember* member = ById(id);
        if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
        if (member->kind == HtmlMemberKind::kTakeRecord || member->kind == HtmlMemberKind::kFillRecord) {
            if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
            if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
            if (arguments[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
            // The handle travels as a signed VT_I4; the cast restores the unsigned value, so
            // handles with the top bit set work too.
            return CallWithRecord(*member, static_cast<uint32_t>(arguments[0].intValue));
        }
        // Tested before the get flag, so a call that carries both is a put.
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
            return Put(*member, arguments[0]);
        }
        // A call flagged as both method and property get, as some script hosts send it, still
        // reads the property; a method flag alone is refused.
        if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
        if (result != nullptr) *result = Get(*member);
        return S_OK;
    }
    HRESULT Save(IStorage& storage) override {
        std::vector<uint8_t> bytes;
        try {
            // Encoding comes before the stream is created, because STGM_CREATE replaces an
            // existing stream; running out of memory here leaves the earlier one as it was.
            bytes = EncodeHtmlControlState(state_);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        IStream* created = nullptr;
        if (const HRESULT hr = storage.CreateStream(kStateStreamName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                                    &created);
            Failed(hr)) {
            return hr;
        }
        const auto stream = ComPtr<IStream>::Attach(created);
        uint32_t written = 0;
        if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) {
            return hr;
        }
        // Write can succeed and still store fewer bytes, and a cut stream would not parse, so a
        // short count is reported as an error.
        return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
    }
    // Nothing is reported to the caller: with a missing, unreadable or malformed stream the
    // control keeps the state it had.
    void Load(IStorage& storage) override {
        IStream* opened = nullptr;
        if (Failed(storage.OpenStream(kStateStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, &opened))) return;
        const auto stream = ComPtr<IStream>::Attach(opened);
        try {
            std::vector<uint8_t> bytes(kMaxStateBytes);
            uint32_t read = 0;
            if (Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read))) return;
            // Trimmed to what was read, so that the zero filling of the buffer is not parsed as
            // data.
            bytes.resize(read);
            HtmlControlState loaded;
            // Parsed into a separate state and moved over only on success, so a stream that fails
            // halfway cannot leave a mixed state.
            if (ParseHtmlControlState(class_.progId, bytes, loaded)) state_ = std::move(loaded);
        } catch (const std::bad_alloc&) {
            // The control keeps what it has.
        }
    }
    // Only the picture class offers an extra interface. The pointer returned carries a reference
    // that the caller must release, and the cast matters because the class has two bases with
    // separate function tables.
    void* FindInterface(const IID& iid) override {
        if (class_.progId != kPictureControlProgId || iid != IID_HtmlPictureControl) return nullptr;
        AddRef();
        return static_cast<IHtmlPictureControl*>(this);
    }

    // IUnknown of the picture interface: the object's.
    HRESULT QueryInterface(const IID& iid, void** out) override { return object_.QueryInterface(iid, out); }
    uint32_t AddRef() override { return object_.AddRef(); }
    uint32_t Release() override { return object_.Release(); }

    // IHtmlPictureControl
    HRESULT SetFileName(const char16_t* path) override {
        if (path == nullptr) return E_POINTER;
        try {
            state_.fileName = path;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // Reset before the file is looked at, so that none of the early returns below leaves the
        // kind of the previous file.
        state_.pictureKind = kNoPicture;
        if (state_.fileName.empty()) return S_OK;
        FileReader reader;
        std::vector<uint8_t> header;
        size_t got = 0;
        const auto local = ProcessPathMapper().ToLocalAbsolute(state_.fileName);
        if (!local || reader.Open(*local, kLargestPictureFile, false) != 0) return S_OK;
        try {
            // A smaller file is read whole; one of 5 MiB gives only its first 1 MiB.
            header.resize(static_cast<size_t>(std::min<uint64_t>(reader.Size(), kPictureHeaderBytes)));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (reader.ReadAt(0, header, &got) != 0) return S_OK;
        header.resize(got);
        state_.pictureKind = KindOfHeader(header);
        // Without a readable size the natural extent stays as it was. A picture of 192 x 96 pixels
        // sets 5080 x 2540.
        if (const auto size = gfx::ImageFileSize(header)) {
            object_.TakeNaturalExtent({ScreenPixelsToHimetric(size->width), ScreenPixelsToHimetric(size->height)});
        }
        return S_OK;
    }
    HRESULT GetFileName(std::u16string* out) override {
        if (out == nullptr) return E_POINTER;
        *out = state_.fileName;
        return S_OK;
    }
    HRESULT SetOption(int32_t value) override {
        state_.option = value;
        return S_OK;
    }
    // Only kept for reading back and saving; unlike SetFileName, this does not touch the object's
    // natural extent.
    HRESULT SetWidth(int32_t width) override {
        state_.width = width;
        return S_OK;
    }
    HRESULT SetHeight(int32_t height) override {
        state_.height = height;
        return S_OK;
    }
    HRESULT GetPictureKind(int32_t* out) override {
        if (out == nullptr) return E_POINTER;
        *out = state_.pictureKind;
        return S_OK;
    }

private:
    const HtmlControlMember* ByName(std::u16string_view name) const {
        for (const HtmlControlMember& member : class_.members) {
            // Unnamed members are skipped, or an empty name from the caller would match the first
            // of them.
            if (!member.name.empty() && EqualsNoCaseAscii(member.name, name)) return &member;
        }
        return nullptr;
    }
    const HtmlControlMember* ById(int32_t id) const {
        for (const HtmlControlMember& member : class_.members) {
            if (member.id == id) return &member;
        }
        return nullptr;
    }

    // The new value is built in full before the state is touched, so a wrong type or lack of
    // memory leaves the earlier value in place.
    HRESULT Put(const HtmlControlMember& member, const Variant& value) {
        Variant kept;
        switch (member.kind) {
            case HtmlMemberKind::kText:
                if (value.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
                kept.vt = VT_BSTR;
                try {
                    kept.text = value.text;
                } catch (const std::bad_alloc&) {
                    return E_OUTOFMEMORY;
                }
                break;
            case HtmlMemberKind::kLong:
            case HtmlMemberKind::kBool:
                if (value.vt != VT_I2 && value.vt != VT_I4 && value.vt != VT_BOOL && value.vt != VT_R8) {
                    return DISP_E_TYPEMISMATCH;
                }
                // The value is stored under the member's own type, not the caller's. The parser
                // accepts just VT_BOOL or VT_I4 here, so keeping a VT_I2 as it came would make the
                // saved stream fail to load.
                kept.vt = member.kind == HtmlMemberKind::kBool ? VT_BOOL : VT_I4;
                // Any nonzero number becomes -1, the VARIANT_TRUE value: putting 5 to AutoStart
                // stores -1.
                kept.intValue = member.kind == HtmlMemberKind::kBool ? (NumberOf(value) != 0 ? -1 : 0) : NumberOf(value);
                break;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
        try {
            // An earlier value is replaced in its place, which keeps the first-put order and one
            // entry per id; the parser refuses a stream with a repeated id.
            for (auto& [id, held] : state_.properties) {
                if (id == member.id) {
                    held = std::move(kept);
                    return S_OK;
                }
            }
            state_.properties.emplace_back(member.id, std::move(kept));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // A property that was never put reads as an empty value of the member's type, not as an error.
    Variant Get(const HtmlControlMember& member) const {
        if (const Variant* held = state_.Property(member.id)) return *held;
        Variant empty;
        empty.vt = member.kind == HtmlMemberKind::kText ? VT_BSTR : member.kind == HtmlMemberKind::kBool ? VT_BOOL : VT_I4;
        return empty;
    }

    HRESULT CallWithRecord(const HtmlControlMember& member, uint32_t handle) {
        const std::span<uint8_t> record = TheLentRecords().Find(handle);
        // An empty span covers both a handle that finds nothing and a record without bytes.
        if (record.empty()) return E_INVALIDARG;
        if (member.kind == HtmlMemberKind::kFillRecord) {
            // Searched from the newest entry back, so the last record given wins over earlier ones
            // for the same method.
            for (auto it = state_.records.rbegin(); it != state_.records.rend(); ++it) {
                if (it->first != member.filledFrom) continue;
                // The shorter length decides: 8 kept bytes copied into a 12-byte record leave its
                // last 4 as the caller had them.
                std::copy_n(it->second.begin(), std::min(it->second.size(), record.size()), record.begin());
                return S_OK;
            }
            return S_OK;  // nothing was given to fill it with
        }
        try {
            // Copied because the bytes belong to the caller. Each call adds an entry, so the order
            // here is the order of the calls.
            state_.records.emplace_back(member.id, std::vector<uint8_t>(record.begin(), record.end()));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    CTestPicture& object_;
    const HtmlControlClass& class_;
    HtmlControlState state_;
};

}  // namespace

// The ProgID is not written, so whoever parses the bytes must supply it. Counts and lengths are
// cut to the parser's limits; of 20 records, the first 16 are written.
std::vector<uint8_t> EncodeHtmlControlState(const HtmlControlState& state) {
    std::vector<uint8_t> out;
    Put16(out, kStateVersion);
    const size_t properties = std::min(state.properties.size(), kMaxKeptItems);
    Put16(out, static_cast<uint32_t>(properties));
    for (size_t i = 0; i < properties; ++i) {
        const auto& [id, value] = state.properties[i];
        Put32(out, static_cast<uint32_t>(id));
        // The type is stored beside the value so that the parser can compare it with the member's
        // kind and knows whether a text or a number follows.
        Put16(out, value.vt);
        if (value.vt == VT_BSTR) {
            PutText(out, value.text);
        } else {
            Put32(out, static_cast<uint32_t>(value.intValue));
        }
    }
    const size_t records = std::min(state.records.size(), kMaxKeptItems);
    Put16(out, static_cast<uint32_t>(records));
    for (size_t i = 0; i < records; ++i) {
        const auto& [id, bytes] = state.records[i];
        const size_t count = std::min(bytes.size(), kMaxKeptBytes);
        Put32(out, static_cast<uint32_t>(id));
        Put32(out, static_cast<uint32_t>(count));
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    }
    PutText(out, state.fileName);
    for (const int32_t v : {state.option, state.width, state.height, state.pictureKind}) Put32(out, static_cast<uint32_t>(v));
    return out;
}

// Follows the encoder's order field by field and gives up at the first mismatch. Results collect
// in a local state, and out is assigned only at the end.
bool ParseHtmlControlState(std::u16string_view progId, std::span<const uint8_t> bytes, HtmlControlState& out) {
    const HtmlControlClass* cls = ClassOf(progId);
    if (cls == nullptr) return false;
    StateReader reader(bytes);
    HtmlControlState state;
    state.progId = std::u16string(progId);
    uint32_t version = 0;
    uint32_t count = 0;
    if (!reader.U16(version) || version != kStateVersion || !reader.U16(count) || count > kMaxKeptItems) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        uint32_t vt = 0;
        if (!reader.I32(id) || !reader.U16(vt)) return false;
        const HtmlControlMember* member = MemberOf(*cls, id);
        // A repeated id is refused, since Property would find only the first of the two.
        if (member == nullptr || state.Property(id) != nullptr) return false;
        Variant value;
        value.vt = static_cast<uint16_t>(vt);
        switch (member->kind) {
            case HtmlMemberKind::kText:
                if (vt != VT_BSTR || !reader.Text(value.text)) return false;
                break;
            case HtmlMemberKind::kLong:
            case HtmlMemberKind::kBool:
                if (vt != (member->kind == HtmlMemberKind::kBool ? VT_BOOL : VT_I4) || !reader.I32(value.intValue)) return false;
                break;
            default:
                return false;
        }
        state.properties.emplace_back(id, std::move(value));
    }
    if (!reader.U16(count) || count > kMaxKeptItems) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        std::vector<uint8_t> record;
        if (!reader.I32(id) || !reader.Bytes(record)) return false;
        const HtmlControlMember* member = MemberOf(*cls, id);
        // Only record-taking methods own records; an entry under a filling method such as 9 makes
        // the stream invalid.
        if (member == nullptr || member->kind != HtmlMemberKind::kTakeRecord) return false;
        state.records.emplace_back(id, std::move(record));
    }
    if (!reader.Text(state.fileName) || !reader.I32(state.option) || !reader.I32(state.width) ||
        !reader.I32(state.height) || !reader.I32(state.pictureKind)) {
        return false;
    }
    out = std::move(state);
    return true;
}

// The pointer leads into the vector, so it holds only until the properties next change.
const Variant* HtmlControlState::Property(int32_t id) const {
    for (const auto& [held, value] : properties) {
        if (held == id) return &value;
    }
    return nullptr;
}

const HtmlControlState* HtmlControlStateOf(IUnknown* object) {
    const CTestPicture* picture = CTestPicture::FromUnknown(object);
    const auto* members = picture != nullptr ? dynamic_cast<const HtmlControlMembers*>(picture->Members()) : nullptr;
    return members != nullptr ? &members->State() : nullptr;
}

// Stops at the first failure; classes registered before it stay registered.
HRESULT RegisterHtmlControls(ClassRegistry& registry) {
    for (const HtmlControlClass& cls : HtmlControlClasses()) {
        StandInClass standIn;
        standIn.clsid = cls.clsid;
        standIn.progId = std::u16string(cls.progId);
        standIn.userType = std::u16string(cls.userType);
        standIn.kind = PictureKind::kControl;
        standIn.miscStatus = OLEMISC_RECOMPOSEONRESIZE;
        standIn.initialExtent = {300, 300};
        // The capture by reference is sound because cls names a row of the static table; looping
        // over a copy would leave the factory with a dangling reference.
        standIn.members = [&cls](CTestPicture& object) -> std::unique_ptr<ControlMembers> {
            // When memory for the object runs out, the factory returns a null pointer instead of
            // throwing.
            return std::unique_ptr<ControlMembers>(new (std::nothrow) HtmlControlMembers(object, cls));
        };
        if (const HRESULT hr = RegisterStandInClass(registry, standIn); Failed(hr)) return hr;
    }
    return S_OK;
}

}  // namespace plat::objects
