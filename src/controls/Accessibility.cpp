/*
 * Gives Qt the accessible interfaces for panels, edits, labels and forms, and reports when
 * controls become covered or uncovered. RegisterKinds() installs createInterface(), which Qt then
 * calls when it needs an interface for an object. Covered() reads the sibling order and geometry
 * afresh at each call, and VisibilityChanged() uses it to choose the event for the controls
 * beneath.
 */
#include "Accessibility.h"

#include "EditAccessible.h"
#include "PanelAccessible.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A fixed text, named by its text.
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
        s.offscreen = Accessibility::Covered(widget());
        return s;
    }
};

// Answers only when asked for the object's own class name; the casts below then also accept
// classes derived from the four kinds. A null result leaves the object to Qt's other factories.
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
    if (auto *label = qobject_cast<TLabel *>(object))
        return new LabelAccessible(label);
    // the program's window: a frame named by its title
    if (auto *form = qobject_cast<TForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

namespace Accessibility {

void RegisterKinds()
{
    // The initialiser of a local static runs once, so repeated calls do not install the factory
    // again.
    static const bool registered = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(registered);
}

void Notify(QWidget *control, QAccessible::Event type)
{
    QAccessibleEvent event(control, type);
    QAccessible::updateAccessibility(&event);
}

bool Covered(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent || control->isWindow())
        return false;
    // If the control is not found, indexOf() gives -1, i starts at 0 and the loop does not run.
    const QObjectList &siblings = parent->children();
    // children are stacked in their order: those after the control lie above it
    for (qsizetype i = siblings.indexOf(control) + 1; i > 0 && i < siblings.size(); ++i) {
        const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
        // One sibling must contain the whole control: two that hide half each do not count.
        // isHidden() is used rather than visibility on screen, so the answer does not depend on
        // the parent being shown.
        if (above && !above->isHidden() && !above->isWindow()
            && above->geometry().contains(control->geometry()))
            return true;
    }
    return false;
}

void VisibilityChanged(QWidget *control)
{
    // Without an active assistive client the search through the siblings is skipped.
    if (!QAccessible::isActive() || !control->parentWidget() || control->isWindow())
        return;
    const QObjectList &siblings = control->parentWidget()->children();
    const qsizetype position = siblings.indexOf(control);
    // Children before the control lie beneath it, and they are the ones its showing or hiding can
    // affect.
    for (qsizetype i = 0; i < position; ++i) {
        auto *beneath = qobject_cast<QWidget *>(siblings.at(i));
        // Covered() is asked again for each control beneath, because another sibling may still
        // hide it after this one has gone.
        if (beneath && !beneath->isHidden() && control->geometry().contains(beneath->geometry()))
            Notify(beneath, Covered(beneath) ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    }
}

} // namespace Accessibility
