// The window for the keyboard and for screen readers: what the toolkit's
// accessibility interface reads, the Tab order walked with real key
// presses, Space on buttons and boxes, the arrow keys among the options,
// and the drawing area's focus.
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

QString Read(QObject* object, QAccessible::Text what)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(what) : QStringLiteral("<no accessible interface>");
}

QAccessible::State StateOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object)->state();
}

QString Caption(QWidget* widget)
{
    return Read(widget, QAccessible::Name) + QStringLiteral(" (") + Read(widget, QAccessible::Description) + ')';
}

class KeyboardAndScreenReader : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window, Qt::Key(k), modifiers); }

    // Tabs until the control has focus; false when a whole round never reached it.
    bool tabTo(QWidget* control)
    {
        for (int i = 0; i < 80 && focused() != control; ++i) key(Qt::Key_Tab);
        return focused() == control;
    }
};

// Every name says what its control is for without the controls around it,
// and no two are alike; the captions on screen stay as they are.
TEST_F(KeyboardAndScreenReader, EveryControlHasANameOfItsOwnThatStandsAlone)
{
    std::set<QString> heard;
    for (QAbstractButton* control : f().findChildren<QAbstractButton*>()) {
        const QString name = Read(control, QAccessible::Name);
        EXPECT_TRUE(heard.insert(name).second) << "twice: " << name.toStdString();
        if (qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(name, control->text());
        }
    }
    EXPECT_EQ(heard.size(), 7u + 8 + 2 + 1 + 3 + 6 + 12 + 5);
    struct Named { QAbstractButton* control; const char* caption; const char* name; };
    const Named named[] = {
        {f().Check1(0), "1", "直線 1"},
        {f().Check1(7), "8", "直線 8"},
        {f().Check2(0), "angle", "角の大きさを表示（angle）"},
        {f().Check2(1), "ANGLE", "合計を表示（ANGLE）"},
        {f().Check3, "nonClear", "跡を残す（nonClear）"},
        {f().Check4(0), "辺ＡＢ", "平行線 辺ＡＢ"},
        {f().Check5(5), "半直線ＡＣ", "延長線 半直線ＡＣ"},
        {f().Option1(4), "赤", "メモ 太字 赤"},
        {f().Option1(0), "赤", "メモ 細字 赤"},
        {f().Option1(7), "消しゴム", "メモ 太字 消しゴム"},
        {f().Option1(9), "紫", "メモ 細字 紫"},
        {f().Option2(0), "赤", "直線の色 赤"},
        {f().Option2(3), "黒", "直線の色 黒"},
    };
    for (const Named& n : named) {
        EXPECT_EQ(Read(n.control, QAccessible::Name), QString::fromUtf8(n.name));
        EXPECT_EQ(n.control->text(), QString::fromUtf8(n.caption));
    }
    EXPECT_EQ(Read(f().Check3, QAccessible::Description), "頂点を動かしたときに前の扇形を残す");
}

// The window is a frame and the drawing area a canvas; each readout value
// reads in degrees as speech says them (speech drops ∠ and °), without the
// blank that pads its caption, labelled by the name beside it, and reads
// nothing while hidden; the degree signs are not objects of their own.
TEST_F(KeyboardAndScreenReader, TheWindowTheDrawingAreaAndTheReadoutsTellWhatTheyAre)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Orvane (by Tellimo)");
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(f().gamen);
    EXPECT_EQ(area->role(), QAccessible::Canvas);
    EXPECT_EQ(area->text(QAccessible::Name), "作図エリア");
    EXPECT_TRUE(area->state().focusable);

    click(f().Check2(0));
    click(f().Check2(1));
    struct Readout { int k; const char* label; const char* name; };
    for (const Readout r : {Readout{0, "角Ａ", "72度"}, Readout{1, "角Ｂ", "45度"}, Readout{2, "角Ｃ", "63度"}, Readout{8, "合計", "180度"}}) {
        QAccessibleInterface* value = QAccessible::queryAccessibleInterface(f().Label5(r.k));
        EXPECT_EQ(value->text(QAccessible::Name), QString::fromUtf8(r.name));
        const auto labels = value->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << r.label;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString::fromUtf8(r.label));
    }
    click(f().Check2(0));
    for (int k : {0, 1, 2}) EXPECT_EQ(Read(f().Label5(k), QAccessible::Name), "非表示");
    EXPECT_EQ(Read(f().Label5(8), QAccessible::Name), "180度");
    EXPECT_EQ(f().Label3(0)->text(), "∠Ａ");

    int degreeSigns = 0, children = window->childCount();
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(window->indexOfChild(child), i);
        if (child->text(QAccessible::Name) == QStringLiteral("°")) ++degreeSigns;
    }
    EXPECT_EQ(degreeSigns, 0);
    EXPECT_GT(children, 50);
    EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(f().Label6(0))), -1);
}

