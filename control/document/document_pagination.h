#pragma once
// The page layout's part in saving and loading a whole document: a save paginates a document
// with figures whole first; a whole load starts from cleared pagination and restarts it once
// the streams are read.

namespace vlk {

class CDocumentModel;

// Before a save: a document whose frames include figures is paginated whole.
void PaginateBeforeSave(CDocumentModel& model);
// Before a whole load: the pagination is cleared and paper 0 of the document is laid out.
void ClearPaginationBeforeLoad(CDocumentModel& model);
// After a whole load, whether it succeeded or not: the pagination restarts over the text the
// document now holds.
void RestartPaginationAfterLoad(CDocumentModel& model);

}  // namespace vlk
