#pragma once

#include <QObject>
#include <functional>

// The sender of an event, and a handler that is told only who sent it.
using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *Sender)>;
