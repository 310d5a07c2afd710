/*
 * Asks for a picture file through a dialog that does not block, and gives the answer as a
 * coroutine result. The dialog's signals are funnelled into one signal of a watcher object, on
 * which the coroutine waits. An empty path stands for no choice until choose turns it into
 * nullopt.
 */
#include "settings/building/image_file_chooser.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QPointer>

const QStringList ImageFileChooser::extensions{QStringLiteral("png"), QStringLiteral("jpg"),
                                               QStringLiteral("gif")};

namespace {

// Lives in the waiting coroutine, so that the answer reaches it even when
// the dialog goes away with its window.
class ChoiceWatcher : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(const QString& path);
};

class DialogChooser : public ImageFileChooser {
public:
    QCoro::Task<std::optional<QString>> choose(QWidget* context) override {
        // Opened with open(), not exec(): the event loop goes on meanwhile.
        auto* dialog = new QFileDialog(context ? context->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(nameFilter());
        ChoiceWatcher watcher;
        const QPointer<QFileDialog> guard(dialog);
        // The watcher is the context object of both connections, so they end with the coroutine
        // and a later signal from the dialog cannot reach a dead watcher.
        QObject::connect(dialog, &QFileDialog::finished, &watcher, [&watcher, guard](int result) {
            const QStringList files = guard ? guard->selectedFiles() : QStringList();
            Q_EMIT watcher.answered(
                result == QDialog::Accepted && !files.isEmpty() ? files.constFirst() : QString());
        });
        // Covers a dialog destroyed along with its parent window before it has finished; without
        // this the coroutine would wait for ever.
        QObject::connect(dialog, &QObject::destroyed, &watcher,
                         [&watcher] { Q_EMIT watcher.answered(QString()); });
        dialog->open();
        const QString path = co_await qCoro(&watcher, &ChoiceWatcher::answered);
        if (path.isEmpty()) {
            co_return std::nullopt;
        }
        co_return path;
    }
};

} // namespace

std::shared_ptr<ImageFileChooser> ImageFileChooser::standard() {
    return std::make_shared<DialogChooser>();
}

QString ImageFileChooser::nameFilter() {
    QStringList patterns;
    for (const QString& extension : extensions) {
        // The patterns come from the extensions list, so a new extension added there is offered
        // without a change here.
        patterns.append(QStringLiteral("*.") + extension);
    }
    return QString(groupName) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

#include "image_file_chooser.moc"
