/*
 * Turns icon names into resource paths, sizes, pixmaps and painted drawings, and maps other sets
 * of names to icons. Sizing and painting both go through resolve(), which swaps a path that does
 * not exist for the fallback icon, and then through renderer(), which parses each resource once.
 * icon() gets its size from size() and draws with paint() on an image of its own. The tables yield
 * paths that these functions take as they are. The shared cache has no lock, so these calls belong
 * on one thread.
 */
#include "style/zelvo_icons.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {

// Parsed drawings, kept for the whole run: the set is small and fixed.
QSvgRenderer& renderer(const QString& resource) {
    // The shared pointer keeps each renderer at one address, so references handed out stay valid
    // when the hash grows.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto found = cache.find(resource);
    if (found == cache.end()) {
        found = cache.insert(resource, std::make_shared<QSvgRenderer>(resource));
    }
    return **found;
}

QRectF fitted(const QSizeF& natural, const QRectF& rect) {
    if (natural.isEmpty()) {
        return rect;
    }
    // A 24 × 24 drawing in a rect 100 × 50 becomes 50 × 50, with 25 free on either side.
    QSizeF scaled = natural.scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF result(QPointF(), scaled);
    result.moveCenter(rect.center());
    return result;
}

// The resource an asset path or bare file name stands for, existing or not.
QString resourceOf(const QString& assetPath) {
    // A full resource path passes unchanged; a path that already starts with the folder gets only
    // the prefix, and a bare name gets both, so none is prefixed twice.
    if (assetPath.startsWith(QLatin1StringView(":/"))) {
        return assetPath;
    }
    if (assetPath.startsWith(ZelvoIcons::folder)) {
        return QStringLiteral(":/") + assetPath;
    }
    return QStringLiteral(":/") + ZelvoIcons::folder + assetPath;
}

QString iconFile(const char* fileName) {
    return ZelvoIcons::path(QString::fromLatin1(fileName));
}

} // namespace

IconTable::IconTable(std::initializer_list<std::pair<QString, QString>> entries) {
    for (const auto& [key, path] : entries) {
        keys_.append(key);
        paths_.insert(key, path);
    }
}

// An unknown key yields the fallback icon's path. Keys must match exactly, including case and
// extension.
QString IconTable::value(const QString& key) const {
    return paths_.value(key, ZelvoIcons::path(QString(ZelvoIcons::fallbackName)));
}

QString ZelvoIcons::path(const QString& fileName) {
    return QString(folder) + fileName;
}

// The result is a full resource path for any input, since empty and missing paths end at the
// fallback. The fallback itself is not looked up.
QString ZelvoIcons::resolve(const QString& assetPath) {
    if (!exists(assetPath)) {
        return QStringLiteral(":/") + folder + fallbackName;
    }
    return resourceOf(assetPath);
}

bool ZelvoIcons::exists(const QString& assetPath) {
    // An empty path would stand for the icon folder itself, so it is ruled out before the lookup.
    return !assetPath.isEmpty() && QFile::exists(resourceOf(assetPath));
}

QSizeF ZelvoIcons::size(const QString& assetPath, std::optional<qreal> height,
                        std::optional<qreal> width) {
    const QSizeF natural = renderer(resolve(assetPath)).viewBoxF().size();
    // A drawing that did not load has no shape: a single given side is used for both, so a height
    // of 20 makes 20 × 20, and no side makes 0 × 0.
    if (natural.isEmpty()) {
        return {width.value_or(height.value_or(0)), height.value_or(width.value_or(0))};
    }
    // Both sides together are a box to fit into, not an exact size: a 48 × 24 drawing in 20 × 20
    // becomes 20 × 10.
    if (height && width) {
        return natural.scaled(QSizeF(*width, *height), Qt::KeepAspectRatio);
    }
    if (height) {
        return {natural.width() * *height / natural.height(), *height};
    }
    if (width) {
        return {*width, natural.height() * *width / natural.width()};
    }
    return natural;
}

