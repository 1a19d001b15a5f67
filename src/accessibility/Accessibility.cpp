#include "Accessibility.h"

#include "EditAccessible.h"
#include "MemoAccessible.h"
#include "PanelAccessible.h"
#include "controls/Announcer.h"
#include "controls/Stacking.h"
#include "controls/TEdit.h"
#include "controls/TForm.h"
#include "controls/TLabel.h"
#include "controls/TMemo.h"
#include "controls/TPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A fixed text, named by its text. Qt's own label interface reads the same text but knows nothing
// of the notice: this one reports a covered label as not showing.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const TLabel *>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.offscreen = Stacking::Covered(widget());
        return s;
    }
};

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    // asked once per class of the object's hierarchy, the most derived first
    if (!object || !object->isWidgetType()
        || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new PanelAccessible(panel);
    if (auto *edit = qobject_cast<TEdit *>(object))
        return new EditAccessible(edit);
    if (auto *memo = qobject_cast<TMemo *>(object))
        return new MemoAccessible(memo);
    if (auto *label = qobject_cast<TLabel *>(object))
        return new LabelAccessible(label);
    // the program's window: a frame named by its title
    if (auto *form = qobject_cast<TForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    // a notification; its words are the label inside it, which screen readers speak and braille
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

namespace Accessibility {

void Install()
{
    QAccessible::installFactory(createInterface);
}

} // namespace Accessibility
