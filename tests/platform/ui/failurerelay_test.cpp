/*
 * Checks how a failure raised inside a focus change gets back to the code that caused the change,
 * instead of being presented at once. A line edit runs its exit handling under runGuarded(), which
 * catches the exception; a live FailureRelay keeps it until rethrow() is called. Without a relay,
 * or when the relay ends with the failure still in it, the exception goes to the installed hook,
 * recorded here. The relay therefore has to exist before the focus moves.
 */
#include "platform/ui/abort.h"
#include "platform/ui/failurerelay.h"
#include "platform/ui/guard.h"
#include "platform/ui/testing/recordingexceptionhook.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A field whose exit handling Qt runs from inside a focus change.
class ExitField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Empty until a test sets it, in which case leaving the field does nothing more.
    std::function<void()> onExit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // The exception must not travel up through Qt's event delivery, so it is caught here,
        // after the base class has finished its own handling.
        ui::runGuarded(this, [this] {
            if (onExit)
                onExit();
        });
    }
};

class FailureRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_field = new ExitField(&m_window);
        layout->addWidget(m_field);
        layout->addWidget(new QLineEdit(&m_window));
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        // Focus is given only in an active window, so the tests cannot start before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_field->setFocus();
        ASSERT_TRUE(m_field->hasFocus());
    }

    // Leaves the focused control, as a toolbar click does before running its action.
    void leaveFocusedControl() { m_window.focusWidget()->clearFocus(); }

    // Declared before the window, so it is installed before the window exists and outlives it.
    ui::RecordingExceptionHook m_hook;
    QWidget m_window;
    ExitField* m_field = nullptr;
};

TEST_F(FailureRelayTest, FailureOfExitHandlingReachesTheCallerAfterTheFocusChange)
{
    m_field->onExit = [] { throw std::runtime_error("ORA-01722: número inválido"); };
    ui::FailureRelay relay;
    leaveFocusedControl();
    // The focus change was completed although the handler threw.
    EXPECT_FALSE(m_field->hasFocus());
    EXPECT_TRUE(relay.failed());
    EXPECT_TRUE(m_hook.entries().empty());
    try {
        relay.rethrow();
        FAIL() << "nothing rethrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ORA-01722: número inválido");
    }
    // Rethrowing empties the relay, so the same failure is not presented again when it ends.
    EXPECT_FALSE(relay.failed());
}

TEST_F(FailureRelayTest, SilentAbortTravelsToo)
{
    m_field->onExit = [] { throw ui::Abort(); };
    ui::FailureRelay relay;
    leaveFocusedControl();
    // An abort is kept like any other exception and arrives with its own type.
    EXPECT_THROW(relay.rethrow(), ui::Abort);
}

TEST_F(FailureRelayTest, CompletedExitHandlingRethrowsNothing)
{
    bool exited = false;
    m_field->onExit = [&] { exited = true; };
    ui::FailureRelay relay;
    leaveFocusedControl();
    EXPECT_TRUE(exited);
    EXPECT_NO_THROW(relay.rethrow());
}

TEST_F(FailureRelayTest, WithoutRelayTheFailureGoesToTheHook)
{
    m_field->onExit = [] { throw std::runtime_error("exit failed"); };
    leaveFocusedControl();
    EXPECT_EQ(m_hook.texts(), QStringList({"exit failed"}));
}

TEST(FailureRelayRulesTest, FailureNeverRethrownIsPresentedWhenTheRelayEnds)
{
    ui::RecordingExceptionHook hook;
    {
        ui::FailureRelay relay;
        ui::runGuarded(nullptr, [] { throw std::runtime_error("forgotten"); });
        // Still held by the relay; the hook gets it when the scope below closes.
        EXPECT_TRUE(hook.entries().empty());
    }
    EXPECT_EQ(hook.texts(), QStringList({"forgotten"}));
}

TEST(FailureRelayRulesTest, SecondFailureGoesToTheOuterRelay)
{
    ui::RecordingExceptionHook hook;
    ui::FailureRelay outer;
    {
        ui::FailureRelay inner;
        ui::runGuarded(nullptr, [] { throw std::runtime_error("first"); });
        // The inner relay already holds "first" and keeps just one failure, so this one passes to
        // the outer relay and not to the hook.
        ui::runGuarded(nullptr, [] { throw std::runtime_error("second"); });
        EXPECT_THROW(inner.rethrow(), std::runtime_error);
    }
    EXPECT_TRUE(outer.failed());
    EXPECT_TRUE(hook.entries().empty());
    EXPECT_THROW(outer.rethrow(), std::runtime_error);
}

} // namespace
