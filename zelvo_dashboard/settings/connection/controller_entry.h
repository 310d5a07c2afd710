#pragma once

#include "state/json.h"

#include <QWidget>

#include <functional>

// One controller of the connection page: its name and model, its software
// version, its address and MAC address. A press selects it; a double tap
// selects it and asks to log in.
class ControllerEntry : public QWidget {
    Q_OBJECT
public:
    ControllerEntry(QString mac, const Json& record, std::function<void()> onSelect,
                    std::function<void()> onLogin, QWidget* parent = nullptr);

    const QString& mac() const { return mac_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // The three lines as shown.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString mac_;
    std::function<void()> onSelect_;
    std::function<void()> onLogin_;
    bool selected_ = false;
};
