#pragma once
// The engine of a control with this layer's document model: what the host, the tests and the
// demo call to build, reach and drop a document.

#include <cstdint>
#include <memory>

#include "control/core/shell/undo_control_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"

namespace vlk {

class CEditPublic;

// A new, unopened CDocumentModel (the control's DocumentModelFactory).
[[nodiscard]] std::unique_ptr<IDocumentModel> MakeDocumentModel();

// Builds the control's undo journal and a CDocumentModel with the tables every document has
// (CVireonControl::CreateEngine), for a control without a window: it starts in function mode 1.
// The model's open result. A memory shortage raises the class
// library's memory exception and leaves nothing built. The control's DestroyEngine drops both,
// and the edit root object first.
[[nodiscard]] int32_t CreateEngine(CVireonControl& control, IUndoControlSite& site);

// The control's document model; null when the control has no engine or holds another kind of
// model.
CDocumentModel* GetDocumentModel(const CVireonControl& control);

// The control's edit root object over its model, made on first use (it lays the body out as far
// as its line 0) and dropped first with the engine; null when the control has no engine of this
// layer or its body cannot be laid out.
CEditPublic* GetEditRoot(CVireonControl& control);
// The control's edit root object when it has one; null otherwise (none is made).
CEditPublic* FindEditRoot(const CVireonControl& control);

// The control's page layout manager, made with its engine and dropped with it; null when the
// control has no engine of this layer.
CALayoutManager* GetLayoutManager(const CVireonControl& control);

// The frame controller's HasOverflowOrMark for the frame, for the document's writers; false when
// the control has no frame controller.
bool HasOverflowOrMarkOf(const CVireonControl& control, int32_t frame);

}  // namespace vlk
