#pragma once

#include <QWidget>

class QLabel;

// Speaks a text through a screen reader and shows it on a braille display. Screen readers (Orca
// among them) present a notification the moment it shows, wherever the keyboard focus is; the
// panels that show the task and the verdict take no focus, so nothing else would make them heard.
// The announcer is such a notification: hidden until something is said, empty in size, drawing
// nothing. Its words are a label inside it, not its name: Orca speaks a notification's name and
// the labels in it, but puts only the labels on the braille display.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    // Shows the text anew, also when it is the same as the last one; an empty text says nothing.
    void Announce(const QString &text);
    // What was said last.
    QString Text() const;

private:
    QLabel *words_;
};
