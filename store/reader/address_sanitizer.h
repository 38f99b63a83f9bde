// Whether this is the sanitizer build (AddressSanitizer, with UBSan beside
// it), whose run times need room and system calls of their own: the
// reader's limits and its sandbox allow them in that build only.
#pragma once

namespace store::reader {

inline constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace store::reader
