// The frame item's class tests and the item side of the embedded-object automation's
// properties: the icon file, index and label, the OLE type and the ambient properties it
// answers itself.
#include <cstdint>
#include <string>

#include "control/frames/client_document.h"
#include "platform/base/ole_control.h"
#include "platform/com/ole_interfaces.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr int16_t kDone = 1;
constexpr int16_t kNoIcon = -143;

}  // namespace

// The first source that applies decides: the object, then the item's storage, then the document's
// source storage. A failure in one does not fall through to the next, so an object that reports no
// class gives false even if the storage names one.
bool CVadFrameInfo::GetItemClassId(plat::CLSID& clsid) const {
    clsid = plat::GUID_NULL;
    if (HasObject()) return plat::Succeeded(GetObject()->GetUserClassID(&clsid)) && clsid != plat::GUID_NULL;
    if (HasStorage()) {
        plat::StatStg stat;
        // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
        if (plat::Succeeded(GetItemStorage()->Stat(&stat, plat::STATFLAG_NONAME)) && stat.clsid != plat::GUID_NULL) {
            clsid = stat.clsid;
            return true;
        }
        return false;
    }
    const CVireClientDoc* document = GetVireClientDoc();
    return document != nullptr && ReadClassInFile(document->GetSourceStorage(), clsid);
}

bool CVadFrameInfo::HasClass(const plat::CLSID& clsid) const {
    if (GetItemType() == kStaticType) return false;
    plat::CLSID own{};
    return GetItemClassId(own) && own == clsid;
}

// A control passes whatever its extent; any other item needs both sides nonzero, so 0 by 500 is
// not usable.
bool CVadFrameInfo::HasUsableExtent() const {
    return IsControl() || (GetItemExtent().width != 0 && GetItemExtent().height != 0);
}

// An item without storage is never blank. With storage, an unusable extent is enough for any item
// type, while the creation flag counts only for embedded ones.
bool CVadFrameInfo::IsBlankObject() const {
    return HasStorage() && ((GetItemType() == kEmbeddedType && IsChangedSinceCreation()) || !HasUsableExtent());
}

// Any type other than link, embedded or static is reported as 0.
int32_t CVadFrameInfo::GetOleType() const {
    const int32_t type = GetItemType();
    return type == kLinkType || type == kEmbeddedType || type == kStaticType ? type : 0;
}

// With icon data present, out is filled even when the item shows its content and the call returns
// false, so callers must go by the result and not by the text.
bool CVadFrameInfo::GetIconFileName(std::u16string& out) {
    SetStatus(kDone);
    if (iconData_ != nullptr) out = iconData_->GetIconFile();
    if (iconData_ == nullptr || !displayAsIcon_) {
        SetStatus(kNoIcon);
        return false;
    }
    return true;
}

// Unlike the getter, this needs only the icon data, so the file can be set while the item still
// shows its content.
void CVadFrameInfo::SetIconFileName(const std::u16string& file) {
    SetStatus(kDone);
    if (iconData_ == nullptr) {
        SetStatus(kNoIcon);
        return;
    }
    iconData_->SetIconFile(file);
}

bool CVadFrameInfo::GetIconLabel(std::u16string& out) {
    SetStatus(kDone);
    if (iconData_ != nullptr) out = iconData_->GetLabel();
    if (iconData_ == nullptr || !displayAsIcon_) {
        SetStatus(kNoIcon);
        return false;
    }
    return true;
}

void CVadFrameInfo::SetIconLabel(const std::u16string& label) {
    SetStatus(kDone);
    if (iconData_ == nullptr) {
        SetStatus(kNoIcon);
        return;
    }
    iconData_->SetLabel(label);
}

// Failure returns -1, but an index stored as 65535 also reads as -1 if kept as 16 signed bits; the
// status tells the two apart.
int32_t CVadFrameInfo::GetIconIndex() {
    SetStatus(kDone);
    if (iconData_ == nullptr || !displayAsIcon_) {
        SetStatus(kNoIcon);
        return -1;
    }
    return iconData_->GetIconIndex();
}

void CVadFrameInfo::SetIconIndex(int32_t index) {
    SetStatus(kDone);
    if (iconData_ == nullptr) {
        SetStatus(kNoIcon);
        return;
    }
    // Only the low 16 bits are kept and read as signed: 40000 becomes -25536 and 65535 becomes -1.
    iconData_->SetIconIndex(static_cast<int16_t>(static_cast<uint16_t>(index & 0xFFFF)));
}

