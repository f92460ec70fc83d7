// Any bytes read as an "AutoLayout" stream. What parses is applied to a collection of its own,
// and written again it parses to the same areas, slots and texts.
#include <cstdint>
#include <span>

#include "common/dispatch/automation_object.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/frameobjects/auto_layout_stream.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AlStoredLayout stored;
    const int32_t read = DecodeAutoLayout(std::span(data, size), stored);
    Check(read == al_stream::kOk || read == al_stream::kReadFailed || read == al_stream::kBadVersion);
    if (read != al_stream::kOk) return 0;
    auto* areas = new CAlAreas(nullptr, nullptr, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(areas);
    areas->ApplyStored(stored);
    const CAlAreaList& list = areas->GetList();
    Check(list.GetCount() == stored.areas.size());
    AlStoredLayout again;
    Check(DecodeAutoLayout(EncodeAutoLayout(list, stored.status, stored.statusEnable, stored.currentRecord), again) ==
          al_stream::kOk);
    Check(again.areas.size() == list.GetCount());
    for (size_t a = 0; a < again.areas.size(); ++a) {
        const CAlAreaRecord& record = *list.Areas()[a];
        Check(again.areas[a].type == record.type && again.areas[a].frames.size() == record.frames.size());
        for (size_t f = 0; f < record.frames.size(); ++f) Check(again.areas[a].frames[f].text == record.frames[f].text);
    }
    return 0;
}
