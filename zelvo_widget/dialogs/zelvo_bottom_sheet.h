#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QVariant>

#include <functional>

class ModalOverlay;
class QWidget;

// A panel that rises from the bottom edge over the dimmed screen. Its area is
// fixed (0.65 of the screen height, never taller than the screen below its
// top inset), so every sheet has the same height; its content stays above the
// on-screen keyboard. A click outside, or dragging it down, closes it with
// nothing.
class SafeModalBottomSheet {
public:
    using Builder = std::function<QWidget*()>;

    static ModalOverlay* open(QWidget* context, QColor background, const Builder& builder);
    // The value the sheet was closed with, or an invalid one.
    static QCoro::Task<QVariant> show(QWidget* context, QColor background, Builder builder);
};

// The sheet of the settings: a title row with a close button, the content,
// and room below.
class ZelvoBottomSheet {
public:
    // heightFraction is the share of the screen height the content asks for;
    // the sheet's fixed area decides, so it has no effect on the height.
    static QCoro::Task<QVariant> show(QWidget* context, QString titleKey, QWidget* content,
                                      double heightFraction);
    static ModalOverlay* open(QWidget* context, const QString& titleKey, QWidget* content,
                              double heightFraction);
    // The body of the sheet around content.
    static QWidget* createBody(const QString& titleKey, QWidget* content);
};

// The program's name for opening a sheet.
inline QCoro::Task<QVariant> showSafeModalBottomSheet(QWidget* context, QColor background,
                                                      SafeModalBottomSheet::Builder builder) {
    return SafeModalBottomSheet::show(context, background, std::move(builder));
}
