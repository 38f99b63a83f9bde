#include "window/keyboard/plasma_arabic_layout.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace window::keyboard {
namespace {

const QString kService = QStringLiteral("org.kde.keyboard");
const QString kPath = QStringLiteral("/Layouts");
const QString kInterface = QStringLiteral("org.kde.KeyboardLayouts");

// The service answers in about a millisecond; a desktop too busy to answer
// in this time gets no switch rather than a late one.
constexpr int kReplyTimeoutMs = 500;

// One entry of getLayoutsList, an (sss) structure.
struct PlasmaLayout {
  QString shortName;    // the XKB layout: "us", "ara", "sy"
  QString displayName;  // the user's own label, often empty
  QString longName;     // "English (US)", "Arabic", "Arabic (Syria)"
};

// The same rule as for X11 groups: the XKB description names the language
// ("Arabic", "Arabic (Syria)", "Arabic (Morocco)"), and the plain "ara" layout
// counts even where the description comes translated.
bool IsArabic(const PlasmaLayout& layout) {
  return layout.longName.startsWith(QLatin1String("Arabic")) ||
         layout.shortName == QLatin1String("ara");
}

// The layouts in a getLayoutsList reply, in the service's order; empty when
// the reply is not an a(sss).
std::vector<PlasmaLayout> LayoutsIn(const QDBusMessage& reply) {
  const QVariantList arguments = reply.arguments();
  if (arguments.size() != 1) return {};
  const QVariant& value = arguments.front();
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return {};
  const auto list = value.value<QDBusArgument>();
  if (list.currentSignature() != QLatin1String("a(sss)")) return {};
  std::vector<PlasmaLayout> layouts;
  list.beginArray();
  while (!list.atEnd()) {
    PlasmaLayout layout;
    list.beginStructure();
    list >> layout.shortName >> layout.displayName >> layout.longName;
    list.endStructure();
    layouts.push_back(std::move(layout));
  }
  list.endArray();
  return layouts;
}

std::optional<uint> IndexIn(const QDBusMessage& reply) {
  const QVariantList arguments = reply.arguments();
  if (arguments.size() != 1) return std::nullopt;
  const QVariant& value = arguments.front();
  if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
  return value.toUInt();
}

// The layout to select: none when the selected one is Arabic already (the
// user may prefer one Arabic layout to another) or when none is Arabic.
std::optional<uint> ArabicLayoutToSelect(const std::vector<PlasmaLayout>& layouts, uint selected) {
  if (selected < layouts.size() && IsArabic(layouts[selected])) return std::nullopt;
  for (uint i = 0; i < layouts.size(); ++i)
    if (IsArabic(layouts[i])) return i;
  return std::nullopt;
}

QDBusMessage LayoutsCall(const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setArguments(arguments);
  return call;
}

// Sends `call` and hands its reply to `onReply` in the event loop; an error
// or no reply in time ends there.
template <typename OnReply>
void Send(const QDBusConnection& bus, const QDBusMessage& call, OnReply onReply) {
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                     finished->deleteLater();
                     if (!finished->isError()) onReply(finished->reply());
                   });
}

}  // namespace

bool PlasmaLayoutsOffered(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  const QDBusMessage reply = bus.call(ask << kService, QDBus::Block, kReplyTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
         reply.arguments().front().toBool();
}

void SelectPlasmaArabicLayout(const QDBusConnection& bus,
                              std::function<void(unsigned before, unsigned arabic)> switched) {
  // The selected layout is read after the list, as close as it can be to
  // the switch that depends on it.
  Send(bus, LayoutsCall(QStringLiteral("getLayoutsList")),
       [bus, switched = std::move(switched)](const QDBusMessage& listReply) {
         Send(bus, LayoutsCall(QStringLiteral("getLayout")),
              [bus, switched, layouts = LayoutsIn(listReply)](const QDBusMessage& selectedReply) {
                const std::optional<uint> selected = IndexIn(selectedReply);
                if (!selected) return;
                const std::optional<uint> arabic = ArabicLayoutToSelect(layouts, *selected);
                if (!arabic) return;
                bus.asyncCall(LayoutsCall(QStringLiteral("setLayout"), {*arabic}));
                if (switched) switched(*selected, *arabic);
              });
       });
}

void SelectPlasmaLayoutAgain(const QDBusConnection& bus, unsigned before, unsigned arabic) {
  Send(bus, LayoutsCall(QStringLiteral("getLayout")),
       [bus, before, arabic](const QDBusMessage& selectedReply) {
         if (IndexIn(selectedReply) != arabic) return;  // the user chose another since
         bus.asyncCall(LayoutsCall(QStringLiteral("setLayout"), {before}));
       });
}

bool PlasmaKeepsLayoutPerWindow() {
  const QString file =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kxkbrc";
  const QString mode = QSettings(file, QSettings::IniFormat)
                           .value(QStringLiteral("Layout/SwitchMode"), QStringLiteral("Global"))
                           .toString();
  return mode == QLatin1String("Window") || mode == QLatin1String("WinClass");
}

}  // namespace window::keyboard
