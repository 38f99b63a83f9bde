/*
 * Turns the program's arguments into one CommandLine value, and answers the values that need no
 * window with text and an exit status. ReadCommandLine sets up a fresh parser, then settles on a
 * single action and prints nothing itself. AnswerCommandLine takes that value and writes the
 * usage, the version or the fault. The caller has to look at the action between the two calls,
 * since a request for the window also yields status 0.
 */
#include "window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace window {

namespace {

constexpr int kRefusedStatus = 2;  // the usual status for a misused command

// The options Qt's application object takes out of the command line for
// itself; accepted here so that they are not unknown.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"session", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// One shared object serves both to register the option and to ask whether it was set, so the names
// cannot drift apart.
const QCommandLineOption& HelpOption() {
  static const QCommandLineOption option(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  return option;
}

const QCommandLineOption& VersionOption() {
  static const QCommandLineOption option(
      QStringList{QStringLiteral("v"), QStringLiteral("version")});
  return option;
}

void AddOptions(QCommandLineParser& parser) {
  // "-platform xcb" as Qt writes it, a word after one dash.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // In this mode -h matches as a whole word, so -hv is one unknown option, not -h and -v together.
  parser.addOption(HelpOption());
  parser.addOption(VersionOption());
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(QString::fromLatin1(qt.name));
    // A value name is what makes the parser take the next word as the option's value. Without it,
    // "-platform xcb" would leave xcb among the positional arguments, to be opened as a file.
    if (qt.takesValue) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

CommandLine Refused(QString fault) {
  return {CommandLineAction::Refuse, {}, std::move(fault)};
}

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  AddOptions(parser);
  // parse() only reports failure, where process() would exit by itself. It comes first, so an
  // unknown option is refused even beside --help.
  if (!parser.parse(arguments)) return Refused(parser.errorText());
  // Asked before the files are counted: "--help a b" prints the usage, and help wins over version.
  if (parser.isSet(HelpOption())) return {CommandLineAction::PrintUsage, {}, {}};
  if (parser.isSet(VersionOption())) return {CommandLineAction::PrintVersion, {}, {}};
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    return Refused(QStringLiteral("one directory file at most, not %1").arg(files.size()));
  }
  if (files.isEmpty()) return {};
  // An empty argument still counts as one file, so it is refused here and not taken for no file
  // named.
  if (files.front().isEmpty()) return Refused(QStringLiteral("an empty file name"));
  return {CommandLineAction::OpenWindow, QFileInfo(files.front()).absoluteFilePath(), {}};
}

namespace {

// A line each.
constexpr const char* kUsage[] = {
    "الاستعمال: marvelan [ملف]",
    "يفتح دليل الهاتف في الملف المذكور:",
    "قاعدة بيانات Access (.mdb أو .accdb) فيها الجدول tel.",
    "دون ملف يُفتح dalvorin.mdb الذي بجانب البرنامج،",
    "وإلا الذي في ~/.local/share/marvelan/،",
    "وإلا آخر ملف فُتح بالأمر «فتح» (Ctrl+O).",
    "  -h, --help     يعرض هذه التعليمات ثم ينتهي",
    "  -v, --version  يعرض رقم الإصدار ثم ينتهي",
    "",
    "Usage: marvelan [FILE]",
    "Opens the telephone directory in FILE, an Access database (.mdb or .accdb)",
    "with the table tel. Without FILE it opens dalvorin.mdb beside the program,",
    "else the one in $XDG_DATA_HOME/marvelan/ (~/.local/share/marvelan/), else",
    "the file last opened with Open (Ctrl+O).",
    "  -h, --help     show this help and exit",
    "  -v, --version  show the version and exit",
};

}  // namespace

QString UsageText() {
  QString usage;
  for (const char* line : kUsage) usage += QString::fromUtf8(line) + u'\n';
  return usage;
}

int AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLineAction::PrintUsage:
      Print(stdout, UsageText());
      return 0;
    case CommandLineAction::PrintVersion:
      // The literals are joined at compile time, so MARVELAN_VERSION must expand to a quoted
      // string.
      Print(stdout, QStringLiteral("marvelan " MARVELAN_VERSION "\n"));
      return 0;
    case CommandLineAction::Refuse:
      Print(stderr, QStringLiteral("marvelan: ") + line.fault + u'\n' + UsageText());
      return kRefusedStatus;
    case CommandLineAction::OpenWindow:
      break;
  }
  return 0;
}

}  // namespace window
