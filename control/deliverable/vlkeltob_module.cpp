// The module of the document control. Its code comes from the control's folders linked in
// whole; the exported entry points of the control's COM server join here.
