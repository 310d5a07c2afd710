#pragma once

#include <QString>

class QWidget;
class SessionFixture;
class ZelvoNavigator;

// The start-up's world: the simulated controller with its web host, the
// process state pointed at both, console lines in a log of the test's own,
// and a 1920x1080 screen with a navigator.
namespace StartupFixture {

// From initTestCase; nothing when the simulator does not start.
ZelvoNavigator* setUp(SessionFixture& fixture, QWidget& screen, const QString& logFile);
// How many times the log holds text.
int count(const QString& logFile, const char* text);

} // namespace StartupFixture
