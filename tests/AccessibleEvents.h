#pragma once

#include <QAccessible>
#include <QStringList>
#include <QVariant>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Records the accessibility events the window sends, as a screen reader's bridge receives them,
// with the role and name of their object at that moment.
struct AccessibleEvents
{
    struct Event
    {
        QObject *object;
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        // a value change's new value
        QVariant value;
    };

    AccessibleEvents()
        : previous(QAccessible::installUpdateHandler(&record))
    {
        recording = this;
        platform()->setActive(true);
    }
    ~AccessibleEvents()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(previous);
        recording = nullptr;
    }

    // What a screen reader speaks: the names of notifications as they show.
    QStringList spoken() const
    {
        QStringList names;
        for (const Event &e : events) {
            if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
                names << e.name;
        }
        return names;
    }
    // What UI Automation raises as a notification that Narrator and NVDA speak: the text values
    // that notifications change to.
    QStringList notified() const
    {
        QStringList texts;
        for (const Event &e : events) {
            if (e.type == QAccessible::ValueChanged && e.role == QAccessible::Notification
                && e.value.typeId() == QMetaType::QString)
                texts << e.value.toString();
        }
        return texts;
    }
    // The events of one type, by the objects' names.
    QStringList of(QAccessible::Event type) const
    {
        QStringList names;
        for (const Event &e : events) {
            if (e.type == type)
                names << e.object->objectName();
        }
        return names;
    }

    QList<Event> events;
    QAccessible::UpdateHandler previous;

private:
    // Qt sends accessibility events only while a screen reader listens, as told by the platform;
    // the offscreen platform is told here.
    static QPlatformAccessibility *platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static inline AccessibleEvents *recording = nullptr;
    static void record(QAccessibleEvent *event)
    {
        const QAccessibleInterface *iface = event->accessibleInterface();
        if (!recording || !iface)
            return;
        QVariant value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<const QAccessibleValueChangeEvent *>(event)->value();
        recording->events.append(
            {event->object(), event->type(), iface->role(), words(iface), value});
    }
    // An object's name; for a notification, as a screen reader presents it: its name and the
    // labels inside it.
    static QString words(const QAccessibleInterface *iface)
    {
        QStringList words {iface->text(QAccessible::Name)};
        if (iface->role() == QAccessible::Notification) {
            for (int i = 0; i < iface->childCount(); ++i)
                words << iface->child(i)->text(QAccessible::Name);
        }
        words.removeAll(QString());
        return words.join(u' ');
    }
};
