// Whether this is the sanitizer build (AddressSanitizer, with UBSan beside
// it), whose run times need room and system calls of their own: the
// reader's limits and its sandbox allow them in that build only. GCC says
// so with __SANITIZE_ADDRESS__, clang through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define MARVELAN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARVELAN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef MARVELAN_ADDRESS_SANITIZER
#define MARVELAN_ADDRESS_SANITIZER 0
#endif

namespace store::reader {

inline constexpr bool kAddressSanitizer = MARVELAN_ADDRESS_SANITIZER != 0;

}  // namespace store::reader
