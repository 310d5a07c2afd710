/*
 * Turns the building's tips, the downloaded tips and the certificate cells into the widgets of a
 * slideshow. A change of one of these leads to build(), which decodes the certificates, works out
 * the list of slides and replaces the widgets if the list or the pictures differ from those shown.
 * A resize decodes for the new size and, where the number of pictures is the same, swaps them
 * inside the existing slides. The clock is watched too, to refresh the downloaded tips after
 * midnight.
 */
#include "dashboard/footer/display_tips.h"

#include "app/app_context.h"
#include "controls/scrollable_display.h"
#include "dashboard/footer/certificate_slide.h"
#include "startup/tips_download.h"
#include "state/cell_names.h"
#include "state/shown_limits.h"
#include "style/bounded_image.h"

#include <QCoro/QCoroTask>
#include <QVBoxLayout>

namespace {

// A tip entry with something in it, its texts cut to what the editor
// allows; other values are skipped.
std::optional<TipBox::Tip> tipOf(const Json& entry) {
    if (!entry.is_object() || entry.empty()) {
        return std::nullopt;
    }
    const auto text = [&entry](const char* key, int length) {
        return ShownLimits::cut(JsonValue::text(entry, key).value_or(QString()), length);
    };
    return TipBox::Tip{text("icon", ShownLimits::name), text("title", ShownLimits::tipTitle),
                       text("message", ShownLimits::tipMessage)};
}

// Appends the tips of a list, each followed by every certificate, until the
// slideshow holds as many tips as it shows.
void appendTips(QList<DisplayTips::Slide>& slides, int& tipCount, const Json* tips,
                int certificates) {
    if (tips == nullptr || !(tips->is_object() || tips->is_array())) {
        return;
    }
    for (const Json& entry : *tips) {
        // The count runs on across both lists, so the tips appended first take the places and the
        // second list gets what is left. Skipped entries and certificates do not count.
        if (tipCount == ShownLimits::tips) {
            return;
        }
        const auto tip = tipOf(entry);
        if (!tip) {
            continue;
        }
        ++tipCount;
        // An index of -1 marks a tip. With two certificates the list runs tip, 0, 1, tip, 0, 1.
        slides.append({*tip, -1});
        for (int index = 0; index < certificates; ++index) {
            slides.append({{}, index});
        }
    }
}

} // namespace

DisplayTips::DisplayTips(AppContext& access, QWidget* parent)
    : QWidget(parent), access_(access),
      slideshow_(new ScrollableDisplay({}, ScrollableDisplay::defaultInterval,
                                       ScrollableDisplay::defaultTransition, 0, true, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slideshow_);
    TipsDownload::of(access_).changed()->watch(this, [this] { build(); });
    access_.cells().jsonCell(QString(CellName::buildingSettings))->watch(this, [this] { build(); });
    // Also before the first load, which may come later (a display started offline).
    for (const QLatin1StringView name : CellName::certificates) {
        access_.cells().valueCell<QString>(name)->watch(this, [this] { build(); });
    }
    access_.cells().dateTimeInfo()->watch(
        this, [this] { onClock(access_.cells().dateTimeInfo()->value()); });
    build();
}

// Certificates come in only behind a tip: with no usable tip in either list the result is empty,
// however many certificates there are.
QList<DisplayTips::Slide> DisplayTips::slides(const Json& building, const Json& tipsStore,
                                              const QString& lang, int certificates) {
    QList<Slide> slides;
    int tipCount = 0;
    appendTips(slides, tipCount, JsonValue::member(building, "tips"), certificates);
    appendTips(slides, tipCount, JsonValue::member(tipsStore, JsonValue::toStd(lang)),
               certificates);
    return slides;
}

QSize DisplayTips::certificateArea() const {
    // The slideshow fills this widget, and each slide the slideshow.
    const QSize slide = size();
    // At least 1 by 1, also while the widget has no real size yet. A slide 300 wide leaves 284 for
    // the picture.
    return QSize(std::max(1, slide.width() - 2 * CertificateSlide::sideSpace),
                 std::max(1, slide.height()));
}

bool DisplayTips::decodeCertificates() {
    QStringList texts;
    for (const QLatin1StringView name : CellName::certificates) {
        const auto cell = access_.cells().find<QString>(name);
        texts.append(cell ? cell->value() : QString());
    }
    const QSize area = certificateArea();
    // decodedArea_ starts as an invalid size, which no area equals, so the first call gets past
    // this check.
    if (texts == certificateTexts_ && area == decodedArea_) {
        return false;
    }
    certificateTexts_ = texts;
    decodedArea_ = area;
    certificateImages_.clear();
    // Decoded at the size drawn: every slide of a certificate shares it, and
    // no paint scales it.
    const qreal ratio = devicePixelRatioF();
    for (const QString& text : texts) {
        // A certificate that does not decode shows nothing, not an empty slide.
        if (QImage image = BoundedImage::fromBase64(text, area * ratio); !image.isNull()) {
            image.setDevicePixelRatio(ratio);
            // The index of a picture is its place among the decoded ones, not among the cells: if
            // the first text does not decode, the second one's picture gets index 0.
            certificateImages_.append(std::move(image));
        }
    }
    return true;
}

void DisplayTips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qsizetype decoded = certificateImages_.size();
    if (!decodeCertificates()) {
        return;
    }
    // Another number of pictures makes the slides' indices wrong, so the list is made again.
    // build() then finds the decoding done, but notices the change by comparing the lists.
    if (certificateImages_.size() != decoded) {
        build();
        return;
    }
    // build() makes one widget per entry of slides_ in the same order, so one index serves both
    // lists. The cast below relies on build() making a CertificateSlide for every entry with a
    // certificate index.
    const QList<QWidget*>& shown = slideshow_->slides();
    for (qsizetype index = 0; index < shown.size() && index < slides_.size(); ++index) {
        if (const int certificate = slides_.at(index).certificate; certificate >= 0) {
            static_cast<CertificateSlide*>(shown.at(index))
                ->setImage(certificateImages_.at(certificate));
        }
    }
}

void DisplayTips::build() {
    const JsonSnapshot building =
        access_.cells().jsonCell(QString(CellName::buildingSettings))->value();
    const JsonSnapshot store = access_.tipslist();
    // Has to come before slides(), which needs the number of pictures that decoded.
    const bool newImages = decodeCertificates();
    const QList<Slide> next =
        slides(building ? *building : Json::object(), store ? *store : Json::object(),
               access_.localSettings().lang().value_or(QStringLiteral("EN")),
               int(certificateImages_.size()));
    // Slides hold indices, not pictures: a certificate replaced by another gives an equal list,
    // and newImages is what still lets it through.
    if (next == slides_ && !newImages) {
        return;
    }
    slides_ = next;
    QList<QWidget*> widgets;
    for (const Slide& slide : slides_) {
        if (slide.certificate >= 0) {
            widgets.append(new CertificateSlide(certificateImages_.at(slide.certificate)));
        } else {
            auto* box = new TipBox(slide.tip);
            box->setContentsMargins(4, 0, 4, 2);
            widgets.append(box);
        }
    }
    slideshow_->setChildren(widgets);
}

void DisplayTips::onClock(const QDateTime& clock) {
    // Every clock value within the first minute lands here: one download a day.
    if (clock.time().hour() != 0 || clock.time().minute() != 0 || clock.date() == downloaded_) {
        return;
    }
    // Noted before the download ends, and its result is ignored: further clock values in this
    // minute start no second one, and the next try is at the following midnight.
    downloaded_ = clock.date();
    QCoro::connect(TipsDownload::of(access_).refresh(), this, [](bool) {});
}
