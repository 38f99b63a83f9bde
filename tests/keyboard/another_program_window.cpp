// Another program for the keyboard tests: one plain window with a text
// field, which the desktop makes active when it shows. It runs until it is
// stopped.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLineEdit field;
  field.setWindowTitle(QStringLiteral("another program"));
  field.show();
  return app.exec();
}
