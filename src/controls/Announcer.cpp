/*
 * Makes each announcement a fresh change from hidden to shown, with the words held in a child
 * label of no size.
 */
#include "Announcer.h"

#include "ScreenReaders.h"

#include <QLabel>

Announcer::Announcer(QWidget *window)
    : QWidget(window)
    , words_(new QLabel(this))
{
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    words_->setObjectName(QStringLiteral("announcement"));
    words_->setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Announce(const QString &text)
{
    // Showing a visible widget again would change nothing, so it is hidden first, and the words
    // are set before it reappears.
    hide();
    words_->setText(text);
    if (text.isEmpty())
        return;
    show();
    tellScreenReaders(this, text);
}

QString Announcer::Text() const
{
    return words_->text();
}
