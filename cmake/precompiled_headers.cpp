// The one source of each precompiled-header donor (precompiled_headers.cmake):
// the header is made beside it, and the donor itself is never linked.
