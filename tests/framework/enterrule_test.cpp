/*
 * Checks what the Enter key does in two kinds of window, TF_Print_Form5 and TF_Single_Form5. Each
 * test runs once per kind: the fixture creates the window with the parameter's factory, puts the
 * same five controls into it and shows it as the active window. The tests then send key presses
 * and look at focus, text and signals. Enter moves on from a single-line edit, steps through the
 * columns of a grid and stays an ordinary new line in a multi-line box.
 */
#include "framework/C_Form5.h"
#include "framework/C_Print_Form5.h"
#include "formtesting.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using framework::testing::showActive;

// The controls of a window under test, in tab order.
struct Controls
{
    QLineEdit* first;
    QLineEdit* second;
    QTableWidget* grid;
    QPlainTextEdit* memo;
    QLineEdit* last;
};

// The window must already have a layout, to which the controls are appended. They are owned by the
// window through content, so the returned pointers are valid only as long as the window lives.
Controls addControls(QDialog& window)
{
    auto* content = new QWidget(&window);
    auto* box = new QVBoxLayout(content);
    // Members in braces are initialised from left to right, and Qt's default tab order follows
    // creation, so the order written here is the tab order the tests rely on.
    Controls controls{new QLineEdit(content), new QLineEdit(content), new QTableWidget(2, 3, content),
                      new QPlainTextEdit(content), new QLineEdit(content)};
    for (QWidget* widget : std::initializer_list<QWidget*>{controls.first, controls.second, controls.grid,
                                                           controls.memo, controls.last})
        box->addWidget(widget);
    window.layout()->addWidget(content);
    window.setMinimumSize(500, 500);
    window.setMaximumSize(500, 500);
    return controls;
}

struct WindowKind
{
    const char* name;
    std::function<QDialog*()> create;
};

class EnterRuleTest : public ::testing::TestWithParam<WindowKind>
{
protected:
    void SetUp() override
    {
        // The controls are added before the window is shown, and the window has to be active or
        // setFocus would not give a control the keyboard focus.
        window.reset(GetParam().create());
        controls = addControls(*window);
        ASSERT_TRUE(showActive(*window));
    }

    std::unique_ptr<QDialog> window;
    Controls controls{};
};

TEST_P(EnterRuleTest, EnterInAnEditMovesToTheNextControlAndIsNotTyped)
{
    QSignalSpy returns(controls.first, &QLineEdit::returnPressed);
    controls.first->setFocus();
    controls.first->setText("12");
    QTest::keyClick(controls.first, Qt::Key_Return);
    EXPECT_TRUE(controls.second->hasFocus());
    EXPECT_EQ(controls.first->text(), "12");
    // No returnPressed means that the key was taken before the edit could handle it.
    EXPECT_EQ(returns.count(), 0);
    // The Enter key of the number pad has its own key code, so it is tried separately.
    QTest::keyClick(controls.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(controls.grid->hasFocus());
}

TEST_P(EnterRuleTest, EnterInTheLastControlWrapsPastTheToolBarToTheFirst)
{
    controls.last->setFocus();
    QTest::keyClick(controls.last, Qt::Key_Return);
    EXPECT_TRUE(controls.first->hasFocus());
}

TEST_P(EnterRuleTest, EnterInAGridSelectsTheNextColumnWrappingAndReachesTheGrid)
{
    QSignalSpy activated(controls.grid, &QTableWidget::activated);
    controls.grid->setFocus();
    controls.grid->setCurrentCell(1, 0);
    // The grid has three columns. From column 0 the key goes to 1 and 2, wraps to 0 and goes on to
    // 1, staying in row 1 throughout.
    const int expected[] = {1, 2, 0, 1};
    for (int column : expected) {
        QTest::keyClick(controls.grid, Qt::Key_Return);
        EXPECT_TRUE(controls.grid->hasFocus());
        EXPECT_EQ(controls.grid->currentRow(), 1);
        EXPECT_EQ(controls.grid->currentColumn(), column);
    }
    // Unlike in an edit, the key still reaches the grid: four presses give four activated signals.
    // The last one carries column 1, the column moved to, so the move comes before the signal.
    ASSERT_EQ(activated.count(), 4);
    EXPECT_EQ(activated.last().at(0).toModelIndex().column(), 1);
}

TEST_P(EnterRuleTest, EnterInAMultiLineBoxIsANewLine)
{
    controls.memo->setFocus();
    QTest::keyClicks(controls.memo, "a");
    QTest::keyClick(controls.memo, Qt::Key_Return);
    QTest::keyClicks(controls.memo, "b");
    EXPECT_TRUE(controls.memo->hasFocus());
    EXPECT_EQ(controls.memo->toPlainText(), "a\nb");
}

TEST_P(EnterRuleTest, OtherKeysReachTheControl)
{
    controls.first->setFocus();
    QTest::keyClicks(controls.first, "7,5");
    EXPECT_EQ(controls.first->text(), "7,5");
    EXPECT_TRUE(controls.first->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EnterRuleTest,
    ::testing::Values(WindowKind{"Print", [] { return static_cast<QDialog*>(new TF_Print_Form5); }},
                      WindowKind{"Single", [] { return static_cast<QDialog*>(new TF_Single_Form5); }}),
    [](const ::testing::TestParamInfo<WindowKind>& info) { return std::string(info.param.name); });

} // namespace