// A control claims to control only what it does control: the window, to
// which every click goes, is not one of those.
TEST_F(KeyboardAndScreenReader, NoControlClaimsToControlTheWindow)
{
    for (QWidget* control : f().findChildren<QAbstractButton*>()) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control);
        for (const auto& [other, relation] : button->relations(QAccessible::Controlled))
            ADD_FAILURE() << button->text(QAccessible::Name).toStdString() << " controls "
                          << other->text(QAccessible::Name).toStdString();
    }
}

class DrawingAreaDescription;
struct DescriptionCase {
    const char* name;
    std::function<void(DrawingAreaDescription&)> act;
    const char* description;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

class DrawingAreaDescription : public KeyboardAndScreenReader, public testing::WithParamInterface<DescriptionCase> {
public:
    using KeyboardAndScreenReader::click;
    using KeyboardAndScreenReader::drag;
    void keyOnArea(std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_TRUE(tabTo(f().gamen));
        for (Qt::Key k : keys) key(k, modifiers);
    }
    Form1& window() { return f(); }
};

// The drawing area tells the vertex the keys move and the angles and total
// of every measurement, each group only while its readouts show: with them
// hidden the pupil guesses first, by ear too.
TEST_P(DrawingAreaDescription, TellsTheChosenVertexAndOnlyTheReadoutsThatShow)
{
    GetParam().act(*this);
    EXPECT_EQ(Read(f().gamen, QAccessible::Description).toStdString(), GetParam().description);
}

const char* const kNoVertex = "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。";

INSTANTIATE_TEST_SUITE_P(Screens, DrawingAreaDescription, testing::Values(
    DescriptionCase{"AtStartEverythingHidden", [](auto&) {},
                    "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角の大きさは非表示、合計は非表示"},
    DescriptionCase{"AnglesShown", [](auto& t) { t.click(t.window().Check2(0)); },
                    "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角Ａ 72度、角Ｂ 45度、角Ｃ 63度、合計は非表示"},
    DescriptionCase{"TotalShown", [](auto& t) { t.click(t.window().Check2(1)); },
                    "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角の大きさは非表示、合計 180度"},
    DescriptionCase{"BMovedByKeysEverythingShown",
                    [](auto& t) {
                        t.click(t.window().Check2(0));
                        t.click(t.window().Check2(1));
                        t.keyOnArea({Qt::Key_2});
                        t.keyOnArea({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Qt::ShiftModifier);
                    },
                    "頂点Ｂを選択中（横 190、縦 500）。角Ａ 67度、角Ｂ 49度、角Ｃ 64度、合計 180度"},
    DescriptionCase{"BMovedByKeysReadoutsHidden",
                    [](auto& t) {
                        t.keyOnArea({Qt::Key_2});
                        t.keyOnArea({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Qt::ShiftModifier);
                    },
                    "頂点Ｂを選択中（横 190、縦 500）。角の大きさは非表示、合計は非表示"},
    DescriptionCase{"CDraggedByTheMouseThenTheResetAnglesShown",
                    [](auto& t) {
                        t.click(t.window().Check2(0));
                        t.drag({600, 485}, {640, 405});
                        t.click(t.window().Command1);  // unticks the boxes, too
                        t.click(t.window().Check2(0));
                    },
                    "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角Ａ 72度、角Ｂ 45度、角Ｃ 63度、合計は非表示"},
    DescriptionCase{"TheMemoPenOn", [](auto& t) { t.click(t.window().Command3); },
                    "メモの間は、キーで頂点を動かせません。角の大きさは非表示、合計は非表示"},
    DescriptionCase{"TheLineToolOnTotalShown",
                    [](auto& t) {
                        t.click(t.window().Check2(1));
                        t.click(t.window().Command5);
                    },
                    "直線の間は、キーで頂点を動かせません。角の大きさは非表示、合計 180度"},
    DescriptionCase{"LetGoByEscape",
                    [](auto& t) {
                        t.click(t.window().Check2(0));
                        t.keyOnArea({Qt::Key_3, Qt::Key_Up, Qt::Key_Escape});
                    },
                    "頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角Ａ 72度、角Ｂ 45度、角Ｃ 63度、合計は非表示"}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

// The values follow every measurement, a mouse drag's too.
TEST_F(KeyboardAndScreenReader, TheDrawingAreaDescribesEveryMeasurement)
{
    click(f().Check2(0));
    click(f().Check2(1));
    drag({150, 500}, {250, 420});
    const auto value = [&](int k) { return f().Label5(k)->text().trimmed(); };
    const QString expected = QString::fromUtf8(kNoVertex)
                           + QStringLiteral("角Ａ %1度、角Ｂ %2度、角Ｃ %3度、合計 %4度").arg(value(0), value(1), value(2), value(8));
    EXPECT_EQ(Read(f().gamen, QAccessible::Description).toStdString(), expected.toStdString());
    EXPECT_NE(value(1), "45");
}

// メモ, 直線 and 方眼 show by a bold caption that their tool or view is on;
// screen readers get the same as the checked state of a check box.
TEST_F(KeyboardAndScreenReader, ToolButtonsAreCheckBoxesCheckedWhileTheirCaptionIsBold)
{
    Form1& w = f();
    const std::vector<QPushButton*> tools{w.Command3, w.Command5, w.Command4};
    auto expectState = [&](const char* when, std::initializer_list<bool> checked) {
        auto on = checked.begin();
        for (QPushButton* tool : tools) {
            const QAccessible::State state = StateOf(tool);
            EXPECT_TRUE(state.checkable) << when;
            EXPECT_EQ(state.checked, *on) << tool->text().toStdString() << " " << when;
            EXPECT_EQ(tool->font().bold(), *on++) << tool->text().toStdString() << " " << when;
        }
    };
    for (QPushButton* tool : tools) EXPECT_EQ(QAccessible::queryAccessibleInterface(tool)->role(), QAccessible::CheckBox);
    expectState("at start", {false, false, true});
    click(w.Command3);
    expectState("with the memo pen on", {true, false, true});
    click(w.Command3);
    expectState("with the memo pen off again", {false, false, true});
    click(w.Command5);
    click(w.Command4);
    expectState("with the line tool on and the grid off", {false, true, false});
    click(w.Command3);
    expectState("with the memo pen taking over", {true, false, false});
    click(w.Command1);
    expectState("after the reset", {false, false, true});
}

// 補助線 turns bold by rules of its own, so its bold says little; what it
// does is show and hide the auxiliary panel, and that is its expanded state.
TEST_F(KeyboardAndScreenReader, TheAuxiliaryButtonIsExpandedWhileItsPanelShows)
{
    auto expectExpanded = [&](const char* when, bool expanded) {
        const QAccessible::State state = StateOf(f().Command7);
        EXPECT_TRUE(state.expandable) << when;
        EXPECT_FALSE(state.checkable) << when;
        EXPECT_EQ(state.expanded, expanded) << when;
        EXPECT_EQ(state.collapsed, !expanded) << when;
        EXPECT_EQ(f().Check4(0)->isVisible(), expanded) << when;
    };
    expectExpanded("at start", false);
    click(f().Command7);
    expectExpanded("shown", true);
    click(f().Command3);
    click(f().Command3);  // the memo pen off while the panel shows turns 補助線 bold
    ASSERT_TRUE(f().Command7->font().bold());
    expectExpanded("bold, shown", true);
    click(f().Command1);  // the reset hides the panel and keeps the bold
    ASSERT_TRUE(f().Command7->font().bold());
    expectExpanded("bold, hidden by the reset", false);
}

// The states are told to screen readers only; on screen the buttons are
// push buttons as ever, never drawn sunken.
TEST_F(KeyboardAndScreenReader, ButtonsThatShowAStateLookLikeTheOtherButtons)
{
    for (QPushButton* button : {f().Command3, f().Command4, f().Command7}) {
        for (bool bold : {false, true}) {
            QFont font = button->font();
            font.setBold(bold);
            button->setFont(font);
            QPushButton plain(button->text(), &f());
            plain.setFont(font);
            plain.setGeometry(button->geometry());
            EXPECT_TRUE(button->grab().toImage() == plain.grab().toImage()) << button->text().toStdString() << " bold " << bold;
        }
    }
}

struct TabCase {
    const char* name;
    QPushButton* Form1::*tool;                           // clicked first, if any, to enable or show controls
    std::function<std::vector<QWidget*>(Form1&)> round;  // the stops, in order
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabOrder : public KeyboardAndScreenReader, public testing::WithParamInterface<TabCase> {};

// A whole round forwards with Tab and backwards with Shift+Tab, starting
// where the set-up left the focus.
TEST_P(TabOrder, GoesAlongTheTopRowThenTheDrawingAreaThenDownTheRightColumn)
{
    if (GetParam().tool) click(f().*GetParam().tool);
    const std::vector<QWidget*> round = GetParam().round(f());
    const auto start = std::find(round.begin(), round.end(), focused());
    ASSERT_NE(start, round.end()) << "the focus is not on a Tab stop";
    const std::size_t first = std::size_t(start - round.begin()), n = round.size();
    for (std::size_t i = 1; i <= n; ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(Caption(focused()).toStdString(), Caption(round[(first + i) % n]).toStdString()) << "Tab " << i;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Caption(focused()).toStdString(), Caption(round[(first + n - i) % n]).toStdString()) << "Shift+Tab " << i;
    }
}

std::vector<QWidget*> Row(std::initializer_list<QWidget*> widgets) { return widgets; }
template <class Array>
std::vector<QWidget*> Members(Array& array, std::initializer_list<int> indices)
{
    std::vector<QWidget*> members;
    for (int i : indices) members.push_back(array(i));
    return members;
}
std::vector<QWidget*> Join(std::initializer_list<std::vector<QWidget*>> parts)
{
    std::vector<QWidget*> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
std::vector<QWidget*> LineSlots(Form1& f) { return Members(f.Check1, {0, 1, 2, 3, 4, 5, 6, 7}); }
std::vector<QWidget*> RightColumn(Form1& f, std::vector<QWidget*> auxiliary = {})
{
    return Join({Row({f.Command1, f.gamen, f.Command4, f.Check2(0), f.Check2(1), f.Command7}), auxiliary,
                 Row({f.Check3, f.Command6, f.Command2})});
}

INSTANTIATE_TEST_SUITE_P(Screens, TabOrder, testing::Values(
    TabCase{"Initial",
            nullptr,
            [](Form1& f) { return Join({Row({f.Command5}), LineSlots(f), Row({f.Command3}), RightColumn(f)}); }},
    // The options of the set in use are one stop: the chosen one.
    TabCase{"MemoPen",
            &Form1::Command3,
            [](Form1& f) { return Join({Row({f.Command5}), LineSlots(f), Row({f.Command3, f.Option1(0)}), RightColumn(f)}); }},
    TabCase{"StraightLines",
            &Form1::Command5,
            [](Form1& f) { return Join({Row({f.Command5, f.Option2(3)}), LineSlots(f), Row({f.Command3}), RightColumn(f)}); }},
    TabCase{"AuxiliaryLines",
            &Form1::Command7,
            [](Form1& f) {
                return Join({Row({f.Command5}), LineSlots(f), Row({f.Command3}),
                             RightColumn(f, Join({Members(f.Check4, {0, 1, 2}), Members(f.Check5, {0, 1, 2, 3, 4, 5})}))});
            }}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST_F(KeyboardAndScreenReader, TheFirstStopHasTheFocusAtStartAndSpaceWorksButtonsAndBoxes)
{
    EXPECT_EQ(focused(), f().Command5);
    ASSERT_TRUE(tabTo(f().Command4));
    key(Qt::Key_Space);
    EXPECT_EQ(f().toolState.gridOn, 0);
    EXPECT_FALSE(f().Line2(0)->isVisible());
    ASSERT_TRUE(tabTo(f().Check2(0)));
    key(Qt::Key_Space);
    EXPECT_TRUE(f().Check2(0)->isChecked());
    EXPECT_TRUE(f().Label5(0)->isVisible());
    ASSERT_TRUE(tabTo(f().Command7));
    key(Qt::Key_Space);
    ASSERT_TRUE(tabTo(f().Check5(3)));  // shown by 補助線
    key(Qt::Key_Space);
    EXPECT_TRUE(f().Line6(3)->isVisible());
}

// The arrow keys choose within the options, as the toolkit has it for
// exclusive groups; the stop follows the choice from the pens to the line
// colours and back.
TEST_F(KeyboardAndScreenReader, TheArrowKeysChooseAnOptionAndTabComesBackToTheChosenOne)
{
    ASSERT_TRUE(tabTo(f().Command3));
    key(Qt::Key_Space);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), f().Option1(0));  // thin red, chosen on switching the pen on
    key(Qt::Key_Right);
    EXPECT_TRUE(f().Option1(1)->isChecked());  // thin yellow
    EXPECT_EQ(f().toolState.penColor, 14);
    key(Qt::Key_Up);
    EXPECT_TRUE(f().Option1(5)->isChecked());  // thick yellow
    EXPECT_EQ(f().surface.penWidth, 6);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), f().Command1);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), f().Option1(5));

    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), f().Command3);
    key(Qt::Key_Space);  // the pen off
    ASSERT_TRUE(tabTo(f().Command5));
    key(Qt::Key_Space);  // the straight-line tool on
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), f().Option2(3));  // black, chosen on switching the tool on
    key(Qt::Key_Left);
    EXPECT_TRUE(f().Option2(1)->isChecked());  // green
    EXPECT_EQ(f().toolState.lineColor, 10);
}

