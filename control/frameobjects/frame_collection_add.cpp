// The Add of the layout-box and merge-field collections (see frame_collection.h).

#include <cstdint>
#include <string>

#include "common/macro_string.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_descriptor.h"

namespace vlk {

void CFrameCollection::CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (controller_ == nullptr || controller_->CanMakeFrameAtCaret() == 0) return;
    kelto::CMacroString holder;
    args.GetItem(0)->ToString(holder);
    const std::u16string name(holder.View());
    // A name cut short by a zero unit would be another name than the one given.
    if (name.size() > static_cast<size_t>(kFrameNameUnits) || name.find(u'\0') != std::u16string::npos) return;
    CFrameDescriptor spec;
    spec.Kind = static_cast<int16_t>(kind_);
    name.copy(spec.Name, name.size());
    spec.SetFromAutomation(args.GetItem(1)->ToDouble(), args.GetItem(2)->ToDouble(), args.GetItem(3)->ToDouble(),
                           args.GetItem(4)->ToDouble());
    // The frame, its text store and its anchor are one step: one Undo takes the frame back.
    CUndoJournal* journal = controller_->GetControl().GetUndoJournal();
    if (journal != nullptr) static_cast<void>(journal->StoreUndoStep());
    if (controller_->CreateFrameFromSpec(spec) == 0) return;
    const plat::ComPtr<kelto::CDispatchPart> item = MakeItem(spec.FrameIndex);
    if (item.Get() != nullptr) {
        result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
        return;
    }
    // Without its item the caller never learns of the frame: the step is taken back whole.
    if (journal != nullptr) static_cast<void>(journal->Undo());
}

}  // namespace vlk
