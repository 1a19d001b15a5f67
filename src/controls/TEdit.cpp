#include "TEdit.h"

#include "runtime/Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr char16_t backspaceKey = 8;

// The characters a key event types. With Ctrl held a letter types its control character, as
// Ctrl+V types 22; DEL (from the Delete key) types nothing.
QString typedCharacters(const QKeyEvent *event)
{
    QString typed = event->text();
    typed.remove(QChar(0x7F));
    if (event->modifiers() & Qt::ControlModifier) {
        for (QChar &c : typed) {
            const char16_t u = c.unicode();
            if ((u >= u'a' && u <= u'z') || (u >= u'@' && u <= u'_'))
                c = QChar(char16_t(u & 0x1F));
        }
    }
    return typed;
}

bool isClipboardOrUndoKey(const QKeyEvent *event)
{
    for (const auto key : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Copy,
             QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : TControl<QLineEdit>(parent)
{
    // dead keys, compose and input methods then arrive as key events that the filter sees
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setColor(clWindow);
}

void TEdit::setColor(TColor color)
{
    color_ = color;
    setPaletteColor(QPalette::Base, color);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = typedCharacters(event);
    if (typed.isEmpty() && !isClipboardOrUndoKey(event)) {
        TControl<QLineEdit>::keyPressEvent(event);
        return;
    }
    for (const QChar c : typed)
        typeCharacter(c);
    event->accept();
}

void TEdit::typeCharacter(QChar key)
{
    if (onKeyPress_ && !Application::dispatch([this, &key] { onKeyPress_(this, key); }))
        return;
    if (key.isNull())
        return;
    if (key == QChar(backspaceKey))
        backspace();
    else if (key.unicode() >= 0x20)
        insert(QString(key));
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    TControl<QLineEdit>::focusInEvent(event);
    // select all only on keyboard focus; a click places the cursor
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // the middle button would paste the selection unfiltered
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    TControl<QLineEdit>::mouseReleaseEvent(event);
}