QPixmap ZelvoIcons::icon(const QString& assetPath, std::optional<QColor> colour,
                         std::optional<qreal> height, std::optional<qreal> width,
                         qreal devicePixelRatio) {
    const QSizeF logical = size(assetPath, height, width);
    const QSize pixels = (logical * devicePixelRatio).toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The image still has a ratio of 1 here, so the rect is given in pixels and paint() makes
        // its mask at that same resolution.
        paint(painter, QRectF(QPointF(), QSizeF(pixels)), assetPath, colour);
    }
    // The ratio is set last so that the pixmap shows at its logical size: 36 pixels at 1.5 count
    // as 24.
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

void ZelvoIcons::paint(QPainter& painter, const QRectF& rect, const QString& assetPath,
                       std::optional<QColor> colour) {
    QSvgRenderer& drawing = renderer(resolve(assetPath));
    const QRectF target = fitted(drawing.viewBoxF().size(), rect);
    if (!colour) {
        drawing.render(&painter, target);
        return;
    }
    // Tinting: the shape is drawn alone, then filled with the colour where it
    // covers, so the drawing's own colours never show.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // One mask pixel per device pixel keeps edges sharp on dense screens; at least one pixel keeps
    // the image valid for a tiny target.
    const QSize pixels = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&maskPainter, QRectF(QPointF(), QSizeF(pixels)));
        // SourceIn keeps the alpha of what is drawn and replaces its colour, so soft edges remain;
        // an alpha in the colour thins the result further.
        maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        maskPainter.fillRect(mask.rect(), *colour);
    }
    mask.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), mask);
}

// Built on the first call and kept. Keys end in .png while the paths lead to SVG files, and two
// keys may share one drawing, as Dry.png and Humid.png do.
const IconTable& ZelvoIcons::pointIconMap() {
    static const IconTable table{
        {QStringLiteral("AC1.png"), iconFile("ac_1.svg")},
        {QStringLiteral("AC2.png"), iconFile("ac_2.svg")},
        {QStringLiteral("AC3.png"), iconFile("ac_3.svg")},
        {QStringLiteral("AC4.png"), iconFile("ac_4.svg")},
        {QStringLiteral("AC5.png"), iconFile("ac_5.svg")},
        {QStringLiteral("AC6.png"), iconFile("ac_6.svg")},
        {QStringLiteral("AC7.png"), iconFile("ac_7.svg")},
        {QStringLiteral("AC8.png"), iconFile("ac_8.svg")},
        {QStringLiteral("AHU.png"), iconFile("ahu.svg")},
        {QStringLiteral("AirPurifire.png"), iconFile("hemlar_air_purifier.svg")},
        {QStringLiteral("Alert.png"), iconFile("alert.svg")},
        {QStringLiteral("Curtain.png"), iconFile("curtain.svg")},
        {QStringLiteral("CO2.png"), iconFile("co2_sensor.svg")},
        {QStringLiteral("Dehumi.png"), iconFile("dehumidifier.svg")},
        {QStringLiteral("Door.png"), iconFile("door.svg")},
        {QStringLiteral("Dry.png"), iconFile("humid.svg")},
        {QStringLiteral("Fan1.png"), iconFile("fan_1.svg")},
        {QStringLiteral("Fan2.png"), iconFile("fan_2.svg")},
        {QStringLiteral("FireAlarm.png"), iconFile("fire_alarm.svg")},
        {QStringLiteral("FloodSensor.png"), iconFile("flood_sensor.svg")},
        {QStringLiteral("Hrv.png"), iconFile("hrv.svg")},
        {QStringLiteral("Humid.png"), iconFile("humid.svg")},
        {QStringLiteral("Illuminance.png"), iconFile("illuminance.svg")},
        {QStringLiteral("Keycard.png"), iconFile("keycard.svg")},
        {QStringLiteral("Level1.png"), iconFile("level_1.svg")},
        {QStringLiteral("Level2.png"), iconFile("level_2.svg")},
        {QStringLiteral("Level3.png"), iconFile("level_3.svg")},
        {QStringLiteral("Light1.png"), iconFile("light_1.svg")},
        {QStringLiteral("Light2.png"), iconFile("light_2.svg")},
        {QStringLiteral("Light3.png"), iconFile("light_3.svg")},
        {QStringLiteral("Light4.png"), iconFile("light_4.svg")},
        {QStringLiteral("Lock1.png"), iconFile("lock_1.svg")},
        {QStringLiteral("Lock2.png"), iconFile("lock_2.svg")},
        {QStringLiteral("Lock3.png"), iconFile("lock_3.svg")},
        {QStringLiteral("Meter.png"), iconFile("meter.svg")},
        {QStringLiteral("MotionSensor.png"), iconFile("motion_sensor.svg")},
        {QStringLiteral("Multistat.png"), iconFile("multistate.svg")},
        {QStringLiteral("PM2.5.png"), iconFile("pm25.svg")},
        {QStringLiteral("Pump.png"), iconFile("pump.svg")},
        {QStringLiteral("RollerShutter.png"), iconFile("shutter_roller.svg")},
        {QStringLiteral("Screen.png"), iconFile("screen.svg")},
        {QStringLiteral("SmokeDetector.png"), iconFile("smoke_detector.svg")},
        {QStringLiteral("Status1.png"), iconFile("status_1.svg")},
        {QStringLiteral("Status2.png"), iconFile("status_2.svg")},
        {QStringLiteral("Switch1.png"), iconFile("switch_1.svg")},
        {QStringLiteral("Switch2.png"), iconFile("switch_2.svg")},
        {QStringLiteral("Temp.png"), iconFile("thermometer.svg")},
        {QStringLiteral("TV.png"), iconFile("tv.svg")},
        {QStringLiteral("Window1.png"), iconFile("window_1.svg")},
        {QStringLiteral("Window2.png"), iconFile("window_2.svg")},
        {QStringLiteral("Question.png"), iconFile("question.svg")},
    };
    return table;
}

