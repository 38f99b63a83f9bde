/*
 * Runs a private desktop session for a test: a D-Bus daemon and a virtual KWin, both kept inside
 * one temporary folder that also serves as home, runtime and configuration directory. The
 * constructor writes the configuration first, then starts the bus, connects the test to it, and
 * starts KWin, returning only once the socket and the needed bus names are there. Later queries go
 * over that one named connection, except the active window, which a small script prints into
 * KWin's log. Waiting is done by polling against a deadline.
 */
#include "tests/keyboard/headless_kwin.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <atomic>

namespace keyboard_test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A fixed name serves every session, because the socket is created in XDG_RUNTIME_DIR, which
// differs per session folder.
const QString kSocketName = QStringLiteral("wayland-marvelan-test");
constexpr milliseconds kStartPatience{20000};
// Bounds a single blocking bus call. PollUntil can't interrupt its condition, so a wait may
// overrun its patience by the calls in its last try.
constexpr int kCallTimeoutMs = 2000;

// Variables of the desktop the tests themselves may run in, which must not
// leak into the private session.
const char* const kForeignVariables[] = {
    "DISPLAY",         "WAYLAND_DISPLAY",          "WAYLAND_SOCKET",      "XAUTHORITY",
    "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",         "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION",
    "DESKTOP_SESSION", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
};

void WriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                             file.errorString().toStdString());
}

// A bus for this session only, with the session bus's permissive policy.
QByteArray BusConfiguration(const QString& socketPath) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig><type>session</type><listen>unix:path=" +
         socketPath.toUtf8() +
         "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
         "<allow own=\"*\"/></policy></busconfig>\n";
}

// One empty variant and display name per layout, as Plasma's settings write.
QByteArray KeyboardConfiguration(const std::string& layouts, const std::string& switchMode) {
  const QByteArray list = QByteArray::fromStdString(layouts);
  // One comma fewer than layouts makes a list of empty entries: "fr,us,ara" gives ",,", three
  // empty names, and a single layout gives an empty string.
  const QByteArray commas(list.count(','), ',');
  return "[Layout]\nUse=true\nLayoutList=" + list + "\nVariantList=" + commas +
         "\nDisplayNames=" + commas + "\nSwitchMode=" + QByteArray::fromStdString(switchMode) +
         "\n";
}

// Tries the condition before looking at the clock, so it is tested at least once even with no
// patience, and once more after the sleep in which the deadline passes.
template <typename Done>
bool PollUntil(Done done, milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    QThread::msleep(20);
  }
  return true;
}

// Asks the bus daemon, not the service, so a service that is still absent gives a plain "no". An
// error or timeout counts as "no" too: value(0) of an empty reply is an invalid variant, which
// reads as false.
bool NameHasOwner(const QDBusConnection& bus, const QString& name) {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  const QDBusMessage reply = bus.call(ask << name, QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

QDBusMessage LayoutsCall(const QString& method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.kde.keyboard"),
                                        QStringLiteral("/Layouts"),
                                        QStringLiteral("org.kde.KeyboardLayouts"), method);
}

QProcessEnvironment PrivateEnvironment(const QString& folder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removal comes before the inserts, since DBUS_SESSION_BUS_ADDRESS is on the list and is then
  // set anew to the private bus.
  for (const char* name : kForeignVariables) environment.remove(QString::fromLatin1(name));
  environment.insert("HOME", folder + "/home");
  environment.insert("XDG_RUNTIME_DIR", folder + "/run");
  environment.insert("XDG_CONFIG_HOME", folder + "/config");
  environment.insert("XDG_CACHE_HOME", folder + "/cache");
  environment.insert("XDG_DATA_HOME", folder + "/data");
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder + "/bus");
  return environment;
}

// /usr/bin/kwin_wayland carries the file capability cap_sys_resource, which
// a container's bounding set may lack, and then exec fails. A plain copy,
// without the capability, runs anywhere.
QString PlainCopyOfKWin(const QString& folder) {
  const QString installed = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
  // The test fixture catches KWinCannotRun and skips the test, so this type is kept for a KWin
  // that is missing or won't run here.
  if (installed.isEmpty())
    throw KWinCannotRun("kwin_wayland is not installed (Debian package kwin-wayland)");
  QString copy = folder + "/kwin_wayland";
  if (!QFile::copy(installed, copy))
    throw std::runtime_error("cannot copy " + installed.toStdString() + " to " +
                             copy.toStdString());
  return copy;
}

