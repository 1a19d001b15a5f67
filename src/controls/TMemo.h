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

private:
    TStrings lines_;
    TColor color_ = clWindow;
};
