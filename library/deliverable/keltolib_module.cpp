// The module of the system library. Its code comes from the library's folders linked in whole;
// the exported entry points of the COM server join here.
