#pragma once

#include "TControl.h"
#include "TStrings.h"

#include <QPlainTextEdit>

// A multi-line text field that shows its Lines.
class TMemo : public TControl<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent);

    TStrings *Lines() { return &lines_; }
    const TStrings *Lines() const { return &lines_; }
    TColor Color() const { return color_; }
    void setColor(TColor color);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The lines are laid out as text only once the memo is on screen: a memo hidden before its
    // window is first shown never costs the layout.
    void showLines();

    TStrings lines_;
    bool linesShown_ = true;
    TColor color_ = clWindow;
};
