#include "ScreenReaders.h"

// Screen readers on AT-SPI (Orca) present a notification as it shows, its words spoken and
// brailled: nothing more is told.
void tellScreenReaders(QWidget *, const QString &) { }
