/*
 * Parses text commands into fault state that is read through getters. apply() takes a line through
 * a fixed order of checks: the known names, the two commands with a count as third word, the word
 * limit, the commands without a value, then the rest, which need one. Commands either change
 * fields or, for drop, flood and refuse, emit a signal. answersNg() and takeMalformed() use up
 * state when asked, so a caller has to ask once per reply. A refused line leaves the state as it
 * was.
 */
#include "fault_switches.h"

#include "event_flood.h"

#include <QStringList>

namespace {

// Ten minutes, 600000 ms; the refusal text in apply() spells the number out and has to follow a
// change.
constexpr int maxDelayMs = 10 * 60 * 1000;

// Gives true for the first word and false for the second, so the order of the arguments decides
// the meaning: time-events passes "resume" first, while the relay switches pass the fault first.
// Any other word, or another case, gives nothing.
std::optional<bool> onOff(const QString& value, const char* on, const char* off) {
    if (value == QLatin1String(on)) {
        return true;
    }
    if (value == QLatin1String(off)) {
        return false;
    }
    return std::nullopt;
}

std::optional<QString> refused(QString* error, const QString& why) {
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

} // namespace

QString FaultSwitches::usage() {
    return QStringLiteral(
        "refuse on|off; drop; drop-after N|off; time-events stop|resume; "
        "ng WORD; ng-after WORD N; ng-off WORD; ng-clear; ignore WORD; ignore-off WORD; delay MS; "
        "malformed not-json|bad-hex|zip-bomb|wrong-types|many-keys|"
        "element-bomb|deep-array|point-list|fat-points [WORD]; "
        "login-result WORD|off; relay-connect refuse|accept; "
        "relay-login silent|answer; tips serve|refuse|http-500; "
        "tips-version N; qr-scan wait|qrc|blob|exe|large|foreign; flood time|large N");
}

std::optional<QString> FaultSwitches::apply(const QString& line, QString* error) {
    // Runs of white space fall together, so a blank line yields an empty list, and words.at(0)
    // below needs the check.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return refused(error, QStringLiteral("empty command"));
    }
    const QString command = words.at(0);
    // Checked before the values, so that a misspelt command is reported as unknown and not as
    // lacking a value. A new command needs an entry here as well as a branch below.
    static const QStringList known{QStringLiteral("refuse"),       QStringLiteral("drop"),
                                   QStringLiteral("drop-after"),   QStringLiteral("time-events"),
                                   QStringLiteral("ng"),           QStringLiteral("ng-after"),
                                   QStringLiteral("ng-off"),       QStringLiteral("ng-clear"),
                                   QStringLiteral("ignore"),       QStringLiteral("ignore-off"),
                                   QStringLiteral("delay"),        QStringLiteral("malformed"),
                                   QStringLiteral("login-result"), QStringLiteral("relay-connect"),
                                   QStringLiteral("relay-login"),  QStringLiteral("tips"),
                                   QStringLiteral("tips-version"), QStringLiteral("qr-scan"),
                                   QStringLiteral("flood")};
    if (!known.contains(command)) {
        return refused(error, QStringLiteral("unknown command: ") + command);
    }
    // Empty exactly when the line has one word, as empty parts were skipped; the checks below rely
    // on that.
    const QString value = words.size() > 1 ? words.at(1) : QString();
    // Stands before the word limit, which would refuse its third word.
    if (command == QLatin1String("ng-after")) {
        bool ok = false;
        // With a word missing, ok stays false and the line is refused; toInt() also clears ok for
        // a number out of range.
        const int count = words.size() == 3 ? words.at(2).toInt(&ok) : -1;
        if (!ok || count < 0) {
            return refused(error, QStringLiteral("ng-after takes a word and a count"));
        }
        // The word goes into both containers: m_ng marks it and m_ngAfter holds the passes left. A
        // count of 0 means NG from the next request on.
        m_ng.insert(value);
        m_ngAfter.insert(value, count);
        return QStringLiteral("answering NG for %1 after %2 more").arg(value).arg(count);
    }
    if (command == QLatin1String("flood")) {
        const bool large = value == QLatin1String("large");
        bool ok = false;
        const int count = words.size() == 3 ? words.at(2).toInt(&ok) : -1;
        // The range is checked here, so a count above the limit is refused and not cut down by the
        // clamp in EventFlood.
        const int most = large ? EventFlood::maxLargePackets : EventFlood::maxTimeEvents;
        if (!ok || count < 1 || count > most || (!large && value != QLatin1String("time"))) {
            return refused(error,
                           QStringLiteral("flood takes time N (1 to %1) or large N (1 to %2)")
                               .arg(EventFlood::maxTimeEvents)
                               .arg(EventFlood::maxLargePackets));
        }
        Q_EMIT floodRequested(large, count);
        return QStringLiteral("flooding with %1 %2")
            .arg(count)
            .arg(large ? QStringLiteral("large packets") : QStringLiteral("time events"));
    }
    // Only malformed may still have a third word here, the request word it waits for.
    const bool malformedFor = command == QLatin1String("malformed") && words.size() == 3;
    if ((words.size() > 2 && !malformedFor) ||
        ((command == QLatin1String("drop") || command == QLatin1String("ng-clear")) &&
         !value.isEmpty())) {
        return refused(error, QStringLiteral("too many words: ") + line);
    }
    if (command == QLatin1String("drop") && value.isEmpty()) {
        Q_EMIT dropRequested();
        return QStringLiteral("dropping every connection");
    }
    if (command == QLatin1String("ng-clear") && value.isEmpty()) {
        // Ignored words stay: ng-clear lifts NG only.
        m_ng.clear();
        m_ngAfter.clear();
        return QStringLiteral("answering every command");
    }
    if (value.isEmpty()) {
        return refused(error, QStringLiteral("missing value: ") + line);
    }
    if (command == QLatin1String("refuse")) {
        const std::optional<bool> on = onOff(value, "on", "off");
        if (!on) {
            return refused(error, QStringLiteral("refuse takes on or off"));
        }
        // Repeating the current state prints the same text but emits no signal.
        if (*on != m_refusing) {
            m_refusing = *on;
            Q_EMIT refusingChanged(m_refusing);
        }
        return m_refusing ? QStringLiteral("refusing connections")
                          : QStringLiteral("accepting connections");
    }
    if (command == QLatin1String("drop-after")) {
        if (value == QLatin1String("off")) {
            // -1 stands for off because 0 is a valid count.
            m_dropAfter = -1;
            return QStringLiteral("connections are kept");
        }
        bool ok = false;
        const int count = value.toInt(&ok);
        if (!ok || count < 0) {
            return refused(error, QStringLiteral("drop-after takes a count or off"));
        }
        m_dropAfter = count;
        return QStringLiteral("dropping connections after %1 messages").arg(count);
    }
    if (command == QLatin1String("time-events")) {
        const std::optional<bool> on = onOff(value, "resume", "stop");
        if (!on) {
            return refused(error, QStringLiteral("time-events takes stop or resume"));
        }
        m_timeEvents = *on;
        return m_timeEvents ? QStringLiteral("time events resumed")
                            : QStringLiteral("time events stopped");
    }
    if (command == QLatin1String("ng")) {
        m_ng.insert(value);
        // A countdown left from an earlier ng-after would delay this NG.
        m_ngAfter.remove(value);
        return QStringLiteral("answering NG for ") + value;
    }
    if (command == QLatin1String("ignore")) {
        m_ignored.insert(value);
        return QStringLiteral("ignoring ") + value;
    }
    if (command == QLatin1String("ignore-off")) {
        m_ignored.remove(value);
        return QStringLiteral("answering ") + value;
    }
    if (command == QLatin1String("ng-off")) {
        m_ng.remove(value);
        m_ngAfter.remove(value);
        return QStringLiteral("answering ") + value;
    }
    if (command == QLatin1String("delay")) {
        bool ok = false;
        const int ms = value.toInt(&ok);
        if (!ok || ms < 0 || ms > maxDelayMs) {
            return refused(error, QStringLiteral("delay takes milliseconds up to 600000"));
        }
        m_delayMs = ms;
        return QStringLiteral("replies delayed by %1 ms").arg(ms);
    }
    if (command == QLatin1String("malformed")) {
        // Matching goes through malformedName(), so each form has its command word in one place. A
        // new kind has to be added to this list too, or the command refuses it; None is left out
        // because it is nothing to arm.
        for (const MalformedKind kind :
             {MalformedKind::NotJson, MalformedKind::BadHex, MalformedKind::ZipBomb,
              MalformedKind::WrongTypes, MalformedKind::ManyKeys, MalformedKind::ElementBomb,
              MalformedKind::DeepArray, MalformedKind::PointList, MalformedKind::FatPoints}) {
            if (value == malformedName(kind)) {
                // There is one slot: arming again replaces a form not yet taken. Without a third
                // word the old request word is cleared, so the next reply of any kind gets the
                // form.
                m_malformed = kind;
                m_malformedWord = malformedFor ? words.at(2) : QString();
                return malformedFor ? QStringLiteral("next %1 reply malformed: %2")
                                          .arg(m_malformedWord, value)
                                    : QStringLiteral("next reply malformed: ") + value;
            }
        }
        return refused(error, QStringLiteral("malformed takes not-json, bad-hex, zip-bomb, "
                                             "wrong-types, many-keys, element-bomb, "
                                             "deep-array, point-list or fat-points"));
    }
    if (command == QLatin1String("login-result")) {
        // "OK" is kept out because this switch only forces refusals; an empty m_loginResult is
        // what turns it off.
        if (value == QLatin1String("OK")) {
            return refused(error, QStringLiteral("login-result takes a refusal such as "
                                                 "access_limit, or off"));
        }
        m_loginResult = value == QLatin1String("off") ? QString() : value;
        return m_loginResult.isEmpty() ? QStringLiteral("logins checked")
                                       : QStringLiteral("every login answers ") + value;
    }
    if (command == QLatin1String("relay-connect")) {
        const std::optional<bool> refuse = onOff(value, "refuse", "accept");
        if (!refuse) {
            return refused(error, QStringLiteral("relay-connect takes refuse or accept"));
        }
        m_relayConnectRefused = *refuse;
        return m_relayConnectRefused ? QStringLiteral("relay refuses connect")
                                     : QStringLiteral("relay accepts connect");
    }
    if (command == QLatin1String("relay-login")) {
        const std::optional<bool> silent = onOff(value, "silent", "answer");
        if (!silent) {
            return refused(error, QStringLiteral("relay-login takes silent or answer"));
        }
        m_relayLoginSilent = *silent;
        return m_relayLoginSilent ? QStringLiteral("relay ignores logins")
                                  : QStringLiteral("relay answers logins");
    }
    if (command == QLatin1String("tips")) {
        if (value == QLatin1String("serve")) {
            m_tipsAnswer = TipsAnswer::Serve;
            return QStringLiteral("serving the tips");
        }
        if (value == QLatin1String("refuse")) {
            m_tipsAnswer = TipsAnswer::Refuse;
            return QStringLiteral("closing tips requests without an answer");
        }
        if (value == QLatin1String("http-500")) {
            m_tipsAnswer = TipsAnswer::ServerError;
            return QStringLiteral("answering tips requests with HTTP 500");
        }
        return refused(error, QStringLiteral("tips takes serve, refuse or http-500"));
    }
    if (command == QLatin1String("tips-version")) {
        bool ok = false;
        // Negative versions pass too; only text that is no 64-bit integer is refused.
        const qint64 version = value.toLongLong(&ok);
        if (!ok) {
            return refused(error, QStringLiteral("tips-version takes an integer"));
        }
        m_tipsVersion = version;
        return QStringLiteral("tips version %1").arg(version);
    }
    if (command == QLatin1String("qr-scan")) {
        // The same names stand in usage() and in the refusal below, so a new offer has to be added
        // in all three.
        static const QList<std::pair<QLatin1StringView, QrScanOffer>> offers{
            {QLatin1StringView("wait"), QrScanOffer::Wait},
            {QLatin1StringView("qrc"), QrScanOffer::Registration},
            {QLatin1StringView("blob"), QrScanOffer::Blob},
            {QLatin1StringView("exe"), QrScanOffer::Program},
            {QLatin1StringView("large"), QrScanOffer::Oversized},
            {QLatin1StringView("foreign"), QrScanOffer::Foreign}};
        for (const auto& [name, offer] : offers) {
            if (value == name) {
                m_qrScanOffer = offer;
                return QStringLiteral("the QR scan page offers ") + value;
            }
        }
        return refused(error,
                       QStringLiteral("qr-scan takes wait, qrc, blob, exe, large or foreign"));
    }
    // Each name in the known list has a branch above that returns, so this is reached only when a
    // name is added without its branch.
    return refused(error, QStringLiteral("unknown command: ") + command);
}

