// What the program is asked to do by its command line: open the window (on a
// file named there, or on the directory found in the usual places), print
// its usage or its version, or refuse what it cannot make sense of. Read
// before any window exists, so that --help works with no display.
#pragma once

#include <QString>
#include <QStringList>

namespace window {

enum class CommandLineAction {
  OpenWindow,
  PrintUsage,    // --help: the usage on stdout, exit 0
  PrintVersion,  // --version: the version on stdout, exit 0
  Refuse,        // an unknown option, a second file, an empty name: usage on stderr, exit 2
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::OpenWindow;
  QString file;   // OpenWindow: the directory file named, made absolute; empty when none
  QString fault;  // Refuse: what was wrong, in English, for the first line of the reply
};

// `arguments` as main receives them, the program's name first. Qt's own
// options (-platform, -style, -display …) are accepted and left to Qt.
// Relative file names are taken from the current folder.
CommandLine ReadCommandLine(const QStringList& arguments);

// The usage, in Arabic and English.
QString UsageText();

// Carries out every action but OpenWindow: prints what it says on the
// stream it belongs to and returns the program's exit status.
int AnswerCommandLine(const CommandLine& line);

}  // namespace window
