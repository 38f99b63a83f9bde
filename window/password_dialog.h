// The small dialog that asks for the directory file's password: in Arabic,
// right to left, naming the file, its field masked unless "show" is ticked;
// after a wrong password it asks again, saying so. What is typed is handed
// on and the dialog's own copies cleared; it is never shown elsewhere or
// logged.
#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace window {

class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  // `wrongBefore`: the password given last time did not open the file.
  PasswordDialog(const QString& filePath, bool wrongBefore, QWidget* parent = nullptr);
  ~PasswordDialog() override;

  // Hands the typed password (UTF-8) to `use` and clears the field; call
  // once the dialog was accepted.
  void TakePassword(const std::function<void(std::string_view)>& use);

 private:
  void ClearField();

  QLineEdit* field_;
  QCheckBox* show_;
};

// Asks for the password, modally; false when the user cancelled. `use`
// gets the password before this returns.
bool AskForPassword(const QString& filePath, bool wrongBefore,
                    const std::function<void(std::string_view)>& use);

}  // namespace window
