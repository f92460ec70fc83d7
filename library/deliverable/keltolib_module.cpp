// The module of the system library. Its code comes from the objects of the library's folders;
// the exported entry points of the COM server join here.