TEST_F(KeyboardAndScreenReader, TheDrawingAreaShowsARingWhileItHasTheFocus)
{
    const QPoint besideFrame = f().gamenFrame->geometry().topLeft() + QPoint(-1, 300);
    const QRgb background = f().palette().color(QPalette::Window).rgb();
    EXPECT_EQ(shown().pixel(besideFrame), background);
    ASSERT_TRUE(tabTo(f().gamen));
    EXPECT_EQ(shown().pixel(besideFrame), f().palette().color(QPalette::Highlight).rgb());
    key(Qt::Key_Space);  // Space means nothing on the drawing area
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    EXPECT_EQ(f().toolState.keyVertex, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(shown().pixel(besideFrame), background);
    // A click on the drawing area takes the focus there too, and with the
    // keyboard in use the ring shows.
    click(f().Command4);
    press(300, 300);
    release(300, 300);
    EXPECT_EQ(focused(), f().gamen);
    EXPECT_EQ(shown().pixel(besideFrame), f().palette().color(QPalette::Highlight).rgb());
    click(f().Command4);
    EXPECT_EQ(shown().pixel(besideFrame), background);
}

// The letters are texts of their own in the drawing area, where they stand,
// so that a reader's review of the screen finds them; the pupil's name too
// once it is written.
TEST_F(KeyboardAndScreenReader, TheLettersAreTextsOfTheDrawingAreaWhereTheyStand)
{
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(f().gamen);
    std::map<QString, QAccessibleInterface*> texts;
    for (int i = 0; i < area->childCount(); ++i) {
        QAccessibleInterface* child = area->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(area->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), area);
        EXPECT_EQ(child->role(), QAccessible::StaticText);
        texts[child->text(QAccessible::Name)] = child;
    }
    for (const char* letter : {"文字Ａ", "文字Ｂ", "文字Ｃ", "文字D", "文字Ｅ", "文字Ｆ", "文字Ｇ", "文字Ｐ", "文字Ｑ"})
        ASSERT_TRUE(texts.count(QString::fromUtf8(letter))) << letter;
    QAccessibleInterface* e = texts[QStringLiteral("文字Ｅ")];
    f().Label2(4)->move(300, 200);
    const QRect onScreen(f().gamen->mapToGlobal(QPoint(300, 200)), f().Label2(4)->box().size().toSize());
    EXPECT_EQ(e->rect(), onScreen);
    EXPECT_FALSE(e->state().invisible);
    EXPECT_EQ(area->childAt(onScreen.center().x(), onScreen.center().y()), e);
}

}  // namespace