// KWin starts the programs named after its options once Xwayland is up,
// with the X display in their environment: this one hands it to the test.
QByteArray XwaylandReporter(const QString& reportPath) {
  // The report is written under another name and then renamed within the same folder, which is
  // atomic: the constructor takes the file's existence as the sign that it is complete.
  return "#!/bin/sh\nprintf 'DISPLAY=%s\\nXAUTHORITY=%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > " +
         reportPath.toUtf8() + ".part && mv " + reportPath.toUtf8() + ".part " +
         reportPath.toUtf8() + "\n";
}

QStringList ReportedVariables(const QString& reportPath) {
  QFile report(reportPath);
  // Without Xwayland no report is ever written, and the empty list then adds nothing to the client
  // environment.
  if (!report.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

HeadlessKWin::HeadlessKWin(const std::string& layouts, WithXwayland xwayland,
                           const std::string& switchMode) {
  static std::atomic<int> sessions{0};
  // QtDBus connection names are shared by the whole process, so each session needs its own number.
  busName_ = QStringLiteral("headless-kwin-%1").arg(++sessions);
  const QString folder = QString::fromStdString(folder_.Path());
  for (const char* sub : {"home", "run", "config", "cache", "data"}) QDir(folder).mkdir(sub);
  // The runtime directory must belong to its user alone, mode 0700.
  QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  WriteFile(folder + "/bus.conf", BusConfiguration(folder + "/bus"));
  WriteFile(folder + "/config/kxkbrc", KeyboardConfiguration(layouts, switchMode));

  const QString kwin = PlainCopyOfKWin(folder);
  const QProcessEnvironment environment = PrivateEnvironment(folder);
  bus_ = std::make_unique<ChildProcess>(
      QStringLiteral("dbus-daemon"),
      QStringList{"--nofork", "--config-file=" + folder + "/bus.conf"}, environment,
      folder + "/bus.log");
  if (!PollUntil(
          [&] {
            // connectToBus hands back an existing connection of the same name, even one that
            // failed. Without dropping it first, each retry would see the first failure again.
            QDBusConnection::disconnectFromBus(busName_);
            return QDBusConnection::connectToBus(BusAddress().c_str(), busName_).isConnected();
          },
          kStartPatience))
    throw std::runtime_error("the private bus did not come up: " + bus_->Log().toStdString());

  // These settings go into a copy for KWin alone; neither the bus nor the client programs receive
  // them.
  QProcessEnvironment kwinEnvironment = environment;
  kwinEnvironment.insert("KWIN_COMPOSE", "Q");                       // software drawing, no GPU
  kwinEnvironment.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");  // fake input for the test
  QStringList arguments{"--virtual",
                        "--width",
                        "1280",
                        "--height",
                        "1024",
                        "--socket",
                        kSocketName,
                        "--no-lockscreen",
                        "--no-global-shortcuts",
                        "--no-kactivities"};
  const QString reportPath = folder + "/xwayland-environment";
  if (xwayland == WithXwayland::Yes) {
    const QString reporter = folder + "/report-xwayland.sh";
    WriteFile(reporter, XwaylandReporter(reportPath));
    // Done after writing, as the owner loses write permission here. KWin needs the execute bit to
    // start the script.
    QFile::setPermissions(reporter, QFile::ReadOwner | QFile::ExeOwner);
    arguments << "--xwayland" << reporter;
  }
  kwin_ = std::make_unique<ChildProcess>(kwin, arguments, kwinEnvironment, folder + "/kwin.log");

  // With one layout the org.kde.keyboard name never appears, and waiting for it would use up the
  // whole patience.
  const bool severalLayouts = layouts.find(',') != std::string::npos;
  const bool up = PollUntil(
      [&] {
        // An exit of KWin ends the wait as well, so a failed start is reported at once and not
        // after 20 s.
        return !kwin_->Running() ||
               (QFile::exists(QString::fromStdString(SocketPath())) &&
                NameHasOwner(Bus(), QStringLiteral("org.kde.KWin")) &&
                (!severalLayouts || NameHasOwner(Bus(), QStringLiteral("org.kde.keyboard"))) &&
                (xwayland == WithXwayland::No || QFile::exists(reportPath)));
      },
      kStartPatience);
  // Must be checked before `up`, which is also true when the poll ended because KWin exited.
  if (!kwin_->Running()) throw KWinCannotRun("kwin_wayland exited at start:\n" + Log());
  if (!up) throw std::runtime_error("KWin did not come up within 20 s:\n" + Log());
  xwaylandVariables_ = ReportedVariables(reportPath);
}

HeadlessKWin::~HeadlessKWin() {
  // KWin goes first, while its bus still runs; the daemon stops last, after the test's own
  // connection is closed.
  kwin_.reset();
  QDBusConnection::disconnectFromBus(busName_);
  bus_.reset();
}

QDBusConnection HeadlessKWin::Bus() const {
  return QDBusConnection(busName_);
}

QProcessEnvironment HeadlessKWin::ClientEnvironment() const {
  QProcessEnvironment environment = PrivateEnvironment(QString::fromStdString(folder_.Path()));
  environment.insert("WAYLAND_DISPLAY", kSocketName);
  for (const QString& variable : xwaylandVariables_) {
    const qsizetype equals = variable.indexOf('=');
    // Skips a variable with an empty value, so it stays unset: "XAUTHORITY=" has its sign at 10
    // and size 11, while "DISPLAY=:1" passes and gives ":1".
    if (equals + 1 < variable.size())
      environment.insert(variable.left(equals), variable.mid(equals + 1));
  }
  return environment;
}

std::string HeadlessKWin::SocketPath() const {
  return (QString::fromStdString(folder_.Path()) + "/run/" + kSocketName).toStdString();
}

std::string HeadlessKWin::BusAddress() const {
  return ("unix:path=" + QString::fromStdString(folder_.Path()) + "/bus").toStdString();
}

// Empty when the call fails, as it does with a single layout, where nobody answers under that
// name.
std::optional<unsigned> HeadlessKWin::SelectedLayout() const {
  const QDBusMessage reply =
      Bus().call(LayoutsCall(QStringLiteral("getLayout")), QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
    return std::nullopt;
  return reply.arguments().front().toUInt();
}

void HeadlessKWin::SelectLayout(unsigned index) const {
  QDBusMessage call = LayoutsCall(QStringLiteral("setLayout"));
  const QDBusMessage reply = Bus().call(call << index, QDBus::Block, kCallTimeoutMs);
  // An error reply and a reply of false both count as refusal.
  if (reply.type() != QDBusMessage::ReplyMessage || !reply.arguments().value(0).toBool())
    throw std::runtime_error("KWin refused layout " + std::to_string(index) + ": " +
                             reply.errorMessage().toStdString());
}

bool HeadlessKWin::WaitForSelectedLayout(unsigned index, milliseconds patience) const {
  // An empty optional equals no index, so a failed query just means another try.
  return PollUntil([&] { return SelectedLayout() == index; }, patience);
}

// KWin runs the script at once and prints to its stderr, which is our log.
std::optional<qint64> HeadlessKWin::ActiveWindowPid() const {
  // A fresh name per probe keeps an older probe's line, still in the log, from being taken for
  // this answer.
  static std::atomic<int> probes{0};
  const QString name = QStringLiteral("marvelan-probe-%1").arg(++probes);
  const QString path = QString::fromStdString(folder_.Path()) + "/" + name + ".js";
  // Prints 0 when no window is active, so that case differs from an empty result, which means the
  // probe itself failed.
  WriteFile(path, "print(\"" + name.toUtf8() +
                      " \" + (workspace.activeClient ? workspace.activeClient.pid : 0));\n");
  QDBusMessage load = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
      QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("loadScript"));
  const QDBusMessage loaded = Bus().call(load << path << name, QDBus::Block, kCallTimeoutMs);
  if (loaded.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  // loadScript answers with a number that names the script's object: 3 becomes "/3".
  const QString scriptPath = "/" + QString::number(loaded.arguments().value(0).toInt());
  Bus().call(
      QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), scriptPath,
                                     QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")),
      QDBus::Block, kCallTimeoutMs);
  // The space after the name matters: without it, probe 1 could match the line of probe 12.
  const QRegularExpression printed("js: " + name + " (\\d+)");
  std::optional<qint64> pid;
  PollUntil(
      [&] {
        const QRegularExpressionMatch match = printed.match(QString::fromStdString(Log()));
        if (match.hasMatch()) pid = match.captured(1).toLongLong();
        return pid.has_value();
      },
      milliseconds(kCallTimeoutMs));
  // Unloaded even when nothing was printed, since a waiting test loads a new probe on every poll.
  QDBusMessage unload = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
      QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
  Bus().call(unload << name, QDBus::Block, kCallTimeoutMs);
  return pid;
}

// Stops early if the program exits; the final Running() turns that case into false.
bool HeadlessKWin::WaitForActiveWindowOf(const ChildProcess& program, milliseconds patience) const {
  return PollUntil([&] { return !program.Running() || ActiveWindowPid() == program.Pid(); },
                   patience) &&
         program.Running();
}

std::string HeadlessKWin::Log() const {
  // Empty until KWin has been started.
  return kwin_ ? kwin_->Log().toStdString() : std::string();
}

}  // namespace keyboard_test
