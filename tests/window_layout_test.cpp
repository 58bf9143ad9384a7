#include "window_fixture.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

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

// Every label has the box its caption has at the design face, though the
// free faces that stand in for it set text wider or narrower and taller.
TEST_F(WindowLayout, LabelsHaveTheirLayoutBoxesUnderTheFallbackFonts)
{
    const std::pair<QLabel*, QRect> labels[] = {
        {f().Label1, {8, 8, 180, 29}},       {f().Label3(0), {856, 136, 50, 29}}, {f().Label3(1), {856, 176, 52, 29}},
        {f().Label3(2), {856, 216, 51, 29}}, {f().Label3(8), {856, 272, 54, 27}}, {f().Label5(2), {960, 208, 48, 48}},
        {f().Label6(0), {1008, 136, 9, 25}}, {f().Label4(0), {608, 10, 24, 12}},  {f().Label4(1), {608, 27, 24, 12}},
        {f().Label8, {864, 360, 51, 16}},    {f().Label9, {944, 360, 51, 16}},
    };
    for (const auto& [label, box] : labels) EXPECT_EQ(label->geometry(), box) << label->objectName().toStdString();
    EXPECT_EQ(f().Label5(2)->text(), "63");  // two digits

    const int letterWidths[] = {24, 22, 23, 21, 22, 21, 24, 21, 25};
    for (auto [i, letter] : f().Label2) EXPECT_EQ(letter->box().size(), QSizeF(letterWidths[i], 29)) << i;
    EXPECT_EQ(f().Label7->box(), QRectF(8, 8, 4, 12));
    // The build's cuts of IPAPGothic and IPAPMincho.
    EXPECT_EQ(QFontInfo(f().Label1->font()).family(), "Orvane Window Gothic");
    EXPECT_EQ(QFontInfo(f().Label2(0)->font()).family(), "Orvane Letters");
}

// Labels sized to their text still grow with it, as the design face sets
// it: three digits are half as wide again as two, a blank before them adds
// less than a digit, and a name widens its label.
TEST_F(WindowLayout, LabelsSizedToTheirTextGrowWithIt)
{
    EXPECT_EQ(f().Label5(8)->text(), "180");
    EXPECT_EQ(f().Label5(8)->size(), QSize(72, 48));
    EXPECT_EQ(f().Label5(0)->text(), " 72");
    EXPECT_GT(f().Label5(0)->width(), 48);
    EXPECT_LT(f().Label5(0)->width(), 72);
    f().Label7->setText(QStringLiteral("山田花子"));
    EXPECT_EQ(f().Label7->box().size(), QSizeF(48, 12));  // four full-width characters
}

// This system has none of the design faces (design_face_test.cpp gives it
// one): the window asks for the cuts of the free faces, then the full ones.
TEST_F(WindowLayout, FontsAreAskedForByNameWithFreeFallbacksInPixels)
{
    const QFont heading = f().Label1->font();
    const QStringList gothic = {"Orvane Window Gothic", "IPAPGothic", "IPAGothic"};
    EXPECT_EQ(heading.families(), gothic);
    EXPECT_EQ(f().Label7->font().families(), gothic);
    EXPECT_EQ(f().Command1->font().families(), gothic);
    EXPECT_EQ(heading.pixelSize(), 29);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(f().Label5(0)->font().pixelSize(), 48);
    EXPECT_EQ(f().Label3(8)->font().pixelSize(), 27);
    EXPECT_EQ(f().Label6(0)->font().pixelSize(), 24);
    EXPECT_EQ(f().Command1->font().pixelSize(), 16);
    EXPECT_EQ(f().Check1(0)->font().pixelSize(), 12);
    EXPECT_EQ(f().Label2(0)->font().families(), QStringList({"Orvane Letters", "IPAPMincho", "IPAMincho"}));
}

