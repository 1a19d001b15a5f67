#include "controls/Placement.h"

#include <QTest>

Q_DECLARE_METATYPE(Monitor)

namespace {

// Monitors in the desktop's device pixels, the primary one first.
const Monitor fullHd {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1};
const Monitor fullHdWithTaskBar {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1};
const Monitor rightOfFullHd {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 1};
const Monitor leftOfFullHd {QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024), 1};
const Monitor aboveFullHd {QRect(0, -1080, 1920, 1080), QRect(0, -1080, 1920, 1080), 1};
// a larger monitor at 1.5 and a smaller one lower down at its right
const Monitor large {QRect(0, 0, 2880, 1620), QRect(0, 0, 2880, 1620), 1.5};
const Monitor smallerLower {QRect(2880, 300, 1920, 1080), QRect(2880, 300, 1920, 1080), 1.5};
const Monitor ultraHd {QRect(0, 0, 3840, 2160), QRect(0, 0, 3840, 2160), 2};

// the window's outer size as designed, in desktop units
constexpr QSize windowSize(689, 496);

QRect outerAt(int left, int top, QSize size = windowSize)
{
    return QRect(QPoint(left, top), size);
}

} // namespace

// Where the window goes, as pure functions of the monitors: the desktop area of each, the rule
// that the title bar must be on a monitor, the centring on the primary one, and the mappings
// between desktop units, device pixels and Qt's coordinates.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void desktopArea_data()
    {
        QTest::addColumn<Monitor>("monitor");
        QTest::addColumn<QRect>("area");
        QTest::newRow("scale 1") << fullHd << QRect(0, 0, 1920, 1080);
        QTest::newRow("scale 1, a task bar below") << fullHdWithTaskBar << QRect(0, 0, 1920, 1040);
        QTest::newRow("scale 1, left of the primary")
            << leftOfFullHd << QRect(-1280, 0, 1280, 1024);
        QTest::newRow("scale 1.5, a panel on top") << Monitor {QRect(0, 0, 2880, 1620),
            QRect(0, 36, 2880, 1584), 1.5} << QRect(0, 24, 1920, 1056);
        QTest::newRow("scale 1.5, lower down at the right")
            << smallerLower << QRect(1920, 200, 1280, 720);
        QTest::newRow("scale 2") << ultraHd << QRect(0, 0, 1920, 1080);
        QTest::newRow("scale 2, above the primary") << Monitor {QRect(0, -2160, 3840, 2160),
            QRect(0, -2160, 3840, 2160), 2} << QRect(0, -1080, 1920, 1080);
    }
    void desktopArea()
    {
        QFETCH(Monitor, monitor);
        QFETCH(QRect, area);
        QCOMPARE(Placement::desktopArea(monitor), area);
    }

    // A stored place stays while the title bar is on a monitor, however the monitors lie;
    // otherwise the window is centred on the primary monitor's area.
    void shownPlace_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("on the only monitor")
            << MonitorLayout {fullHd} << outerAt(100, 200) << QPoint(100, 200);
        QTest::newRow("on a monitor at the right")
            << MonitorLayout {fullHd, rightOfFullHd} << outerAt(2500, 100) << QPoint(2500, 100);
        QTest::newRow("on a monitor at the left, negative")
            << MonitorLayout {fullHd, leftOfFullHd} << outerAt(-1000, 10) << QPoint(-1000, 10);
        QTest::newRow("on a monitor above, negative")
            << MonitorLayout {fullHd, aboveFullHd} << outerAt(300, -900) << QPoint(300, -900);
        QTest::newRow("on a smaller monitor lower down, scale 1.5")
            << MonitorLayout {large, smallerLower} << outerAt(2000, 210) << QPoint(2000, 210);
        QTest::newRow("title bar a pixel above the top")
            << MonitorLayout {fullHd} << outerAt(100, -1) << QPoint(615, 292);
        QTest::newRow("title bar above a monitor lower down")
            << MonitorLayout {large, smallerLower} << outerAt(2000, 190) << QPoint(615, 292);
        QTest::newRow("title bar under a task bar")
            << MonitorLayout {fullHdWithTaskBar} << outerAt(100, 1030) << QPoint(615, 272);
        QTest::newRow("on a monitor since unplugged")
            << MonitorLayout {fullHd} << outerAt(2500, 100) << QPoint(615, 292);
        QTest::newRow("title bar split across two monitors, under 100 pixels on each")
            << MonitorLayout {fullHd, rightOfFullHd} << QRect(QPoint(1860, 0), QSize(120, 400))
            << QPoint(900, 340);
        QTest::newRow("far off every monitor, scale 2")
            << MonitorLayout {ultraHd} << outerAt(1 << 24, -(1 << 24)) << QPoint(615, 292);
        QTest::newRow("larger than the monitor: its corner at the area's") << MonitorLayout {
            fullHdWithTaskBar} << outerAt(5000, 0, QSize(2000, 1200)) << QPoint(0, 0);
        QTest::newRow("no monitors at all")
            << MonitorLayout {} << outerAt(5000, 6000) << QPoint(5000, 6000);
    }
    void shownPlace()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(QRect, stored);
        QFETCH(QPoint, shown);
        QCOMPARE(Placement::shownPlace(stored, monitors).at, shown);
        if (!monitors.isEmpty())
            QCOMPARE(Placement::titleBarOnMonitor(stored, monitors), shown == stored.topLeft());
    }

    // A place stored in desktop units comes back the same through device pixels, start after
    // start, at every scale.
    void desktopUnitsRoundTrip_data()
    {
        QTest::addColumn<qreal>("scale");
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
            QTest::addRow("scale %g", scale) << scale;
    }
    void desktopUnitsRoundTrip()
    {
        QFETCH(qreal, scale);
        const Monitor monitor {QRect(), QRect(), scale};
        for (int x = -5000; x <= 5000; ++x) {
            const DesktopPoint place {QPoint(x, -x)};
            const DesktopPoint back
                = Placement::toDesktop(Placement::toDevice(place, monitor), monitor);
            QCOMPARE(back.at, place.at);
        }
    }

    // Qt counts a position from its monitor's corner in device pixels, scaling what lies beyond.
    void qtCoordinates_data()
    {
        QTest::addColumn<Monitor>("monitor");
        QTest::addColumn<QPoint>("desktop");
        QTest::addColumn<QPoint>("qt");
        QTest::newRow("scale 1") << rightOfFullHd << QPoint(2000, 50) << QPoint(2000, 50);
        QTest::newRow("scale 2, the primary") << ultraHd << QPoint(100, 60) << QPoint(100, 60);
        QTest::newRow("scale 1.5, at the right, lower down")
            << smallerLower << QPoint(2000, 210) << QPoint(2880 + 80, 300 + 10);
        QTest::newRow("scale 2, left of the primary")
            << Monitor {QRect(-3840, 0, 3840, 2160), QRect(-3840, 0, 3840, 2160), 2}
            << QPoint(-1000, 40) << QPoint(-3840 + 920, 40);
    }
    void qtCoordinates()
    {
        QFETCH(Monitor, monitor);
        QFETCH(QPoint, desktop);
        QFETCH(QPoint, qt);
        QCOMPARE(Placement::toQt(DesktopPoint {desktop}, monitor).at, qt);
        QCOMPARE(Placement::fromQt(QtPoint {qt}, monitor).at, desktop);
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
