#include "window/open_with_password.h"

#include "window/password_dialog.h"

namespace window {

StartUpOpen OpenAskingForPassword(store::Functions& functions, ReadProgressWindow& progress) {
  StartUpOpen opened = OpenWhileEventsRun(functions, progress);
  while (opened == StartUpOpen::Finished && functions.NeedsPassword()) {
    const bool wrong = functions.Problem()->Cause() == store::StoreErrorCause::WrongPassword;
    // The progress window stays on top: out of the dialog's way meanwhile.
    progress.hide();
    const bool given = AskForPassword(functions.FilePath(), wrong, [&](std::string_view password) {
      functions.UsePassword(password);
    });
    if (!given) break;
    opened = OpenWhileEventsRun(functions, progress);
  }
  return opened;
}

}  // namespace window