// Text the cuts hold and text they lack (a pupil's name) is drawn pixel for
// pixel as the full faces draw it, in every face, size and stretch the
// window sets text in: the cuts keep the outlines, their hinting and the
// metrics, and the characters by which the renderer measures a face.
TEST_F(WindowLayout, TheCutFacesDrawAsTheFullFaces)
{
    std::vector<std::pair<QFont, QString>> faces;
    for (QLabel* label : f().findChildren<QLabel*>()) faces.emplace_back(label->font(), label->text());
    for (QAbstractButton* control : f().findChildren<QAbstractButton*>())
        faces.emplace_back(control->font(), control->text());
    for (auto [i, letter] : f().Label2) faces.emplace_back(letter->font(), letter->text());
    faces.emplace_back(f().Label7->font(), QString());
    const QString others = QStringLiteral(" 0123456789° 名前：Yamada 山田 花子 鷗外 Ｔａｒｏ ÅÉ");
    auto drawn = [](const QFont& font, const QString& text) {
        QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, 2 * QFontMetrics(font).height(),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, QFontMetrics(font).height()), text);
        return image;
    };
    for (const auto& [font, caption] : faces) {
        const QString full = font.families().first() == "Orvane Letters" ? "IPAPMincho" : "IPAPGothic";
        ASSERT_EQ(QFontInfo(font).family(), font.families().first()) << caption.toStdString();
        QFont whole = font;
        whole.setFamilies({full});
        ASSERT_EQ(QFontInfo(whole).family(), full);
        for (const QString& text : {caption, others}) {
            if (text.isEmpty()) continue;
            const QImage cut = drawn(font, text);
            EXPECT_TRUE(cut == drawn(whole, text)) << text.toStdString() << " in " << font.toString().toStdString();
            QImage blank(cut.size(), cut.format());
            blank.fill(Qt::white);
            EXPECT_TRUE(cut != blank) << "no ink for " << text.toStdString();
        }
    }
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

