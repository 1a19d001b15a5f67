#pragma once

#include "TControl.h"

#include <QLineEdit>
#include <functional>

using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;

// A single-line field. Every typed character, one at a time, goes through OnKeyPress before the
// field inserts it; the handler discards it by setting it to 0. Keys that type nothing (Delete,
// arrows, Home, End) edit as usual; clipboard and undo shortcuts and dropped text are refused.
class TEdit : public TControl<QLineEdit>
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent);

    QString Text() const { return text(); }
    // setText() is the line edit's own.
    TColor Color() const { return color_; }
    void setColor(TColor color);
    const TKeyPressEvent &OnKeyPress() const { return onKeyPress_; }
    void setOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void typeCharacter(QChar key);

    TColor color_ = clWindow;
    TKeyPressEvent onKeyPress_;
};
