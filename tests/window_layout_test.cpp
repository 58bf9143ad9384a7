#include "window_fixture.h"

#include <QButtonGroup>

namespace {

using WindowLayout = WindowTest;

TEST_F(WindowLayout, ClientAreaTitleAndDrawingArea)
{
    EXPECT_EQ(f().size(), QSize(1024, 687));
    EXPECT_EQ(f().windowTitle(), "Orvane (by Tellimo)");
    EXPECT_EQ(f().palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(f().gamenFrame->geometry(), QRect(8, 48, 838, 630));
    EXPECT_EQ(f().gamen->geometry(), QRect(2, 2, 834, 626));
    EXPECT_EQ(canvas().size(), QSize(834, 626));
}

struct Placed { const char* caption; QRect box; };

TEST_F(WindowLayout, ButtonsAndBoxesStandWhereTheLayoutPutsThem)
{
    const std::pair<QAbstractButton*, Placed> controls[] = {
        {f().Command1, {"初期画面", {920, 8, 89, 33}}},   {f().Command2, {"終了", {920, 640, 89, 33}}},
        {f().Command3, {"メモ", {544, 8, 57, 33}}},       {f().Command4, {"方眼", {944, 56, 65, 33}}},
        {f().Command5, {"直線", {224, 8, 57, 33}}},       {f().Command6, {"印刷", {952, 592, 57, 33}}},
        {f().Command7, {"補助線", {880, 320, 113, 33}}},  {f().Check1(7), {"8", {512, 24, 25, 17}}},
        {f().Check2(0), {"angle", {872, 104, 57, 25}}},   {f().Check2(1), {"ANGLE", {952, 104, 65, 25}}},
        {f().Check3, {"nonClear", {864, 600, 73, 25}}},   {f().Check4(2), {"辺ＣＡ", {856, 448, 65, 25}}},
        {f().Check5(5), {"半直線ＡＣ", {928, 544, 97, 25}}}, {f().Option1(9), {"紫", {800, 24, 41, 17}}},
        {f().Option1(7), {"消しゴム", {840, 8, 65, 17}}},  {f().Option2(3), {"黒", {472, 8, 33, 17}}},
        {f().Option2(4), {"黄", {352, 8, 33, 17}}},
    };
    for (const auto& [control, placed] : controls) {
        EXPECT_EQ(control->text(), QString::fromUtf8(placed.caption));
        EXPECT_EQ(control->geometry(), placed.box) << placed.caption;
    }
    // The half-width D among the full-width letters.
    EXPECT_EQ(f().Label2(3)->text(), "D");
    EXPECT_EQ(f().Label2(4)->text(), "Ｅ");
}

TEST_F(WindowLayout, FontsAreAskedForByNameWithFreeFallbacksInPixels)
{
    const QFont heading = f().Label1->font();
    EXPECT_EQ(heading.families().first(), "ＭＳ Ｐゴシック");
    EXPECT_TRUE(heading.families().contains("IPAPGothic"));
    EXPECT_EQ(heading.pixelSize(), 29);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(f().Label5(0)->font().pixelSize(), 48);
    EXPECT_EQ(f().Label3(8)->font().pixelSize(), 27);
    EXPECT_EQ(f().Label6(0)->font().pixelSize(), 24);
    EXPECT_EQ(f().Command1->font().pixelSize(), 16);
    EXPECT_EQ(f().Check1(0)->font().pixelSize(), 12);
    EXPECT_EQ(f().Label2(0)->font().families().first(), "ＭＳ Ｐ明朝");
    EXPECT_TRUE(f().Label2(0)->font().families().contains("IPAPMincho"));
    EXPECT_EQ(QFontInfo(f().Label2(0)->font()).family(), "IPAPMincho");
}

TEST_F(WindowLayout, ResizingMovesNothing)
{
    const QRect area = f().gamenFrame->geometry(), quit = f().Command2->geometry();
    f().resize(1400, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(f().gamenFrame->geometry(), area);
    EXPECT_EQ(f().Command2->geometry(), quit);
    f().resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(f().gamenFrame->geometry(), area);
}

TEST_F(WindowLayout, AllSeventeenOptionButtonsAreOneExclusiveGroup)
{
    // Selecting from code: 黒 is selected by the reset, 赤 selected now.
    f().Option1(0)->setChecked(true);
    EXPECT_TRUE(f().Option1(0)->isChecked());
    EXPECT_FALSE(f().Option2(3)->isChecked());
    f().Option2(3)->setChecked(true);
    EXPECT_FALSE(f().Option1(0)->isChecked());
    // A disabled option keeps its mark until another one is selected.
    EXPECT_FALSE(f().Option2(3)->isEnabled());
    EXPECT_TRUE(f().Option2(3)->isChecked());
    click(f().Command3);  // the memo pen selects 赤 (細字)
    EXPECT_TRUE(f().Option1(0)->isChecked());
    click(f().Option1(11));
    EXPECT_TRUE(f().Option1(11)->isChecked());
    int selected = 0;
    for (auto [i, o] : f().Option1) selected += o->isChecked();
    for (auto [i, o] : f().Option2) selected += o->isChecked();
    EXPECT_EQ(selected, 1);
}

TEST_F(WindowLayout, ClickHandlingRunsWhenATickChangesFromCodeAndNotOtherwise)
{
    click(f().Command7);
    // Ticking from code places and shows the parallel, as a click would.
    f().Check4(0)->setChecked(true);
    EXPECT_TRUE(f().Line5(0)->isVisible());
    EXPECT_EQ(f().Line5(0)->x1(), 750);
    // Unticking a box that is unticked runs nothing: the line standing
    // there is not parked.
    f().Line4(2)->setX(100, 200);
    f().Check1(2)->setChecked(false);
    EXPECT_EQ(f().Line4(2)->x1(), 100);
    f().Check1(2)->setChecked(true);
    f().Check1(2)->setChecked(false);
    EXPECT_EQ(f().Line4(2)->x1(), 1000);
    // Selecting the selected option again runs nothing either.
    click(f().Command3);
    click(f().Option1(7));
    EXPECT_TRUE(f().Shape1->isVisible());
    f().Shape1->setVisible(false);
    f().Option1(7)->setChecked(true);
    EXPECT_FALSE(f().Shape1->isVisible());
}

}  // namespace
