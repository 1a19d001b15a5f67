#pragma once

#include "TControl.h"

#include <QLabel>

// A fixed text on the window's surface, transparent over the window colour. An auto-sized label
// takes the size of its text; otherwise the text is laid out in the label's fixed box.
class TLabel : public TControl<QLabel>
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

private:
    bool autoSize_ = true;
};
