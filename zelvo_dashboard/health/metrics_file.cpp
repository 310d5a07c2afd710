/*
 * Builds the metrics text from the program's present state and replaces the file with it. The
 * constructor writes once and the timer repeats it; each write() calls text(), which asks the
 * context, the kept figures, the clock and the tile callback anew, so no figure is cached between
 * writes. Exposition gathers the lines, three for each metric: help, type and sample. A value that
 * cannot be known is either given as infinity or left out, depending on the metric.
 */
#include "health/metrics_file.h"

#include "app/app_context.h"
#include "data/kept_figures.h"
#include "health/health_counters.h"
#include "screen_care/building_clock.h"
#include "state/console_log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <limits>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

// Resident memory in bytes; nothing where the platform is not read here.
std::optional<qint64> residentBytes() {
#ifdef Q_OS_LINUX
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The second field is the resident size in pages. With 1200 there and pages of 4096 bytes the
    // result is 4915200. A missing or non-numeric field leaves ok false and gives nothing.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields[1].toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(pages * sysconf(_SC_PAGESIZE)) : std::nullopt;
#else
    return std::nullopt;
#endif
}

// Label values escape backslashes, quotes and line ends.
QString label(QString value) {
    // Backslashes must go first. In a later step they would also double the ones added before
    // quotes and line ends: a"b has to become a\"b, not a\\"b.
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

class Exposition {
public:
    // The sample brings its own separator, as it follows the name directly: a space and a number,
    // or a label block such as {state="login"} 1.
    void metric(const char* name, const char* type, const char* help, const QString& sample) {
        const QString full = QStringLiteral("zelvo_dashboard_") + QLatin1StringView(name);
        lines_ << QStringLiteral("# HELP %1 %2").arg(full, QLatin1StringView(help))
               << QStringLiteral("# TYPE %1 %2").arg(full, QLatin1StringView(type))
               << full + sample;
    }
    void metric(const char* name, const char* type, const char* help, double value) {
        metric(name, type, help, QLatin1Char(' ') + number(value));
    }
    // The text format requires a line end after the last line as well.
    QString text() const { return lines_.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

    static QString number(double value) {
        // Qt would write "inf", while the text format spells it +Inf.
        if (value == std::numeric_limits<double>::infinity()) {
            return QStringLiteral("+Inf");
        }
        // Fifteen digits keep large counts whole: 4915200 stays as it is, where the default of six
        // digits would give 4.9152e+06.
        return QString::number(value, 'g', 15);
    }

private:
    QStringList lines_;
};

} // namespace

MetricsFile::MetricsFile(AppContext& context, QString path, const BuildingClock* clock,
                         std::function<int()> tilesShown, QObject* parent)
    : QObject(parent), context_(context), path_(std::move(path)),
      tilesShown_(std::move(tilesShown)), clock_(clock) {
    // Must start before the write() below, because text() reads the elapsed time for the uptime.
    sinceStart_.start();
    connect(&timer_, &QTimer::timeout, this, &MetricsFile::write);
    timer_.start(every);
    // The timer first fires after a full interval; this call makes the file exist from the start.
    write();
}

double MetricsFile::clockValueAge() const {
    // The pointer is null both when no clock was given and after the clock was destroyed.
    // Milliseconds become seconds: 1500 gives 1.5.
    const std::optional<qint64> since = clock_ ? clock_->sinceValue() : std::nullopt;
    return since ? double(*since) / 1000 : std::numeric_limits<double>::infinity();
}

QString MetricsFile::text() const {
    Exposition out;
    out.metric("build_info", "gauge", "The program's version, as a label.",
               QStringLiteral("{version=\"%1\"} 1").arg(label(QStringLiteral(ZELVO_VERSION))));
    const auto status = context_.currentLoginStatus();
    // "none" stands for a context without a login status; it also makes session_live 0.
    const QString state = status ? status->value() : QStringLiteral("none");
    out.metric("session_state", "gauge",
               "The controller session's state, as a label (login: live).",
               QStringLiteral("{state=\"%1\"} 1").arg(label(state)));
    out.metric("session_live", "gauge", "1 while the session with the controller is ready.",
               state == QLatin1StringView("login") ? 1 : 0);
    out.metric("controller_clock_age_seconds", "gauge",
               "Seconds since the controller last told the time; +Inf before it ever did.",
               clockValueAge());
    const QDateTime staleSince = KeptFigures::of(context_).staleSince()->value();
    out.metric("kept_figures_age_seconds", "gauge",
               "Age of the kept figures shown while offline; 0 while the figures are live.",
               staleSince.isValid()
                   ? double(std::max<qint64>(0, staleSince.secsTo(QDateTime::currentDateTime())))
                   : 0.0);
    const HealthCounters& counters = context_.health();
    out.metric("reconnects_total", "counter", "Sessions made again after the first one.",
               double(counters.reconnects()));
    out.metric("refresh_failures_total", "counter",
               "Refresh attempts of the tiles that missed data and were retried.",
               double(counters.refreshFailures));
    out.metric("tiles_shown", "gauge", "Tiles on the dashboard.",
               tilesShown_ ? double(tilesShown_()) : 0.0);
    // Left out where memory cannot be read, as a 0 would look like a measurement.
    if (const std::optional<qint64> resident = residentBytes()) {
        out.metric("resident_memory_bytes", "gauge", "Resident memory of the program.",
                   double(*resident));
    }
    out.metric("uptime_seconds", "counter", "Seconds since the program started.",
               double(sinceStart_.elapsed()) / 1000);
    return out.text();
}

bool MetricsFile::write() {
    QSaveFile file(path_);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(text().toUtf8()) >= 0 && file.commit();
    // One line for the object's lifetime, so a full disk does not add a line every minute; a later
    // success does not reset this.
    if (!written && !complained_) {
        complained_ = true;
        ConsoleLog::line(QStringLiteral("ERR: the metrics file cannot be written: ") + path_);
    }
    return written;
}