void CVadFrameInfo::GetAmbientProperty(plat::Variant* result, int32_t memberId) {
    if (result == nullptr) return;
    switch (memberId) {
        case plat::DISPID_AMBIENT_SHOWHATCHING:
            result->vt = plat::VT_BOOL;
            // A true VT_BOOL has all bits set, hence -1 and not 1.
            result->intValue = -1;
            break;
        case plat::DISPID_AMBIENT_SHOWGRABHANDLES:
            result->vt = plat::VT_BOOL;
            result->intValue = IsToolControlItem() ? -1 : 0;
            break;
        case plat::DISPID_AMBIENT_BACKCOLOR: {
            // The pane's own background, else whatever the control's container answers.
            const IFrameItemHost* host = GetHost();
            uint32_t colour = 0;
            if (host != nullptr && host->GetPaneBackColor(colour)) {
                result->vt = plat::VT_I4;
                result->intValue = static_cast<int32_t>(colour);
            } else {
                AskOwnContainer(result, memberId);
            }
            break;
        }
        default:
            AskOwnContainer(result, memberId);
            break;
    }
}

// Passes the question to the container of the control that owns the document. For an unlisted
// property, or without such a control, result stays as the caller passed it.
void CVadFrameInfo::AskOwnContainer(plat::Variant* result, int32_t memberId) const {
    // The type each property is asked as; 0 for those left unanswered.
    uint16_t type = 0;
    switch (memberId) {
        case plat::DISPID_AMBIENT_UIDEAD:
        case plat::DISPID_AMBIENT_USERMODE:
            type = plat::VT_BOOL;
            break;
        case plat::DISPID_AMBIENT_TEXTALIGN:
            type = plat::VT_I2;
            break;
        case plat::DISPID_AMBIENT_SCALEUNITS:
        case plat::DISPID_AMBIENT_DISPLAYNAME:
            type = plat::VT_BSTR;
            break;
        case plat::DISPID_AMBIENT_FONT:
            type = plat::VT_DISPATCH;
            break;
        case plat::DISPID_AMBIENT_BACKCOLOR:
        case plat::DISPID_AMBIENT_APPEARANCE:
        case plat::DISPID_AMBIENT_LOCALEID:
        case plat::DISPID_AMBIENT_FORECOLOR:
            type = plat::VT_I4;
            break;
        default:
            return;
    }
    const CVireClientDoc* document = GetVireClientDoc();
    const auto* control = document != nullptr ? dynamic_cast<const plat::COleControl*>(document->GetOwnerControl()) : nullptr;
    if (control != nullptr) static_cast<void>(control->GetAmbientProperty(memberId, type, result));
}

// Reads the first 130 bytes of the stream, an 84-byte head and a 46-byte record, and takes three
// lengths from the record. On every failure out is left unchanged.
bool CVadFrameInfo::ReadEquationMetrics(BaselineMetrics& out) const {
    if (!HasStorage() || !HasClass(kEquation3Class)) return false;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(GetItemStorage()->OpenStream(u"VLEQ3Contents", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return false;
    }
    constexpr size_t kHead = 84;
    constexpr size_t kRecord = 46;
    uint8_t bytes[kHead + kRecord];
    uint32_t read = 0;
    // Read can succeed with fewer bytes than asked for, so the count is checked too.
    if (plat::Failed(stream->Read(bytes, sizeof bytes, &read)) || read != sizeof bytes) return false;
    const uint8_t* record = bytes + kHead;
    // The record must begin with its own size, 46, followed by the value 2; otherwise its offsets
    // are not relied on.
    if (plat::LoadLittle<uint16_t>(record) != kRecord || plat::LoadLittle<uint16_t>(record + 2) != 2) return false;
    const auto length = [record](size_t at) {
        // The product is formed in 64 bits so that multiplying by 5 cannot overflow. The division
        // drops the fraction toward zero: 1000 gives 2500, 3 gives 7 and -3 gives -7.
        return static_cast<int32_t>(int64_t{plat::LoadLittle<int32_t>(record + at)} * 5 / 2);
    };
    out = {true, length(24), length(28), length(32)};
    return true;
}

}  // namespace vlk
