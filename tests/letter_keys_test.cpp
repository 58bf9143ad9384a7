// The letters moved by keys while the drawing area has the focus: a letter's
// own key chooses it, the arrow keys move it by 1 pixel, with Shift by 10,
// by the rule of a drop, and the drawing area's description says which
// letter and where.
#include "window_fixture.h"

#include <QAccessible>

#include <functional>
#include <vector>

namespace {

class LetterKeys : public WindowTest {
public:
    using WindowTest::f;
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->gamen->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), form->gamen);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window, k, modifiers); }
    QPointF letter(int i) { return f().Label2(i)->position(); }
    QString description()
    {
        return QAccessible::queryAccessibleInterface(f().gamen)->text(QAccessible::Description);
    }
};

struct LetterCase {
    const char* name;
    std::function<void(LetterKeys&)> before;  // before the letter's key
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    QPointF moved;  // how far letter D ends up from where it stood
};

class LetterKeyCases : public LetterKeys, public testing::WithParamInterface<LetterCase> {};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

// D, at (x, y), moved by the keys; its drop point is 10 px right of and
// 15 px below its top-left corner, as for a mouse drop.
TEST_P(LetterKeyCases, MoveLetterDAsADropWould)
{
    const LetterCase& c = GetParam();
    if (c.before) c.before(*this);
    key(Qt::Key_D);
    const QPointF start = letter(3);
    for (auto [k, modifiers] : c.keys) key(k, modifiers);
    EXPECT_EQ(letter(3) - start, c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LetterKeyCases,
    testing::Values(
        LetterCase{"ArrowsBy1", nullptr, {{Qt::Key_Right, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, {1, 2}},
        LetterCase{"ShiftArrowsBy10", nullptr, {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}},
                   {-10, -10}},
        LetterCase{"WithTheMemoPenOn", [](LetterKeys& t) { t.f().ToggleMemoMode(); }, {{Qt::Key_Right, Qt::ShiftModifier}},
                   {10, 0}},
        // The drop point would land on Ｅ, put 15 px right of D: a drop on
        // another letter moves nothing.
        LetterCase{"NotOntoAnotherLetter",
                   [](LetterKeys& t) {
                       const QPointF d = t.letter(3);
                       t.f().Label2(4)->move(float(d.x() + 15), float(d.y()));
                   },
                   {{Qt::Key_Right, Qt::ShiftModifier}},
                   {0, 0}},
        // Nor beyond the edge of the drawing area: 10 px to the left would
        // drop at x -5, one pixel lands at 4.
        LetterCase{"NotOutOfTheArea", [](LetterKeys& t) { t.f().Label2(3)->move(-5, 300); },
                   {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, {}}},
                   {-1, 0}},
        LetterCase{"EscapeLetsGo", nullptr, {{Qt::Key_Escape, {}}, {Qt::Key_Right, {}}}, {0, 0}},
        LetterCase{"AVertexKeyChoosesTheVertexInstead", nullptr, {{Qt::Key_2, {}}, {Qt::Key_Right, {}}}, {0, 0}}),
    [](const testing::TestParamInfo<LetterCase>& info) { return std::string(info.param.name); });

// Each letter's own key chooses it, and the description says which letter
// and where its top-left corner stands.
TEST_F(LetterKeys, TheLettersOwnKeyChoosesItAndTheDescriptionSaysWhere)
{
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_D, 3}, {Qt::Key_E, 4}, {Qt::Key_F, 5},
                                            {Qt::Key_G, 6}, {Qt::Key_P, 7}, {Qt::Key_Q, 8}};
    for (auto [k, i] : keys) {
        key(k);
        EXPECT_EQ(f().toolState.keyLetter, i + 1);
        const QPointF at = letter(i);
        EXPECT_TRUE(description().startsWith(QStringLiteral("文字%1を選択中（横 %2、縦 %3）。")
                                                  .arg(f().Label2(i)->text())
                                                  .arg(qRound(at.x()))
                                                  .arg(qRound(at.y()))))
            << description().toStdString();
    }
    key(Qt::Key_Q);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(description().contains(QStringLiteral("文字Ｑを選択中（横 %1、").arg(qRound(letter(8).x()))));
    // The focus going to another control lets go, as for a vertex.
    f().Command1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f().toolState.keyLetter, 0);
}

}  // namespace
