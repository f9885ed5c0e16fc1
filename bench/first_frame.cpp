#include "first_frame.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace varnosk::bench {

namespace {

// A round trip to the X server: when its reply arrives, every request sent before it, the
// frame's image among them, has been carried out.
void waitForDisplayServer() {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

// Watches every paint event of the application: the window itself may get none when its
// children cover it, so the first paint of anything inside it marks the frame.
class FirstFrameWatcher : public QObject {
  public:
    explicit FirstFrameWatcher(QWidget& window) : QObject(&window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            seen_ = true;
            // The window paints its children and flushes the frame to the server in the same
            // pass as this event; a zero timer runs after that pass has ended.
            QTimer::singleShot(0, [] {
                waitForDisplayServer();
                static const char line[] = "frame\n";
                if (::write(STDOUT_FILENO, line, sizeof line - 1) < 0) {
                    // the timer has gone away; quit all the same
                }
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    bool seen_ = false;
};

}  // namespace

void quitAfterFirstFrame(QWidget& window) {
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatcher(window));
}

}  // namespace varnosk::bench
