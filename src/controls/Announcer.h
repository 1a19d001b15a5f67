#pragma once

#include <QWidget>

// Speaks a text through a screen reader. Screen readers (Orca among them) speak a notification
// the moment it shows, with its name, wherever the keyboard focus is; the panels that show the
// task and the verdict take no focus, so nothing else would make them heard. The announcer is
// such a notification: hidden until something is said, empty in size, drawing nothing.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    // Shows the text anew, also when it is the same as the last one; an empty text says nothing.
    void Announce(const QString &text);
};
