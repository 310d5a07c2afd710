#pragma once

#include <QStringList>

class QWidget;

// The parts of the host that Windows needs done its own way; elsewhere they
// do the plain thing or nothing.
namespace WindowsIntegration {

// The command line, program first. Windows hands main() its arguments in the
// local 8-bit code page, which loses every character outside it, so there
// they come from the wide-character command line; elsewhere argv is already
// in the locale's encoding.
QStringList arguments(int argc, char* argv[]);

// Lets console output reach the console that started the program.
void attachParentConsole();

// Dark or light window frame after the user's "AppsUseLightTheme".
void applyAppTheme(QWidget& window);

} // namespace WindowsIntegration
