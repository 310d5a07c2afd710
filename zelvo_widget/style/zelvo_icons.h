#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// One of the kit's icon tables: names received from the controller or used
// in the settings, in their order, each with the asset path of its icon.
class IconTable {
public:
    IconTable(std::initializer_list<std::pair<QString, QString>> entries);

    // The icon path for key; the fallback icon for an unknown key.
    QString value(const QString& key) const;
    bool contains(const QString& key) const { return paths_.contains(key); }
    const QStringList& keys() const { return keys_; }
    qsizetype size() const { return keys_.size(); }

private:
    QStringList keys_;
    QHash<QString, QString> paths_;
};

// The kit's vector icons: drawing, tinting and the three name tables.
class ZelvoIcons {
public:
    // The folder as screens name it; prefix ":/" to read it from resources.
    static constexpr QLatin1StringView folder{"packages/zelvo_widget/assets/icons/"};
    static constexpr QLatin1StringView fallbackName{"question.svg"};

    // The asset path of a file name in the folder ("cross.svg").
    static QString path(const QString& fileName);
    // The resource that an asset path (or file name) stands for; the fallback
    // icon when the name is empty or no such icon exists.
    static QString resolve(const QString& assetPath);
    static bool exists(const QString& assetPath);

    // Size of the icon at the given height and/or width, keeping its aspect;
    // its own size when neither is given.
    static QSizeF size(const QString& assetPath, std::optional<qreal> height = {},
                       std::optional<qreal> width = {});
    // The icon as a pixmap; with a colour, its whole shape is that colour.
    static QPixmap icon(const QString& assetPath, std::optional<QColor> colour = {},
                        std::optional<qreal> height = {}, std::optional<qreal> width = {},
                        qreal devicePixelRatio = 1.0);
    // Draws the icon centred in rect, as large as fits with its aspect.
    static void paint(QPainter& painter, const QRectF& rect, const QString& assetPath,
                      std::optional<QColor> colour = {});

    static const IconTable& pointIconMap();
    static const IconTable& sceneIconMap();
    static const IconTable& categoryIconMap();
};
