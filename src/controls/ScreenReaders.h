#pragma once

class QString;
class QWidget;

// Tells the system's screen readers what a notification says, where they need more than its
// showing to hear it.
void tellScreenReaders(QWidget *notification, const QString &text);
