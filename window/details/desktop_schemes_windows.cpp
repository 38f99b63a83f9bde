// Windows: a URL protocol with a command registered for it (HKCR\<scheme>),
// which is what ShellExecute runs for the link.
#include <shlwapi.h>
#include <windows.h>

#include <string>

#include "window/details/desktop_schemes.h"

namespace window::details {

bool DesktopHandlesScheme(std::string_view scheme) {
  const std::wstring protocol(scheme.begin(), scheme.end());
  DWORD length = 0;
  const HRESULT found = AssocQueryStringW(ASSOCF_IS_PROTOCOL, ASSOCSTR_COMMAND, protocol.c_str(),
                                          L"open", nullptr, &length);
  return (found == S_OK || found == S_FALSE) && length > 1;
}

}  // namespace window::details
