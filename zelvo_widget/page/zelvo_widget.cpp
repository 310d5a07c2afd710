/*
 * Gives each build a fresh CellRef, so only cells watched during the latest build can ask for the
 * next one.
 */
#include "page/zelvo_widget.h"

#include "page/build_scheduler.h"
#include "page/page_base.h"

ZelvoWidget::ZelvoWidget(QWidget* parent)
    : QWidget(parent), refreshCell_(StateCell<qint64>::of(0)),
      scheduler_(new BuildScheduler(this, [this] { runBuild(); })) {}

void ZelvoWidget::refresh() {
    refreshCell_->set(PageBase::now());
}

void ZelvoWidget::rebuild() {
    scheduler_->buildNow();
}

void ZelvoWidget::markNeedsBuild() {
    scheduler_->markNeedsBuild();
}

void ZelvoWidget::runBuild() {
    ++buildCount_;
    if (ref_) {
        ref_->dispose();
        // Deletion is deferred because this build may have been started from the old reference's
        // own callback.
        ref_->deleteLater();
    }
    ref_ = new CellRef([this] { markNeedsBuild(); }, this);
    ref_->watch(refreshCell_);
    build();
    update();
}
