#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// The QR browser's page in a test's own process, as the browser's main
// starts it: the engine draws through the shared context, which exists only
// when asked for before the application object.
inline const bool qrPageSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Starting the web engine and loading a page over TLS: generous, never timed.
constexpr int browserWait = 60000;

// What a script gives back in the page; invalid when no answer came.
inline QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    return QTest::qWaitFor([&] { return answered; }, browserWait) ? result : QVariant();
}
