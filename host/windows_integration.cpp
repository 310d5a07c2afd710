/*
 * Keeps the Win32 calls behind three stateless functions, with the Windows parts compiled only
 * under Q_OS_WIN. Elsewhere arguments() converts argv and the other two do nothing. The caller
 * keeps the order: attach the console before printing.
 */
#include "windows_integration.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <QSettings>

#include <cstdio>

// windows.h first: the other Windows headers need its types.
#include <windows.h>

#include <dwmapi.h>
#include <shellapi.h>
#endif

namespace WindowsIntegration {

QStringList arguments(int argc, char* argv[]) {
    QStringList arguments;
#ifdef Q_OS_WIN
    int count = 0;
    // The array is one allocation that the caller releases with LocalFree, after QString has
    // copied each entry. A null result falls through to argv below.
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) {
            arguments.append(QString::fromWCharArray(wide[i]));
        }
        ::LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

void attachParentConsole() {
#ifdef Q_OS_WIN
    // A new console is opened only under a debugger, when there is no parent console to attach to.
    // Attaching does not redirect the C streams, hence the reopening on CONOUT$.
    if (::AttachConsole(ATTACH_PARENT_PROCESS) || (::IsDebuggerPresent() && ::AllocConsole())) {
        FILE* stream = nullptr;
        ::freopen_s(&stream, "CONOUT$", "w", stdout);
        ::freopen_s(&stream, "CONOUT$", "w", stderr);
    }
#endif
}

void applyAppTheme([[maybe_unused]] QWidget& window) {
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                       "Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!light.isValid()) {
        return;
    }
    constexpr DWORD useImmersiveDarkMode = 20;
    // The setting is 1 for light and 0 for dark, so 0 turns the dark frame on.
    const BOOL dark = light.toInt() == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), useImmersiveDarkMode, &dark,
                            sizeof(dark));
#endif
}

} // namespace WindowsIntegration