bool FaultSwitches::answersNg(const QString& word) {
    if (!m_ng.contains(word)) {
        return false;
    }
    const auto passes = m_ngAfter.find(word);
    // After "ng-after WORD 2" the first two calls find 2 and 1, count down and return false; the
    // third finds 0 and returns true, as does each later one. A word without a countdown is NG at
    // once.
    if (passes == m_ngAfter.end() || *passes == 0) {
        return true;
    }
    --*passes;
    return false;
}

QString FaultSwitches::malformedName(MalformedKind kind) {
    switch (kind) {
    case MalformedKind::NotJson:
        return QStringLiteral("not-json");
    case MalformedKind::BadHex:
        return QStringLiteral("bad-hex");
    case MalformedKind::ZipBomb:
        return QStringLiteral("zip-bomb");
    case MalformedKind::WrongTypes:
        return QStringLiteral("wrong-types");
    case MalformedKind::ManyKeys:
        return QStringLiteral("many-keys");
    case MalformedKind::ElementBomb:
        return QStringLiteral("element-bomb");
    case MalformedKind::DeepArray:
        return QStringLiteral("deep-array");
    case MalformedKind::PointList:
        return QStringLiteral("point-list");
    case MalformedKind::FatPoints:
        return QStringLiteral("fat-points");
    case MalformedKind::None:
        break;
    }
    // None ends here with the empty name, which no command value can match.
    return {};
}

MalformedKind FaultSwitches::takeMalformed(const QString& word) {
    // A reply to another word leaves the form armed for the one it waits for.
    if (!m_malformedWord.isEmpty() && word != m_malformedWord) {
        return MalformedKind::None;
    }
    // Hands the form out and clears it in one step, so one command spoils one reply.
    // m_malformedWord keeps its text, which has no effect while the form is None.
    return std::exchange(m_malformed, MalformedKind::None);
}
