#pragma once

class QWidget;

// The parts of the host that only mean something on Windows; elsewhere they
// do nothing.
namespace WindowsIntegration {

// Lets console output reach the console that started the program.
void attachParentConsole();

// Dark or light window frame after the user's "AppsUseLightTheme".
void applyAppTheme(QWidget& window);

} // namespace WindowsIntegration
