#pragma once
// Ends a start-up measurement: once the window's first frame has been painted and handed to
// the display server, and the server has processed it, prints "frame" on standard output and
// quits the event loop. The timer on the other side of the pipe stops at that line.

class QWidget;

namespace varnosk::bench {

void quitAfterFirstFrame(QWidget& window);

}  // namespace varnosk::bench
