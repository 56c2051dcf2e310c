// Runs a call on the thread a QObject lives on: at once when already there,
// queued from any other thread. A queued call is dropped when the object
// goes first, so it never reaches what was freed.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

namespace sm {

template <typename F>
void OnThreadOf(QObject* context, F call) {
  if (QThread::currentThread() == context->thread())
    call();
  else
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

}  // namespace sm
