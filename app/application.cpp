#include "application.h"

#include <QScreen>
#include <QWidget>
#include <string>

#include "pictures.h"
#include "program_names.h"
#include "window_font.h"

namespace varnosk::app {

namespace {

// Must run before QApplication reads its settings. The window follows the screen density
// itself, by its font's text height; Qt's own scaling would apply the density a second time.
int& withPlatformSettings(int& argc) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return argc;
}

}  // namespace

Application::Application(int& argc, char** argv, std::unique_ptr<MessageBoxes> boxes)
    : QApplication(withPlatformSettings(argc), argv),
      boxes_(std::move(boxes)),
      title_(applicationTitleOf(applicationFilePath())),
      programFileName_(programFileNameOf(applicationFilePath())),
      domainErrors_([this](const std::string& text) {
          boxes_->showDomainErrorBox(programFileName_, QString::fromStdString(text));
      }) {
    // The whole program speaks in the window's font at the screen's density, its boxes too, as
    // a system's dialogs share its dialog font. With Qt's default font as well, every text laid
    // out in the window would have that font looked up and loaded beside its own.
    const QScreen* display = primaryScreen();
    setFont(ui::windowFontAt(display ? qRound(display->logicalDotsPerInchY()) : ui::designDensity));
    setApplicationName(title_);
    // Wayland matches the window to its desktop entry by this id; X11 by the entry's WM class.
    setDesktopFileName(QStringLiteral("io.github.varnosk.varnosk"));
    setWindowIcon(ui::applicationIcon());
}

Application::~Application() = default;

std::unique_ptr<ui::TForm1> Application::makeForm1(ExceptionReporter& owner) {
    return std::make_unique<ui::TForm1>(owner);
}

bool Application::createMainWindow(const FormFactory& factory) {
    bool created = false;
    runGuarded(*this, [&] {
        form1_ = factory(*this);
        created = true;
    });
    if (!created) {
        form1_.reset();
    }
    return created;
}

void Application::run(const FormFactory& factory) {
    if (!createMainWindow(factory)) {
        return;
    }
    form1_->showAtStoredGeometry();
    exec();
}

void Application::reportException(const Exception& failure) {
    // No button may stay pressed behind the box.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    boxes_->showErrorBox(title_, QString::fromStdString(windowErrorBoxText(failure)));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runGuarded(*this, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace varnosk::app
