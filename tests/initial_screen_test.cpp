/*
 * Pins down the state of a freshly opened window and checks that the reset button, Command1,
 * brings it back. Some tests read fixed values and pixels; others turn the state into text with
 * Describe and compare it, along with an image of the canvas, before and after work. The grid is
 * looked for in the picture of the window instead, since wiping the canvas must not remove it.
 */
#include "window_fixture.h"

#include <QTextStream>

namespace {

using InitialScreen = WindowTest;

// Everything the reset sets, as text, so that two states compare at a
// glance; the canvas is compared as an image beside it.
std::string Describe(Form1& f)
{
    QString text;
    QTextStream out(&text);
    const ToolState& s = f.toolState;
    out << "tools " << s.memoMode << s.lineMode << s.activeLineSlot << s.draggedVertex << " colours " << s.penColor
        << "," << s.lineColor << " grid " << s.gridOn << " aux " << s.auxPanelOn << " pen " << f.surface.penWidth
        << "\n";
    // The output follows the order of children(), so widgets restacked by a reset would count as a
    // difference too.
    for (QObject* child : f.children()) {
        if (auto* b = qobject_cast<QAbstractButton*>(child))
            out << b->text() << " c" << b->isChecked() << " e" << b->isEnabled() << " v" << b->isVisibleTo(&f) << " b"
                << b->font().bold() << "\n";
        if (auto* l = qobject_cast<QLabel*>(child)) out << l->text() << " v" << l->isVisibleTo(&f) << "\n";
    }
    // Hidden lines keep their ends, parked straight lines their y and colour.
    for (const auto* lines : {&f.Line1, &f.Line2, &f.Line3, &f.Line5, &f.Line6})
        for (auto [i, l] : *lines) {
            out << "line " << i << " " << l->isVisible();
            if (l->isVisible()) out << " " << l->x1() << "," << l->y1() << " " << l->x2() << "," << l->y2();
            out << "\n";
        }
    // The x ends are printed even for hidden lines, so the reset has to restore them as well.
    for (auto [i, l] : f.Line4) out << "slot line " << i << " " << l->isVisible() << " " << l->x1() << "," << l->x2() << "\n";
    for (auto [i, l] : f.Label2) out << l->text() << " " << l->position().x() << "," << l->position().y() << "\n";
    out << "ring " << f.Shape1->isVisible() << "\n";
    return text.toStdString();
}

TEST_F(InitialScreen, ShowsTheMeasuredDefaultTriangleWithItsSectors)
{
    EXPECT_EQ(canvasAt(448, 210), Palette16[12]);
    EXPECT_EQ(canvasAt(159, 496), Palette16[11]);
    EXPECT_EQ(canvasAt(592, 495), Palette16[10]);
    // With A at (450, 200) and B and C at x 150 and 600 on y 500, B is atan(300/300) = 45, C is
    // atan(300/150) = 63.4 and A the remaining 71.6, which round to 72, 45 and 63. The leading
    // blank is part of the text.
    EXPECT_EQ(f().Label5(0)->text(), " 72");
    EXPECT_EQ(f().Label5(1)->text(), " 45");
    EXPECT_EQ(f().Label5(2)->text(), "63");
    EXPECT_EQ(f().Label5(8)->text(), "180");
    // The readouts are filled in although hidden, so ticking a box only has to show them.
    for (int i : {0, 1, 2, 8}) EXPECT_FALSE(f().Label5(i)->isVisible());
    EXPECT_EQ(f().Line1(1)->x1(), 150);
    EXPECT_EQ(f().Line1(1)->x2(), 600);
    EXPECT_EQ(f().Label2(0)->position(), QPointF(450, 170));
    EXPECT_EQ(f().Label2(1)->position(), QPointF(110, 510));
    EXPECT_EQ(f().Label2(2)->position(), QPointF(600, 510));
    EXPECT_EQ(f().Label2(7)->position(), QPointF(20, 70));
    EXPECT_EQ(f().Label2(8)->position(), QPointF(70, 70));
    EXPECT_TRUE(f().Option2(3)->isChecked());
    for (auto [i, o] : f().Option1) EXPECT_FALSE(o->isEnabled());
    EXPECT_TRUE(f().Command4->font().bold());
    EXPECT_EQ(f().surface.penWidth, 3);
    EXPECT_EQ(f().toolState.penColor, 12);
    EXPECT_EQ(f().toolState.lineColor, 0);
}

TEST_F(InitialScreen, ResetAfterWorkGivesTheStartUpStateAgainAndAgain)
{
    const std::string atStartUp = Describe(f());
    const QImage canvasAtStartUp = canvas().copy();
    // A reset of the untouched window must change nothing.
    click(f().Command1);
    EXPECT_EQ(Describe(f()), atStartUp);
    EXPECT_EQ(canvas(), canvasAtStartUp);

    // Work with every tool, then reset twice.
    drag({150, 500}, {250, 420});
    click(f().Check2(0));
    click(f().Check2(1));
    click(f().Command4);
    // Opens the panel holding Check4 and Check5, so it must come before the clicks on them.
    click(f().Command7);
    click(f().Check4(0));
    click(f().Check5(2));
    click(f().Command5);
    drag({100, 100}, {300, 150});
    drag({100, 200}, {300, 250});
    // The pen takes over from the line tool and enables Option1. A second click here would switch
    // it off with the panel open, turning Command7 bold; the reset keeps that bold, so the
    // comparison would fail.
    click(f().Command3);
    click(f().Option1(7));
    drag({400, 400}, {500, 450});
    f().Label2(4)->move(300, 300);
    click(f().Command1);
    EXPECT_EQ(Describe(f()), atStartUp);
    EXPECT_EQ(canvas(), canvasAtStartUp);
    click(f().Command1);
    EXPECT_EQ(Describe(f()), atStartUp);
    EXPECT_EQ(canvas(), canvasAtStartUp);
}

TEST_F(InitialScreen, ResetLeavesTheTraceOptionAndTheNameAlone)
{
    // Describe prints this tick as well, which is why the test above leaves Check3 alone.
    click(f().Check3);
    f().Label7->setText("名前：テスト");
    click(f().Command1);
    EXPECT_TRUE(f().Check3->isChecked());
    EXPECT_EQ(f().Label7->text(), "名前：テスト");
}

TEST_F(InitialScreen, GridShowsThirteenHorizontalAndSeventeenVerticalLines)
{
    const QImage image = shown();
    const QPoint origin = at(0, 0);
    const QRgb grey = Palette16[7];
    int horizontal = 0, vertical = 0;
    // Along a column and a row that no letter or side crosses.
    for (int y = 0; y < 626; ++y) horizontal += image.pixel(origin + QPoint(825, y)) == grey;
    // Row 612 lies below the last horizontal line at 600; a row on a grid line would count grey
    // all the way along.
    for (int x = 0; x < 834; ++x) vertical += image.pixel(origin + QPoint(x, 612)) == grey;
    EXPECT_EQ(horizontal, 13);
    EXPECT_EQ(vertical, 17);
    EXPECT_EQ(image.pixel(origin + QPoint(825, 600)), grey);
    EXPECT_EQ(image.pixel(origin + QPoint(800, 612)), grey);
    // This line stands beyond the 834 columns scanned, so it is not among the 17.
    EXPECT_EQ(f().Line3(17)->x1(), 850);

    click(f().Command4);
    EXPECT_FALSE(f().Command4->font().bold());
    EXPECT_EQ(f().toolState.gridOn, 0);
    const QImage hidden = shown();
    // ASSERT stops at the first grey row and names it.
    for (int y = 0; y < 626; ++y) ASSERT_NE(hidden.pixel(origin + QPoint(825, y)), grey) << y;
    click(f().Command4);
    EXPECT_TRUE(f().Command4->font().bold());
    // A wipe of the canvas leaves the grid.
    press(300, 300, Qt::RightButton);
    release(300, 300, Qt::RightButton);
    EXPECT_EQ(shown().pixel(origin + QPoint(825, 600)), grey);
}

TEST_F(InitialScreen, ResetSwitchesAHiddenGridOnAndKeepsAShownOne)
{
    click(f().Command4);
    click(f().Command1);
    EXPECT_TRUE(f().Line2(12)->isVisible());
    EXPECT_TRUE(f().Command4->font().bold());
    // The second reset starts with the grid shown; a mere toggle would hide it here.
    click(f().Command1);
    EXPECT_TRUE(f().Line3(16)->isVisible());
    EXPECT_EQ(f().toolState.gridOn, 1);
}

}  // namespace
