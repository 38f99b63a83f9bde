// Another program on the same X server reading the clipboard, as a mail or
// contacts program would on a paste: `clipboard_reader TYPE` writes the
// clipboard's data of that media type to its standard output, exit status 2
// when the clipboard offers none.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: clipboard_reader TYPE\n");
    return 1;
  }
  const QString type = QString::fromLocal8Bit(argv[1]);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(type)) return 2;
  const QByteArray bytes = type == u"text/plain" ? data->text().toUtf8() : data->data(type);
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
  return 0;
}
