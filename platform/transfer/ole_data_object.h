#pragma once
// The class library's data object on the receiving side: attached to a data object (the
// clipboard's or a drop's), it lists the formats offered, tells whether a format is there and
// fetches its data.

#include <cstdint>
#include <vector>

#include "platform/com/ole_interfaces.h"
#include "platform/util/global_memory.h"

namespace plat {

class COleDataObject {
public:
    COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;
    virtual ~COleDataObject() = default;

    // Attaches to a data object, taking one more reference (null detaches).
    void Attach(IDataObject* data);
    // Attaches to the data on the clipboard; false when the clipboard cannot be read.
    [[nodiscard]] bool AttachClipboard();
    // Lets the data object go.
    void Release();
    IDataObject* DataObject() const { return data_.Get(); }

    // The formats offered, in the offerer's order; empty when not attached.
    std::vector<FormatEtc> Formats() const;
    // Whether the format is there in a kind the description asks (without one: any kind,
    // content aspect).
    bool IsDataAvailable(uint32_t format, const FormatEtc* description = nullptr) const;
    // The data of the format into a medium the caller then owns; false when not there.
    [[nodiscard]] bool GetData(uint32_t format, StgMedium* medium, const FormatEtc* description = nullptr) const;
    // The data of the format as global memory the caller owns; 0 when not there in that kind.
    [[nodiscard]] GlobalHandle GetGlobalData(uint32_t format, const FormatEtc* description = nullptr) const;

private:
    static FormatEtc Asked(uint32_t format, const FormatEtc* description, uint32_t kinds);

    ComPtr<IDataObject> data_;
};

}  // namespace plat
