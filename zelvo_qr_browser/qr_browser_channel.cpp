/*
 * Carries lines between standard input and output and the Qt side of the process. A thread blocks
 * on the input and posts each line to the channel's own thread, where receive turns it into a
 * signal; send writes straight to the output. The thread and the channel share a Reader, which
 * outlives whichever of them goes first.
 */
#include "qr_browser_channel.h"

#include "qr/qr_browser_protocol.h"

#include <QMetaObject>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

// What the reading thread shares with the channel: the channel, emptied
// under the lock when it goes, so that nothing is posted to it afterwards.
struct QrBrowserChannel::Reader {
    std::mutex lock;
    QrBrowserChannel* channel = nullptr;
    // Set with the last line read: the thread then leaves its loop, and joining it takes no
    // noticeable time.
    bool done = false;
};

QrBrowserChannel::QrBrowserChannel(QObject* parent)
    : QObject(parent), reader_(std::make_shared<Reader>()) {
    reader_->channel = this;
}

QrBrowserChannel::~QrBrowserChannel() {
    bool done = false;
    {
        const std::lock_guard guard(reader_->lock);
        reader_->channel = nullptr;
        done = reader_->done;
    }
    if (thread_.joinable()) {
        // A reader still waiting for input is left to the end of the process.
        if (done) {
            thread_.join();
        } else {
            // A blocked getline cannot be interrupted, so joining here could hang the shutdown.
            // The thread keeps its own reference to the Reader and finds the channel null if a
            // line still comes.
            thread_.detach();
        }
    }
}

// Call it once at most: assigning over a running std::thread ends the program.
void QrBrowserChannel::start() {
    thread_ = std::thread([reader = reader_] {
        std::string text;
        bool quit = false;
        while (!quit) {
            QByteArray line;
            if (std::getline(std::cin, text)) {
                line = QByteArray::fromStdString(text);
                quit = QrBrowserProtocol::parse(line).first == QrBrowserProtocol::quit;
            } else {
                quit = true;
            }
            // Held while posting, so the destructor cannot finish between the null test and the
            // call.
            const std::lock_guard guard(reader->lock);
            reader->done = quit;
            if (QrBrowserChannel* channel = reader->channel) {
                QMetaObject::invokeMethod(
                    channel, [channel, line, quit] { channel->receive(line, quit); },
                    Qt::QueuedConnection);
            }
        }
    });
}

void QrBrowserChannel::send(QLatin1StringView word, const QString& text) {
    const QByteArray line = QrBrowserProtocol::line(word, text);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Output to a pipe is buffered in blocks; without the flush a line could wait there unseen.
    std::fflush(stdout);
}

void QrBrowserChannel::receive(const QByteArray& line, bool quit) {
    // The flag is tested rather than the word, because the end of the input arrives as an empty
    // line.
    if (quit) {
        Q_EMIT quitRequested();
        return;
    }
    const auto [word, value] = QrBrowserProtocol::parse(line);
    if (word == QrBrowserProtocol::place) {
        if (const std::optional<QRect> area = QrBrowserProtocol::parsePlace(value)) {
            Q_EMIT placeRequested(*area);
        }
    }
}
