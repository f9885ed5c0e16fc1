#pragma once
// The window's buttons reach their handlers through the event guard (tools/event_guard.h):
// Qt must never see an exception unwind through its frames, and the handlers catch nothing.

#include <QAbstractButton>
#include <QObject>

#include "tools/front_end.h"

namespace varnosk::ui {

// Binds a click of `button` to `handler` through runGuarded(): whatever the handler throws goes
// to `reporter`, and the click ends there.
template <typename Handler>
void connectGuarded(QAbstractButton* button, ExceptionReporter& reporter, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&reporter, handler] { runGuarded(reporter, handler); });
}

}  // namespace varnosk::ui
