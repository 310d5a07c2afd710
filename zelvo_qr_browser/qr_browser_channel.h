#pragma once

#include <QObject>
#include <QRect>

#include <memory>
#include <thread>

// The browser process's side of its talk with the program: reads the
// program's lines from standard input on a thread of its own (the same on
// every platform) and writes its own to standard output. The end of the
// input, the program gone, counts as "quit".
class QrBrowserChannel : public QObject {
    Q_OBJECT
public:
    explicit QrBrowserChannel(QObject* parent = nullptr);
    ~QrBrowserChannel() override;

    void start();
    void send(QLatin1StringView word, const QString& text = {});

Q_SIGNALS:
    void placeRequested(const QRect& area);
    void quitRequested();

private:
    struct Reader;

    void receive(const QByteArray& line, bool quit);

    std::shared_ptr<Reader> reader_;
    std::thread thread_;
};
