#pragma once
// The event guard: how a command's failure reaches the user instead of the event loop.
//
// Commands catch nothing. Qt must never see an exception unwind through its frames, so every
// button is bound to its handler through connectGuarded(), which runs the handler inside a
// try/catch and hands whatever it throws to the exception report of the window's owner. The
// click then ends, and the event loop goes on as if the handler had returned.

#include <QAbstractButton>
#include <QObject>
#include <functional>

#include "numeric/exceptions.h"

// What a window's owner does with a failure: the application object shows it in the error box.
class ExceptionReporter {
  public:
    virtual void reportException(const varnosk::Exception& failure) = 0;

  protected:
    ~ExceptionReporter() = default;
};

// Runs `handler`; an `Exception` it throws goes to `reporter`. Anything else that escapes is
// reported as an Exception without a message, so it shows as an empty error box rather than
// vanishing or ending the program.
void runGuarded(ExceptionReporter& reporter, const std::function<void()>& handler);

// Binds a click of `button` to `handler` through runGuarded().
template <typename Handler>
void connectGuarded(QAbstractButton* button, ExceptionReporter& reporter, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&reporter, handler] { runGuarded(reporter, handler); });
}
