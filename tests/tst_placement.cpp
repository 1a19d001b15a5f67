/*
 * Checks the placement arithmetic on hand-written monitor layouts, with no window or application
 * object behind it. Three ways of counting meet here: device pixels, desktop units (device pixels
 * divided by the first monitor's scale) and Qt's positions, which start afresh at a monitor's
 * corner and use that monitor's scale. The tables give a layout, an input and the expected
 * numbers, and the slot named like the table without _data runs once per row. The early tests pin
 * the separate steps, the round trips chain them forth and back to catch drift, and the last one
 * checks a whole plan against the same conversions.
 */
#include "Monitors.h"

#include <QTest>

using namespace Placement;
using namespace Monitors;

namespace {

// The layouts of several monitors, each under a name.
QList<std::pair<const char *, MonitorLayout>> mixedLayouts()
{
    // The first monitor of a layout counts as the primary, so the order inside the braces matters:
    // with at100 and at150RightOf100 swapped, the whole desktop would be counted at 1.5 instead of
    // 1.
    return {{"equal scales", {large, smallerLower}},
        {"100 % and 150 % at its right", {at100, at150RightOf100}},
        {"150 % and 100 % at its right", {at150, at100RightOf150}},
        {"100 % and 150 % at its left", {at100, at150LeftOf100}},
        {"150 % and 100 % above it", {at150, at100Above150}},
        {"125 % and 200 % at its right", {at125, at200RightOf125}},
        {"200 % and 200 % at its left", {ultraHd, ultraHdLeft}}};
}

// a window of the program's designed outer size, in desktop units: the placement knows no window
constexpr QSize windowSize(KWIRLO_DESIGNED_WIDTH, KWIRLO_DESIGNED_HEIGHT);

// Left and top are desktop units. The size matters as well: it decides the centred place and how
// much of the title bar a monitor holds.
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
    // The expected areas are the usable part of a monitor, without its task bar or panel, divided
    // by the scale of the desktop.
    void desktopArea_data()
    {
        QTest::addColumn<Monitor>("monitor");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<qreal>("desktopScale");
        QTest::newRow("scale 1") << fullHd << QRect(0, 0, 1920, 1080) << 1.0;
        QTest::newRow("scale 1, a task bar below")
            << fullHdWithTaskBar << QRect(0, 0, 1920, 1040) << 1.0;
        QTest::newRow("scale 1, left of the primary")
            << leftOfFullHd << QRect(-1280, 0, 1280, 1024) << 1.0;
        // The panel takes 36 device pixels: 36 / 1.5 = 24 is the top, 2880 / 1.5 = 1920 the width
        // and 1584 / 1.5 = 1056 the height.
        QTest::newRow("scale 1.5, a panel on top")
            << Monitor {QRect(0, 0, 2880, 1620), QRect(0, 36, 2880, 1584), 1.5}
            << QRect(0, 24, 1920, 1056) << 1.5;
        QTest::newRow("scale 1.5, lower down at the right")
            << smallerLower << QRect(1920, 200, 1280, 720) << 1.5;
        QTest::newRow("scale 2") << ultraHd << QRect(0, 0, 1920, 1080) << 2.0;
        QTest::newRow("scale 2, above the primary")
            << Monitor {QRect(0, -2160, 3840, 2160), QRect(0, -2160, 3840, 2160), 2}
            << QRect(0, -1080, 1920, 1080) << 2.0;
        // on a desktop counted at another scale than the monitor's own
        QTest::newRow("scale 1.5 on a desktop at 1")
            << smallerLower << QRect(2880, 300, 1920, 1080) << 1.0;
        QTest::newRow("scale 1 on a desktop at 1.5")
            << rightOfFullHd << QRect(1280, 0, 853, 683) << 1.5;
        // The monitor's own scale of 1 plays no part: -1280 / 2 = -640 and 1024 / 2 = 512.
        QTest::newRow("scale 1 left of a desktop at 2")
            << leftOfFullHd << QRect(-640, 0, 640, 512) << 2.0;
    }
    void desktopArea()
    {
        QFETCH(Monitor, monitor);
        QFETCH(QRect, area);
        QFETCH(qreal, desktopScale);
        QCOMPARE(Placement::desktopArea(monitor, desktopScale), area);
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
        // The area's top row is 0, so -1 already fails although the rest of the window lies on the
        // monitor.
        QTest::newRow("title bar a pixel above the top")
            << MonitorLayout {fullHd} << outerAt(100, -1) << QPoint(615, 292);
        // The lower monitor starts at 200 units, its device row 300 divided by 1.5. At 190 the
        // title bar is above it, while the 210 of an earlier row is kept.
        QTest::newRow("title bar above a monitor lower down")
            << MonitorLayout {large, smallerLower} << outerAt(2000, 190) << QPoint(615, 292);
        // The usable area ends at 1040, which leaves 10 units of the title bar above the task bar.
        // Centring uses the same area: the 40 units lost move the centred top from 292 up to 272.
        QTest::newRow("title bar under a task bar")
            << MonitorLayout {fullHdWithTaskBar} << outerAt(100, 1030) << QPoint(615, 272);
        QTest::newRow("on a monitor since unplugged")
            << MonitorLayout {fullHd} << outerAt(2500, 100) << QPoint(615, 292);
        // The window spans 1860 to 1979 and the border lies at 1920, so each monitor holds 60
        // units of the title bar; the two parts are not added up. Centred, it goes to (1920 - 120)
        // / 2 = 900 and (1080 - 400) / 2 = 340.
        QTest::newRow("title bar split across two monitors, under 100 pixels on each")
            << MonitorLayout {fullHd, rightOfFullHd} << QRect(QPoint(1860, 0), QSize(120, 400))
            << QPoint(900, 340);
        QTest::newRow("far off every monitor, scale 2")
            << MonitorLayout {ultraHd} << outerAt(1 << 24, -(1 << 24)) << QPoint(615, 292);
        // Plain centring would give (1920 - 2000) / 2 = -40 and (1040 - 1200) / 2 = -80 and push
        // the title bar off the monitor, so the corner is held at the area's own.
        QTest::newRow("larger than the monitor: its corner at the area's") << MonitorLayout {
            fullHdWithTaskBar} << outerAt(5000, 0, QSize(2000, 1200)) << QPoint(0, 0);
        QTest::newRow("on a 150 % monitor right of a 100 % one")
            << MonitorLayout {at100, at150RightOf100} << outerAt(2000, 100) << QPoint(2000, 100);
        QTest::newRow("on a 100 % monitor right of a 150 % one")
            << MonitorLayout {at150, at100RightOf150} << outerAt(2054, 60) << QPoint(2054, 60);
        QTest::newRow("on a 150 % monitor left of a 100 % one, negative")
            << MonitorLayout {at100, at150LeftOf100} << outerAt(-2000, 45) << QPoint(-2000, 45);
        QTest::newRow("on a 100 % monitor above a 150 % one, negative")
            << MonitorLayout {at150, at100Above150} << outerAt(100, -600) << QPoint(100, -600);
        QTest::newRow("on a 200 % monitor right of a 125 % one")
            << MonitorLayout {at125, at200RightOf125} << outerAt(2000, 80) << QPoint(2000, 80);
        QTest::newRow("on a 100 % monitor since unplugged, the primary at 150 %")
            << MonitorLayout {at150} << outerAt(2054, 60) << QPoint(615, 272);
        QTest::newRow("title bar above a 200 % monitor")
            << MonitorLayout {at125, at200RightOf125} << outerAt(2000, -5) << QPoint(615, 272);
        // With nothing to centre on, the stored place is handed back unchanged.
        QTest::newRow("no monitors at all")
            << MonitorLayout {} << outerAt(5000, 6000) << QPoint(5000, 6000);
    }
    void shownPlace()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(QRect, stored);
        QFETCH(QPoint, shown);
        QCOMPARE(Placement::shownPlace(stored, monitors).at, shown);
        // Placing and the title bar rule must agree: the place is kept exactly when the title bar
        // counts as on a monitor. In an empty layout the place is kept for want of a centre, which
        // says nothing about the rule, so that row is left out.
        if (!monitors.isEmpty())
            QCOMPARE(Placement::titleBarOnMonitor(stored, monitors), shown == stored.topLeft());
    }

    // A place stored in desktop units comes back the same through device pixels, start after
    // start, at every scale of the primary monitor.
    void desktopUnitsRoundTrip_data()
    {
        // At a scale of 1 or more, rounding to a whole device pixel shifts a place by at most half
        // a unit, so it can be undone. At 1.5, 3 units are 4.5 pixels; whether that becomes 4 or
        // 5, dividing by 1.5 gives 2.67 or 3.33, both 3 again.
        QTest::addColumn<qreal>("scale");
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
            QTest::addRow("scale %g", scale) << scale;
    }
    void desktopUnitsRoundTrip()
    {
        QFETCH(qreal, scale);
        // the other monitor's scale does not count
        const MonitorLayout monitors {{QRect(), QRect(), scale}, {QRect(), QRect(), 1.75}};
        // One coordinate is the negative of the other, so both signs are tried in both directions,
        // where halves could round differently.
        for (int x = -5000; x <= 5000; ++x) {
            const DesktopPoint place {QPoint(x, -x)};
            const DesktopPoint back
                = Placement::toDesktop(Placement::toDevice(place, monitors), monitors);
            QCOMPARE(back.at, place.at);
        }
    }

    // Desktop units are the primary monitor's: one pair of numbers is one place on any monitor.
    // Qt counts a position from the corner, in device pixels, of the monitor holding it, and
    // scales what lies beyond by that monitor's scale.
    void qtCoordinates_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        // The index of the monitor the window is on. It decides the result when the place lies on
        // no monitor.
        QTest::addColumn<int>("window");
        QTest::addColumn<QPoint>("desktop");
        QTest::addColumn<QPoint>("qt");
        QTest::newRow("scale 1") << MonitorLayout {fullHd, rightOfFullHd} << 1 << QPoint(2000, 50)
                                 << QPoint(2000, 50);
        QTest::newRow("scale 2, the primary")
            << MonitorLayout {ultraHd} << 0 << QPoint(100, 60) << QPoint(100, 60);
        // (2000, 210) times 1.5 is device pixel (3000, 315), which is (120, 15) from the monitor's
        // corner at (2880, 300). Divided by this monitor's 1.5, that is (80, 10).
        QTest::newRow("scale 1.5, at the right, lower down") << MonitorLayout {
            large, smallerLower} << 1 << QPoint(2000, 210) << QPoint(2880 + 80, 300 + 10);
        // -1000 times 2 is device pixel -2000, which is 1840 to the right of the corner at -3840,
        // and 1840 / 2 = 920. The offset counts from the left edge, so it is positive on a
        // negative monitor too.
        QTest::newRow("scale 2, left of the primary") << MonitorLayout {ultraHd,
            ultraHdLeft} << 1 << QPoint(-1000, 40) << QPoint(-3840 + 920, 40);
        // 80 / 1.5 = 53.33 becomes 53. On the way back 53 * 1.5 = 79.5 rounds to 80, so this row
        // is exact in both directions.
        QTest::newRow("150 % right of 100 %") << MonitorLayout {at100, at150RightOf100} << 1
                                              << QPoint(2000, 90) << QPoint(1920 + 53, 60);
        // The monitor holding the place decides, not the window's: the result equals the row above
        // although the index is 0.
        QTest::newRow("150 % right of 100 %, the window still on the 100 %") << MonitorLayout {
            at100, at150RightOf100} << 0 << QPoint(2000, 90) << QPoint(1920 + 53, 60);
        QTest::newRow("100 % right of 150 %")
            << MonitorLayout {at150, at100RightOf150} << 1 << QPoint(2054, 60) << QPoint(3081, 90);
        QTest::newRow("100 % right of 150 %, on the 150 %")
            << MonitorLayout {at150, at100RightOf150} << 0 << QPoint(100, 60) << QPoint(100, 60);
        QTest::newRow("150 % left of 100 %") << MonitorLayout {at100, at150LeftOf100} << 1
                                             << QPoint(-2001, 45) << QPoint(-2880 + 586, 30);
        QTest::newRow("100 % above 150 %")
            << MonitorLayout {at150, at100Above150} << 1 << QPoint(100, -600) << QPoint(150, -900);
        // (2000, 80) times 1.25 is device pixel (2500, 100), 100 from the corner at 2400 in both
        // directions, and 100 / 2 = 50.
        QTest::newRow("200 % right of 125 %") << MonitorLayout {at125, at200RightOf125} << 1
                                              << QPoint(2000, 80) << QPoint(2400 + 50, 50);
        // Row -30 is above both monitors, so the window's monitor lends its corner and scale: 60 /
        // 1.5 = 40 and -30 / 1.5 = -20.
        QTest::newRow("a place on no monitor, about the window's") << MonitorLayout {
            at100, at150RightOf100} << 1 << QPoint(1980, -30) << QPoint(1920 + 40, -20);
    }
    void qtCoordinates()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(int, window);
        QFETCH(QPoint, desktop);
        QFETCH(QPoint, qt);
        // The index must be valid for the layout, so this table cannot have a row without
        // monitors.
        QCOMPARE(Placement::toQt(DesktopPoint {desktop}, monitors, monitors[window]).at, qt);
        QCOMPARE(Placement::fromQt(QtPoint {qt}, monitors, monitors[window]).at, desktop);
    }

    // Every place on every monitor comes back on that monitor through Qt's coordinates, at most
    // a desktop unit off where Qt's whole logical pixels cannot say it, and then stays, start
    // after start.
    void qtRoundTrips_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        for (const auto &[name, monitors] : mixedLayouts())
            QTest::newRow(name) << monitors;
    }
    void qtRoundTrips()
    {
        QFETCH(MonitorLayout, monitors);
        const qreal desktopScale = Placement::desktopScale(monitors);
        for (const Monitor &monitor : monitors) {
            const QRect area = Placement::desktopArea(monitor, desktopScale);
            // right() and bottom() are the last column and row inside a QRect, so these loops stop
            // short of them. The odd steps let the places fall on changing fractions of a Qt
            // pixel.
            for (int x = area.left(); x < area.right(); x += 7) {
                for (int y = area.top(); y < area.bottom(); y += 97) {
                    const DesktopPoint place {QPoint(x, y)};
                    // One start of the program as far as the place goes: the stored units become
                    // Qt's position, and what is read back would be stored next.
                    const auto start = [&](DesktopPoint stored) {
                        const QtPoint qt = Placement::toQt(stored, monitors, monitor);
                        return Placement::fromQt(qt, monitors, monitor);
                    };
                    const DesktopPoint first = start(place);
                    // At 150 % on a desktop at 1, an offset of 1 is 0.67 Qt pixels, rounded to 1,
                    // and comes back as 1.5, rounded to 2: one unit off.
                    QVERIFY2(qAbs(first.at.x() - x) <= 1 && qAbs(first.at.y() - y) <= 1,
                        qPrintable(QStringLiteral("(%1, %2) came back at (%3, %4)")
                                       .arg(x)
                                       .arg(y)
                                       .arg(first.at.x())
                                       .arg(first.at.y())));
                    // In that example 2 gives 1.33, then 1, then 2 again. Were the second trip to
                    // shift as well, the window would creep along with the number of starts.
                    QCOMPARE(start(first).at, first.at);
                    // Near a border, rounding must not carry the place to the neighbour, where
                    // another scale would apply.
                    QVERIFY(monitor.device.contains(Placement::toDevice(first, monitors).at));
                }
            }
        }
    }

    // The monitor a window is shown on: the one with the largest part of it.
    void monitorOf_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<int>("monitor");
        QTest::newRow("the only one") << MonitorLayout {fullHd} << outerAt(100, 100) << 0;
        QTest::newRow("on the 150 % right of the primary")
            << MonitorLayout {at100, at150RightOf100} << outerAt(2000, 100) << 1;
        // The primary ends at 1920, so at 1600 it holds 320 units of the width and the neighbour
        // the larger rest. At 1500, in the next row, its 420 units win.
        QTest::newRow("mostly on the 150 %")
            << MonitorLayout {at100, at150RightOf100} << outerAt(1600, 100) << 1;
        QTest::newRow("mostly on the primary")
            << MonitorLayout {at100, at150RightOf100} << outerAt(1500, 100) << 0;
        QTest::newRow("on the 100 % right of a 150 % primary")
            << MonitorLayout {at150, at100RightOf150} << outerAt(2054, 60) << 1;
        QTest::newRow("left of the primary, negative")
            << MonitorLayout {at100, at150LeftOf100} << outerAt(-2000, 45) << 1;
        QTest::newRow("above the primary, negative")
            << MonitorLayout {at150, at100Above150} << outerAt(100, -600) << 1;
        QTest::newRow("off every monitor: the primary")
            << MonitorLayout {at125, at200RightOf125} << outerAt(9000, 9000) << 0;
        QTest::newRow("no monitors") << MonitorLayout {} << outerAt(0, 0) << -1;
    }
    void monitorOf()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(QRect, outer);
        QFETCH(int, monitor);
        QCOMPARE(Placement::monitorOf(outer, monitors).value_or(-1), monitor);
    }

    // The first showing, planned from one layout: where the frame goes, the monitor the native
    // window is made on, the position Qt is given there and the corner the window system is asked
    // for. A window shown on a monitor of another scale is made there.
    void planShowing_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<int>("wouldBeMadeOn");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<int>("madeOn");
        QTest::addColumn<QPoint>("qt");
        QTest::addColumn<QPoint>("device");
        const MonitorLayout panelAt200 {at200PanelOnTop, at100RightOf200};
        const MonitorLayout panelAt200Right {at100, at200PanelOnTopRightOf100};
        // The panel covers 64 device pixels, 32 units at 200 %, so 32 is the first row a title bar
        // may start on and the 31 of the next row is not.
        QTest::newRow("200 % primary, just below its top panel")
            << panelAt200 << outerAt(100, 32) << 0 << QPoint(100, 32) << 0 << QPoint(100, 32)
            << QPoint(200, 64);
        QTest::newRow("200 % primary, title bar under its top panel: centred below it")
            << panelAt200 << outerAt(100, 31) << 0 << QPoint(615, 308) << 0 << QPoint(615, 308)
            << QPoint(1230, 616);
        // (2000, 50) times 2 is device pixel (4000, 100). It lies on the 100 % monitor, where Qt
        // counts one to one, so position and corner are equal. The scales differ, so the plan
        // replaces index 0 by 1.
        QTest::newRow("on the 100 % beside a 200 % primary: made there")
            << panelAt200 << outerAt(2000, 50) << 0 << QPoint(2000, 50) << 1 << QPoint(4000, 100)
            << QPoint(4000, 100);
        QTest::newRow("on the 100 % beside a 200 % primary, made there already")
            << panelAt200 << outerAt(2000, 50) << 1 << QPoint(2000, 50) << 1 << QPoint(4000, 100)
            << QPoint(4000, 100);
        // Units are device pixels here. The place is 80 from the corner at 1920, and Qt halves the
        // offsets: 1920 + 40 and 32.
        QTest::newRow("on the 200 % beside a 100 % primary, just below its top panel")
            << panelAt200Right << outerAt(2000, 64) << 0 << QPoint(2000, 64) << 1
            << QPoint(1960, 32) << QPoint(2000, 64);
        QTest::newRow("title bar under the top panel of the 200 % beside: centred on the primary")
            << panelAt200Right << outerAt(2000, 63) << 1 << QPoint(615, 272) << 0
            << QPoint(615, 272) << QPoint(615, 272);
        // The place is on the second monitor, yet index 0 stays: at equal scales the monitor the
        // window is made on does not change the numbers.
        QTest::newRow("another monitor of the same scale: made where it would be")
            << MonitorLayout {fullHd, rightOfFullHd} << outerAt(2500, 100) << 0 << QPoint(2500, 100)
            << 0 << QPoint(2500, 100) << QPoint(2500, 100);
        QTest::newRow("no monitors at all")
            << MonitorLayout {} << outerAt(5000, 6000) << -1 << QPoint(5000, 6000) << -1
            << QPoint(5000, 6000) << QPoint(5000, 6000);
    }
    void planShowing()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(QRect, stored);
        QFETCH(int, wouldBeMadeOn);
        QFETCH(QPoint, shown);
        QFETCH(int, madeOn);
        QFETCH(QPoint, qt);
        QFETCH(QPoint, device);
        // Turns the table's -1 into an empty optional, the plan's way of saying no monitor.
        const auto index = [](int i) { return i < 0 ? std::nullopt : std::optional<qsizetype>(i); };
        const ShowingPlan plan = Placement::planShowing(stored, monitors, index(wouldBeMadeOn));
        QCOMPARE(plan.outer, QRect(shown, stored.size()));
        QCOMPARE(plan.monitor.value_or(-1), madeOn);
        QCOMPARE(plan.position.at, qt);
        QCOMPARE(plan.corner.at, device);
        // Qt puts the window's corner on that device pixel, the window on the monitor planned
        if (plan.monitor) {
            // Position and corner are separate fields of the plan and must name the same pixel:
            // read back on the planned monitor, Qt's position has to give the corner.
            const Monitor &window = monitors.at(*plan.monitor);
            QCOMPARE(
                Placement::toDevice(Placement::fromQt(plan.position, monitors, window), monitors)
                    .at,
                device);
        }
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
