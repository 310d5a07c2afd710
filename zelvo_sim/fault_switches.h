#pragma once

#include "tips_document.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// The broken or hostile forms a reply can be sent in. The last five are
// legal JSON of a size or shape meant to strain the client's parser.
enum class MalformedKind {
    None,
    NotJson,
    BadHex,
    ZipBomb,
    WrongTypes,
    ManyKeys,
    ElementBomb,
    DeepArray,
    PointList,
    FatPoints
};

// How the web host answers a request for the tips document.
enum class TipsAnswer { Serve, Refuse, ServerError };

// What the QR scan page hands over: nothing until the registration link is
// pressed (Wait), or, pressed by the page itself as after a scan, the
// registration file, the same made by the page (a blob), a program, a
// registration file of 1 MiB, or the registration file from another origin.
enum class QrScanOffer { Wait, Registration, Blob, Program, Oversized, Foreign };

// The faults a test or an installer can switch on, from the command line
// ("--fault") and at run time from standard input, one command per line:
//
//   refuse on|off              close (reopen) the local controller's port
//   drop                       drop every connection now
//   drop-after N|off           drop a connection when it receives message N+1
//   time-events stop|resume    stop or resume the "time" events
//   ng WORD | ng-off WORD | ng-clear | ng-after WORD N
//   ignore WORD | ignore-off WORD
//                              never answer a request word (sys_info: the handshake)
//                              answer "NG" for a command or data request word
//                              (ng-after: once N more have been answered)
//   delay MS                   hold every reply MS milliseconds (0: off)
//   malformed not-json|bad-hex|zip-bomb|wrong-types|many-keys|element-bomb|
//             deep-array|point-list|fat-points [WORD]
//                              send the next reply (to WORD) malformed, once
//   login-result WORD|off      answer every login with WORD (e.g. access_limit)
//   relay-connect refuse|accept
//   relay-login silent|answer  the relay never answers a login
//   tips serve|refuse|http-500 the web host serves the tips, closes the
//                              connection without an answer, or answers 500
//   tips-version N             the "version" of the tips document served
//   qr-scan wait|qrc|blob|exe|large|foreign
//                              what the QR scan page downloads by itself
class FaultSwitches : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Applies one command line; the text to print, or nothing for a command
    // that is not understood (error then says why).
    std::optional<QString> apply(const QString& line, QString* error = nullptr);
    static QString usage();
    // "not-json", "bad-hex", "zip-bomb", "wrong-types", "many-keys",
    // "element-bomb", "deep-array", "point-list"; empty for none.
    static QString malformedName(MalformedKind kind);

    bool refusing() const { return m_refusing; }
    // -1: never.
    int dropAfter() const { return m_dropAfter; }
    bool timeEvents() const { return m_timeEvents; }
    // Whether a request word is answered NG now; each "ng-after" pass that
    // is left is used up by asking.
    bool answersNg(const QString& word);
    bool ignores(const QString& word) const { return m_ignored.contains(word); }
    int delayMs() const { return m_delayMs; }
    QString loginResult() const { return m_loginResult; }
    bool relayConnectRefused() const { return m_relayConnectRefused; }
    bool relayLoginSilent() const { return m_relayLoginSilent; }
    TipsAnswer tipsAnswer() const { return m_tipsAnswer; }
    qint64 tipsVersion() const { return m_tipsVersion; }
    QrScanOffer qrScanOffer() const { return m_qrScanOffer; }

    // The malformed form armed for the next reply with this word, disarmed by
    // taking it.
    MalformedKind takeMalformed(const QString& word);

Q_SIGNALS:
    void dropRequested();
    // "flood time N": N clock events within one second; "flood large N": N
    // packets of several MiB back to back.
    void floodRequested(bool large, int count);
    void refusingChanged(bool refusing);

private:
    bool m_refusing = false;
    int m_dropAfter = -1;
    bool m_timeEvents = true;
    QSet<QString> m_ng;
    // Requests still answered before NG, by word.
    QHash<QString, int> m_ngAfter;
    QSet<QString> m_ignored;
    int m_delayMs = 0;
    MalformedKind m_malformed = MalformedKind::None;
    QString m_malformedWord; // empty: any reply
    QString m_loginResult;
    bool m_relayConnectRefused = false;
    bool m_relayLoginSilent = false;
    TipsAnswer m_tipsAnswer = TipsAnswer::Serve;
    qint64 m_tipsVersion = TipsDocument::defaultVersion;
    QrScanOffer m_qrScanOffer = QrScanOffer::Wait;
};
