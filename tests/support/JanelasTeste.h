#pragma once
// What the window tests share.
#include <QCoreApplication>
#include <QEvent>

// Deletes the windows closed so far, whose deletion waits in the event queue.
inline void Descarta() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