// A disabled check box or option button shows a grey caption, not only a
// grey indicator: the darkest pixel of its caption is grey, not black.
TEST_F(WindowLayout, DisabledCaptionsAreGrey)
{
    auto darkestOfCaption = [&](QAbstractButton* control) {
        const QImage image = shown();
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = control->text();
        const QStyle::SubElement contents =
            qobject_cast<QRadioButton*>(control) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        const QRect caption = control->style()->subElementRect(contents, &option, control).translated(control->pos());
        int darkest = 255;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    constexpr int kGrey = 0x70, kBlackish = 0x40;
    EXPECT_GE(darkestOfCaption(f().Option1(3)), kGrey);  // the pens are off at start-up
    EXPECT_GE(darkestOfCaption(f().Option2(3)), kGrey);  // and so are the line colours
    click(f().Command5);
    EXPECT_LE(darkestOfCaption(f().Option2(3)), kBlackish);
    EXPECT_GE(darkestOfCaption(f().Option1(3)), kGrey);
    click(f().Command3);
    EXPECT_LE(darkestOfCaption(f().Option1(3)), kBlackish);
    EXPECT_GE(darkestOfCaption(f().Option2(3)), kGrey);
    EXPECT_LE(darkestOfCaption(f().Check3), kBlackish);
    f().Check3->setEnabled(false);  // no check box is disabled by the program itself
    EXPECT_GE(darkestOfCaption(f().Check3), kGrey);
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

// The check boxes and option buttons that take clicks now.
std::vector<QAbstractButton*> EnabledBoxesAndOptions(Form1& form)
{
    std::vector<QAbstractButton*> controls;
    auto take = [&](QAbstractButton* control) {
        if (control->isVisible() && control->isEnabled()) controls.push_back(control);
    };
    for (const ControlArray<QCheckBox>* array : {&form.Check1, &form.Check2, &form.Check4, &form.Check5})
        for (auto [i, box] : *array) take(box);
    take(form.Check3);
    for (const ControlArray<QRadioButton>* array : {&form.Option1, &form.Option2})
        for (auto [i, option] : *array) take(option);
    return controls;
}

// Clicks at each point with a real mouse click and checks that exactly the
// control standing on top there (if any of `controls`) takes it: a check
// box's tick changes, an option button becomes selected. A point on a push
// button or outside the window is left out, as its click would switch a
// tool or reach no control.
void ExpectOnlyTheControlOnTopTakesClicks(Form1& form, QWindow* window, const std::vector<QAbstractButton*>& controls,
                                          const std::vector<QPoint>& points)
{
    for (const QPoint& p : points) {
        QWidget* const onTop = form.childAt(p);
        if (!form.rect().contains(p) || qobject_cast<QPushButton*>(onTop)) continue;
        auto* const expected = std::find(controls.begin(), controls.end(), onTop) != controls.end()
                                   ? static_cast<QAbstractButton*>(onTop)
                                   : nullptr;
        // An option that is selected already shows no change: select another.
        if (expected && qobject_cast<QRadioButton*>(expected) && expected->isChecked())
            for (QAbstractButton* other : controls)
                if (other != expected && qobject_cast<QRadioButton*>(other)) {
                    other->setChecked(true);
                    break;
                }
        std::vector<bool> before;
        for (QAbstractButton* c : controls) before.push_back(c->isChecked());
        QTest::mouseClick(window, Qt::LeftButton, {}, p);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            QAbstractButton* const c = controls[i];
            const bool changed = c->isChecked() != before[i];
            // Selecting an option clears the one selected before.
            const bool clearedByTheGroup = expected && qobject_cast<QRadioButton*>(expected) && before[i] &&
                                           qobject_cast<QRadioButton*>(c);
            if (c == expected) {
                EXPECT_TRUE(changed && (qobject_cast<QCheckBox*>(c) || c->isChecked()))
                    << c->text().toStdString() << " takes no click at " << p.x() << ", " << p.y();
            } else if (!clearedByTheGroup) {
                EXPECT_FALSE(changed) << c->text().toStdString() << " at " << c->x() << ", " << c->y()
                                      << " takes a click at " << p.x() << ", " << p.y();
            }
        }
    }
}

// Points inside each control's box (its corners, the middle and the right
// end of its middle row, where a caption shorter than the box leaves
// room) and just outside it.
std::vector<QPoint> InsideAndJustOutside(const std::vector<QAbstractButton*>& controls)
{
    std::vector<QPoint> points;
    for (QAbstractButton* c : controls) {
        const QRect b = c->geometry();
        const int midX = b.left() + b.width() / 2, midY = b.top() + b.height() / 2;
        points.insert(points.end(), {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight(), {midX, midY},
                                     {b.right(), midY}, {b.left() - 1, midY}, {b.right() + 1, midY},
                                     {midX, b.top() - 1}, {midX, b.bottom() + 1}});
    }
    return points;
}

// A click anywhere in a check box's or option button's box takes it, not
// only one on its indicator or caption; where boxes overlap, the one on
// top takes it (among the option buttons the higher index).
TEST_F(WindowLayout, AClickAnywhereInAControlsBoxTakesIt)
{
    click(f().Command7);  // the auxiliary panel's boxes
    click(f().Command5);  // the line colours
    std::vector<QAbstractButton*> controls = EnabledBoxesAndOptions(f());
    ASSERT_EQ(controls.size(), 8u + 2 + 1 + 3 + 6 + 5);
    ExpectOnlyTheControlOnTopTakesClicks(f(), window, controls, InsideAndJustOutside(controls));
    click(f().Command3);  // the pens
    controls = EnabledBoxesAndOptions(f());
    ASSERT_EQ(controls.size(), 8u + 2 + 1 + 3 + 6 + 12);
    ExpectOnlyTheControlOnTopTakesClicks(f(), window, controls, InsideAndJustOutside(controls));
}

// Where a pupil clicked and nothing happened: right of "angle", and over
// the pens 黄 and 紫 right of their captions.
TEST_F(WindowLayout, ClicksRightOfShortCaptionsTakeTheirControls)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(926, 126));
    EXPECT_TRUE(f().Check2(0)->isChecked());
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(926, 105));
    EXPECT_FALSE(f().Check2(0)->isChecked());
    click(f().Command3);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(716, 32));
    EXPECT_TRUE(f().Option1(1)->isChecked());
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(836, 32));
    EXPECT_TRUE(f().Option1(9)->isChecked());
    EXPECT_EQ(f().toolState.penColor, 13);  // 紫, the pen takes its colour
}

}  // namespace
