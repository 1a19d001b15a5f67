#pragma once

#include <QStringList>

// The notice that covers the window until it has been read: terms of use, the advice to check
// the program for viruses, and short instructions.
const QStringList &NoticeText();
