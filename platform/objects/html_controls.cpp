#include "platform/objects/html_controls.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "platform/com/lent_records.h"
#include "platform/gfx/image_file_size.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/util/ascii_case.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"

namespace plat::objects {
namespace {

// What a member is: a property of a type, or a method that takes or fills a lent record.
enum class HtmlMemberKind : uint8_t { kText, kLong, kBool, kTakeRecord, kFillRecord };

struct HtmlControlMember {
    int32_t id;
    std::u16string_view name;  // empty: reached by its id only
    HtmlMemberKind kind;
    int32_t filledFrom = 0;  // kFillRecord: the method whose record it gives back
};

struct HtmlControlClass {
    CLSID clsid;
    std::u16string_view progId;
    std::u16string_view userType;
    std::vector<HtmlControlMember> members;
};

// {4B454C54-0001-4F42-8A00-00000000002n}
constexpr CLSID HtmlControlClsid(uint8_t n) {
    return CLSID{0x4B454C54, 0x0001, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(0x20 + n)}};
}

const std::vector<HtmlControlClass>& HtmlControlClasses() {
    using enum HtmlMemberKind;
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
    return static_cast<int32_t>(std::min<int64_t>(int64_t{pixels} * 2540 / 96, kMaxExtent));
}

HtmlPictureKind KindOfHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return kGifPicture;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return kJpegPicture;
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return kPngPicture;
    return kOtherPicture;
}

class HtmlControlMembers final : public ControlMembers, public IHtmlPictureControl {
public:
    HtmlControlMembers(CTestPicture& object, const HtmlControlClass& cls) : object_(object), class_(cls) {
        state_.progId = std::u16string(cls.progId);
    }

    const HtmlControlState& State() const { return state_; }

    // ControlMembers
    HRESULT GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> ids) override {
        HRESULT hr = S_OK;
        for (size_t i = 0; i < names.size(); ++i) {
            const HtmlControlMember* member = names[i] != nullptr ? ByName(names[i]) : nullptr;
            ids[i] = member != nullptr ? member->id : DISPID_UNKNOWN;
            if (member == nullptr) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT Invoke(int32_t id, uint16_t flags, std::span<const Variant> arguments, Variant* result) override {
        const HtmlControlMember* member = ById(id);
        if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
        if (member->kind == HtmlMemberKind::kTakeRecord || member->kind == HtmlMemberKind::kFillRecord) {
            if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
            if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
            if (arguments[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
            return CallWithRecord(*member, static_cast<uint32_t>(arguments[0].intValue));
        }
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            if (arguments.size() != 1) return DISP_E_BADPARAMCOUNT;
            return Put(*member, arguments[0]);
        }
        if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
        if (result != nullptr) *result = Get(*member);
        return S_OK;
    }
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
        state_.pictureKind = kNoPicture;
        if (state_.fileName.empty()) return S_OK;
        FileReader reader;
        std::vector<uint8_t> header;
        size_t got = 0;
        const auto local = ProcessPathMapper().ToLocalAbsolute(state_.fileName);
        if (!local || reader.Open(*local, kLargestPictureFile, false) != 0) return S_OK;
        try {
            header.resize(static_cast<size_t>(std::min<uint64_t>(reader.Size(), kPictureHeaderBytes)));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (reader.ReadAt(0, header, &got) != 0) return S_OK;
        header.resize(got);
        state_.pictureKind = KindOfHeader(header);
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
                kept.vt = member.kind == HtmlMemberKind::kBool ? VT_BOOL : VT_I4;
                kept.intValue = member.kind == HtmlMemberKind::kBool ? (NumberOf(value) != 0 ? -1 : 0) : NumberOf(value);
                break;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
        try {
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

    Variant Get(const HtmlControlMember& member) const {
        if (const Variant* held = state_.Property(member.id)) return *held;
        Variant empty;
        empty.vt = member.kind == HtmlMemberKind::kText ? VT_BSTR : member.kind == HtmlMemberKind::kBool ? VT_BOOL : VT_I4;
        return empty;
    }

    HRESULT CallWithRecord(const HtmlControlMember& member, uint32_t handle) {
        const std::span<uint8_t> record = TheLentRecords().Find(handle);
        if (record.empty()) return E_INVALIDARG;
        if (member.kind == HtmlMemberKind::kFillRecord) {
            for (auto it = state_.records.rbegin(); it != state_.records.rend(); ++it) {
                if (it->first != member.filledFrom) continue;
                std::copy_n(it->second.begin(), std::min(it->second.size(), record.size()), record.begin());
                return S_OK;
            }
            return S_OK;  // nothing was given to fill it with
        }
        try {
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

HRESULT RegisterHtmlControls(ClassRegistry& registry) {
    for (const HtmlControlClass& cls : HtmlControlClasses()) {
        StandInClass standIn;
        standIn.clsid = cls.clsid;
        standIn.progId = std::u16string(cls.progId);
        standIn.userType = std::u16string(cls.userType);
        standIn.kind = PictureKind::kControl;
        standIn.miscStatus = OLEMISC_RECOMPOSEONRESIZE;
        standIn.initialExtent = {300, 300};
        standIn.members = [&cls](CTestPicture& object) -> std::unique_ptr<ControlMembers> {
            return std::unique_ptr<ControlMembers>(new (std::nothrow) HtmlControlMembers(object, cls));
        };
        if (const HRESULT hr = RegisterStandInClass(registry, standIn); Failed(hr)) return hr;
    }
    return S_OK;
}

}  // namespace plat::objects