// Works like pointIconMap(), with a set of keys of its own; a key from one table gives the
// fallback icon in the other.
const IconTable& ZelvoIcons::sceneIconMap() {
    static const IconTable table{
        {QStringLiteral("DefaultScene.png"), iconFile("default_scene.svg")},
        {QStringLiteral("Backhome.png"), iconFile("scene_back_home.svg")},
        {QStringLiteral("Leave.png"), iconFile("scene_leave_home.svg")},
        {QStringLiteral("Lunch.png"), iconFile("scene_lunch.svg")},
        {QStringLiteral("Night.png"), iconFile("scene_night.svg")},
        {QStringLiteral("Officetime.png"), iconFile("scene_office_time.svg")},
        {QStringLiteral("OpenOffice.png"), iconFile("scene_open_office.svg")},
        {QStringLiteral("Sleep.png"), iconFile("scene_sleep.svg")},
        {QStringLiteral("Wakeup.png"), iconFile("scene_wake_up.svg")},
        {QStringLiteral("Electric.png"), iconFile("electric.svg")},
        {QStringLiteral("Health.png"), iconFile("hemlar_air_purifier.svg")},
        {QStringLiteral("Green.png"), iconFile("carbon_fp.svg")},
        {QStringLiteral("Water.png"), iconFile("water_ef.svg")},
        {QStringLiteral("Warning.png"), iconFile("warning.svg")},
        {QStringLiteral("Wind.png"), iconFile("windy_day.svg")},
    };
    return table;
}

// The paths come out of the scene table, so each category shows the same drawing as its scene:
// water_ef goes through Water.png to water_ef.svg. Renaming one of these keys in the scene table
// would bring up the fallback icon here without any error.
const IconTable& ZelvoIcons::categoryIconMap() {
    const IconTable& scenes = sceneIconMap();
    static const IconTable table{
        {QStringLiteral("energy_ef"), scenes.value(QStringLiteral("Electric.png"))},
        {QStringLiteral("water_ef"), scenes.value(QStringLiteral("Water.png"))},
        {QStringLiteral("carbon_fp"), scenes.value(QStringLiteral("Green.png"))},
        {QStringLiteral("health_wb"), scenes.value(QStringLiteral("Health.png"))},
    };
    return table;
}
