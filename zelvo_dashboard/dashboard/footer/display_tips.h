#pragma once

#include "dashboard/footer/tip_box.h"
#include "state/json.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QWidget>

class AppContext;
class ScrollableDisplay;

// The tips slideshow of the side panel: the building's own tips and the
// downloaded tips of the display's language, each followed by every
// certificate, at most ShownLimits::tips tips. At midnight it asks the web
// host for a newer tips document.
class DisplayTips : public QWidget {
    Q_OBJECT
public:
    struct Slide {
        TipBox::Tip tip;      // for a tip
        int certificate = -1; // for a certificate: its index in the decoded ones
        bool operator==(const Slide&) const = default;
    };

    explicit DisplayTips(AppContext& access, QWidget* parent = nullptr);

    // The slides for the building document's "tips", the tips store, the
    // language and the number of certificates.
    static QList<Slide> slides(const Json& building, const Json& tipsStore, const QString& lang,
                               int certificates);

    const QList<Slide>& shownSlides() const { return slides_; }
    ScrollableDisplay* slideshow() const { return slideshow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void onClock(const QDateTime& clock);
    // Where a certificate is drawn on its slide.
    QSize certificateArea() const;
    // Decodes the certificate cells' images at that size when their texts or
    // the size changed; whether they did.
    bool decodeCertificates();

    AppContext& access_;
    ScrollableDisplay* slideshow_;
    QList<Slide> slides_;
    QStringList certificateTexts_;
    QSize decodedArea_;
    QList<QImage> certificateImages_;
    // The controller's day of the last midnight download.
    QDate downloaded_;
};
