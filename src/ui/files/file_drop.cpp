/*
 * Turns a file dropped on a window into a call of a handler. install_file_drop puts an event
 * filter on the window; the filter accepts drags and drops in which dropped_file finds exactly one
 * local file and lets the others go on to the window. The handler runs later from the event loop,
 * with its own copy of the file name.
 */
#include "ui/files/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace sendolin {
namespace {

class FileDrop : public QObject {
  public:
    FileDrop(QWidget& window, std::function<void(const QString&)> open)
        : QObject(&window), open_(std::move(open)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropped_file(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = dropped_file(drop->mimeData());
            if (file.isEmpty()) return false;
            drop->acceptProposedAction();
            // After the drop returns, so that the file manager is not held
            // while a message box of the load waits.
            QMetaObject::invokeMethod(
                this, [this, file] { open_(file); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

  private:
    std::function<void(const QString&)> open_;
};

} // namespace

QString dropped_file(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void install_file_drop(QWidget& window, std::function<void(const QString&)> open) {
    window.setAcceptDrops(true);
    // The filter is a child of the window and is deleted with it, so no pointer has to be kept.
    window.installEventFilter(new FileDrop(window, std::move(open)));
}

} // namespace sendolin
