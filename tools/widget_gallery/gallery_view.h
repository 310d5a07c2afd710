#pragma once

#include <QWidget>

class QVBoxLayout;

// Every control, dialog and page layout of the kit on one long page.
class GalleryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int galleryWidth = 1180;

    explicit GalleryView(QWidget* parent = nullptr);

    // Opens the dialogs, sheets and overlays shown in the small screens; they
    // need the screens laid out and visible first.
    void openOverlays();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* addSection(const QString& title, const QString& note = QString());
    void addColours();
    void addTextStyles();
    void addIcons();
    void addButtons();
    void addInputs();
    void addSwitches();
    void addLists();
    void addDialogs();
    void addPages();
    void addCharts();
    void addSlideshow();

    QVBoxLayout* column_;
    QList<std::function<void()>> openers_;
};
