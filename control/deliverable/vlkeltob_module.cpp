// The module of the document control. Its code comes from the objects of the control's folders;
// the exported entry points of the control's COM server join here.
