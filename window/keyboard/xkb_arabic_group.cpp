/*
 * Works out which of the X server's keyboard groups is Arabic and locks the core keyboard to it.
 * ReadGroups gathers the group names, the layout codes and the locked group afresh for each
 * search, FindArabicGroup picks from them, and LockGroup sends the request. Nothing is kept
 * between calls, so a changed keyboard map is seen at the next one. FindArabicGroup needs an open
 * display; the other public functions answer a null one with false or nullopt.
 */
#include "window/keyboard/xkb_arabic_group.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace window::keyboard {
namespace {

struct GroupInfo {
  std::string name;    // from the keyboard map; may be empty
  std::string layout;  // from _XKB_RULES_NAMES; may be empty
};

struct KeyboardGroups {
  std::vector<GroupInfo> groups;  // one per configured group, in order
  int locked = 0;
};

struct XFreeDeleter {
  void operator()(void* p) const { XFree(p); }
};

struct KeyboardDeleter {
  // True frees the whole description whatever the mask, including the controls and names fetched
  // into it.
  void operator()(XkbDescPtr kb) const { XkbFreeKeyboard(kb, 0, True); }
};

std::string AtomName(Display* display, Atom atom) {
  // An unnamed group has the atom None, and asking the server for its name would raise an X error.
  if (atom == None) return {};
  std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display, atom));
  return name ? std::string(name.get()) : std::string();
}

// The comma-separated layouts ("us,ara") of the rules the keyboard map was
// made from: the third of the NUL-separated strings of the root window's
// _XKB_RULES_NAMES (rules, model, layouts, variants, options).
std::vector<std::string> RulesLayouts(Display* display) {
  const Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
  if (property == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long length = 0, after = 0;
  unsigned char* raw = nullptr;
  // The length counts 32-bit units, so at most 4096 bytes are read. A property of another type
  // still returns Success, hence the later check of type and format.
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                         &type, &format, &length, &after, &raw) != Success)
    return {};
  std::unique_ptr<unsigned char, XFreeDeleter> owner(raw);
  if (raw == nullptr || type != XA_STRING || format != 8) return {};

  const std::string_view all(reinterpret_cast<const char*>(raw), length);
  std::vector<std::string_view> fields;
  // "evdev\0pc105\0us,ara\0" is cut at 5, 11 and 18, which leaves "us,ara" as the third field.
  for (size_t start = 0; start <= all.size() && fields.size() < 3;) {
    const size_t end = std::min(all.find('\0', start), all.size());
    fields.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (fields.size() < 3) return {};

  std::vector<std::string> layouts;
  // Empty entries are kept, so that an entry's position stays its group's number: "us,,ara" gives
  // three, with "ara" at 2.
  for (size_t start = 0; start <= fields[2].size();) {
    const size_t end = std::min(fields[2].find(',', start), fields[2].size());
    layouts.emplace_back(fields[2].substr(start, end - start));
    start = end + 1;
  }
  return layouts;
}

std::optional<KeyboardGroups> ReadGroups(Display* display) {
  std::unique_ptr<XkbDescRec, KeyboardDeleter> kb(XkbAllocKeyboard());
  XkbStateRec state{};
  // Each call fills a part of the result that is read below, so one failure gives up the whole
  // reading.
  if (!kb || XkbGetControls(display, XkbGroupsWrapMask, kb.get()) != Success ||
      XkbGetNames(display, XkbGroupNamesMask, kb.get()) != Success ||
      XkbGetState(display, XkbUseCoreKbd, &state) != Success)
    return std::nullopt;

  const std::vector<std::string> layouts = RulesLayouts(display);
  const int count = std::min<int>(kb->ctrls->num_groups, XkbNumKbdGroups);
  KeyboardGroups result;
  result.locked = state.locked_group;
  for (int i = 0; i < count; ++i) {
    result.groups.push_back({AtomName(display, kb->names->groups[i]),
                             i < static_cast<int>(layouts.size()) ? layouts[i] : std::string()});
  }
  return result;
}

bool IsArabic(const GroupInfo& group) {
  // A name settles the matter alone; the layout code is not consulted then.
  if (!group.name.empty()) return group.name.starts_with("Arabic");
  return group.layout == "ara";
}

}  // namespace

std::optional<int> FindArabicGroup(Display* display) {
  const std::optional<KeyboardGroups> keyboard = ReadGroups(display);
  if (!keyboard) return std::nullopt;
  const auto& groups = keyboard->groups;
  // Keep the user's own choice among several Arabic layouts.
  if (keyboard->locked < static_cast<int>(groups.size()) && IsArabic(groups[keyboard->locked]))
    return keyboard->locked;
  for (int i = 0; i < static_cast<int>(groups.size()); ++i)
    if (IsArabic(groups[i])) return i;
  return std::nullopt;
}

bool LockArabicGroup(Display* display) {
  if (display == nullptr) return false;
  const std::optional<int> group = FindArabicGroup(display);
  // Tests that a group was found, not its number: group 0 is locked too.
  return group && LockGroup(display, *group);
}

std::optional<int> LockedGroup(Display* display) {
  XkbStateRec state{};
  if (display == nullptr || XkbGetState(display, XkbUseCoreKbd, &state) != Success)
    return std::nullopt;
  return state.locked_group;
}

bool LockGroup(Display* display, int group) {
  if (display == nullptr || group < 0 || group >= XkbNumKbdGroups) return false;
  if (!XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group))) return false;
  // Without this the request could wait in Xlib's buffer. True means it was sent, not that the
  // server has acted on it.
  XFlush(display);
  return true;
}

}  // namespace window::keyboard
