#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One figure under an air-quality gauge: the localised label in grey above
// the value in bold, both sized by the screen width.
class BottomInfo : public QWidget {
    Q_OBJECT
public:
    BottomInfo(const QString& labelKey, const QString& value, int screenWidth,
               QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;
    QString label() const;

private:
    QLabel* label_;
    QLabel* value_;
};
