/*
 * Presents a panel as a button or a text, depending on whether it has a click handler at the time
 * of the query. registerFactory() installs the function through which Qt obtains these interfaces.
 */
#include "PanelAccessible.h"

#include "TPanel.h"

namespace {

QAccessibleInterface *createPanelInterface(const QString &className, QObject *object)
{
    // The class name is compared before the static_cast. Qt asks for each class in an object's
    // hierarchy, so a class derived from TPanel is matched when its base is asked for.
    if (className == QLatin1StringView("TPanel") && object && object->isWidgetType())
        return new PanelAccessible(static_cast<TPanel *>(object));
    return nullptr;
}

} // namespace

PanelAccessible::PanelAccessible(TPanel *panel)
    : QAccessibleWidget(panel)
{ }

void PanelAccessible::registerFactory()
{
    // The static's initialiser runs on the first call alone, which keeps the factory from being
    // installed once per panel.
    static const bool registered = [] {
        QAccessible::installFactory(createPanelInterface);
        return true;
    }();
    Q_UNUSED(registered);
}

TPanel *PanelAccessible::panel() const
{
    return static_cast<TPanel *>(widget());
}

QAccessible::Role PanelAccessible::role() const
{
    return panel()->OnClick() ? QAccessible::Button : QAccessible::StaticText;
}

QString PanelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return panel()->Caption();
    return QAccessibleWidget::text(t);
}

QStringList PanelAccessible::actionNames() const
{
    return panel()->OnClick() ? QStringList {pressAction()} : QStringList();
}

void PanelAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        panel()->Click();
}
