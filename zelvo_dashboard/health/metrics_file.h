#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class AppContext;
class BuildingClock;

// The display's health for the monitoring people already run: a file in the
// Prometheus text format, for the textfile collector of the node exporter
// (Linux) or the Windows exporter, written whole (a new file moved in place)
// at start and once a minute. Nothing listens on the network.
class MetricsFile : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes every{1};

    MetricsFile(AppContext& context, QString path, const BuildingClock* clock,
                std::function<int()> tilesShown, QObject* parent = nullptr);

    // The file's text as it stands now.
    QString text() const;
    // False, with a console line the first time, when the file cannot be written.
    bool write();

private:
    double clockValueAge() const;

    AppContext& context_;
    QString path_;
    std::function<int()> tilesShown_;
    QElapsedTimer sinceStart_;
    QPointer<const BuildingClock> clock_;
    QTimer timer_;
    bool complained_ = false;
};
