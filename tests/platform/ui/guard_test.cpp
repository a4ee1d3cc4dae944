#include "platform/ui/abort.h"
#include "platform/ui/guard.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Fails while handling a failure, with a text of its own that must not take the place of the
// original error.
class ThrowingHook final : public ui::Installed<ui::ExceptionHook>
{
public:
    void handle(QObject*, const std::exception&) override { throw std::runtime_error("lost connection"); }
};

// Supplies member functions as slots: one that throws, and one that takes the signal's argument.
class Receiver : public QObject
{
public:
    void fail() { throw std::runtime_error("member failed"); }
    void take(bool checked) { m_checked = checked; }
    bool m_checked = false;
};

TEST(GuardTest, SilentAbortReachesNeitherHookNorMessageBox)
{
    ui::ScriptedMessageBoxes boxes;
    ui::RecordingExceptionHook hook;
    // False tells the caller that the action did not complete, even though an abort is reported
    // nowhere.
    EXPECT_FALSE(ui::runGuarded(nullptr, [] { throw ui::Abort(); }));
    EXPECT_TRUE(hook.entries().empty());
    EXPECT_TRUE(boxes.messages().empty());
}

TEST(GuardTest, OtherFailuresReachTheHookWithSenderAndText)
{
    ui::RecordingExceptionHook hook;
    QObject sender;
    EXPECT_FALSE(ui::runGuarded(&sender, [] { throw std::runtime_error("ORA-00942: tabela não existe"); }));
    // Something thrown that is not a std::exception has no text, so the hook gets "Unknown error"
    // for it.
    EXPECT_FALSE(ui::runGuarded(nullptr, [] { throw 42; }));
    EXPECT_TRUE(ui::runGuarded(nullptr, [] {}));
    // Two entries for three calls, as the successful one reports nothing.
    ASSERT_EQ(hook.entries().size(), 2u);
    EXPECT_EQ(hook.entries()[0].sender, &sender);
    EXPECT_EQ(hook.texts(), QStringList({"ORA-00942: tabela não existe", "Unknown error"}));
}

TEST(GuardTest, StandardHookShowsTheRawTextInAnErrorBox)
{
    ui::ScriptedMessageBoxes boxes;
    // No hook is installed here, so the standard one handles the failure and its box is caught by
    // the scripted boxes.
    ui::runGuarded(nullptr, [] { throw std::runtime_error("ORA-01017: invalid username"); });
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0].text, "ORA-01017: invalid username");
    EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::Error);
    EXPECT_EQ(boxes.messages()[0].buttons, ui::Buttons(ui::Button::Ok));
}

TEST(GuardTest, FailingHookFallsBackToTheStandardHookWithTheOriginalError)
{
    ui::ScriptedMessageBoxes boxes;
    ThrowingHook hook;
    EXPECT_FALSE(ui::runGuarded(nullptr, [] { throw std::runtime_error("ORA-03113"); }));
    EXPECT_EQ(boxes.texts(), QStringList({"ORA-03113"}));
}

TEST(GuardTest, NothingEscapesADirectSignalEmission)
{
    ui::RecordingExceptionHook hook;
    QPushButton button;
    Receiver receiver;
    ui::connectGuarded(&button, &QPushButton::clicked, &receiver, [] { throw std::runtime_error("lambda"); });
    ui::connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::fail);
    ui::connectGuarded(&button, &QPushButton::clicked, &receiver, [] { throw ui::Abort(); });
    ui::connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::take);
    // Makes click() send true, which the last slot stores.
    button.setCheckable(true);
    button.click();
    // Slots run in the order they were connected. Each failure ends its own slot alone, so take()
    // still runs after two errors and an abort.
    EXPECT_EQ(hook.texts(), QStringList({"lambda", "member failed"}));
    EXPECT_EQ(hook.entries()[0].sender, &button);
    EXPECT_TRUE(receiver.m_checked);
}

TEST(GuardTest, NothingEscapesTheEventLoop)
{
    ui::RecordingExceptionHook hook;
    QTimer timer;
    timer.setSingleShot(true);
    QObject context;
    ui::connectGuarded(&timer, &QTimer::timeout, &context, [] { throw std::runtime_error("queued"); });
    // Even with no delay the timer fires from the event loop, which QTRY_COMPARE runs until the
    // text arrives or time runs out.
    timer.start(0);
    QTRY_COMPARE(hook.texts(), QStringList({"queued"}));
}

TEST(GuardTest, SlotReceivesTheSignalsArguments)
{
    ui::RecordingExceptionHook hook;
    QLineEdit edit;
    QObject context;
    QStringList seen;
    ui::connectGuarded(&edit, &QLineEdit::textChanged, &context, [&](const QString& text) {
        seen << text;
        if (text == "x")
            throw std::runtime_error("refused x");
    });
    // Each setText() changes the text and so emits once. The slot notes "a" and "x" and throws for
    // the second, which shows that the argument arrived before the failure.
    edit.setText("a");
    edit.setText("x");
    EXPECT_EQ(seen, QStringList({"a", "x"}));
    EXPECT_EQ(hook.texts(), QStringList({"refused x"}));
}

TEST(GuardTest, StandInsPutBackThePreviousHook)
{
    {
        ui::RecordingExceptionHook outer;
        {
            ui::RecordingExceptionHook inner;
            // The newest hook is the current one, and destroying it must bring back the one
            // before, down to the standard hook.
            EXPECT_EQ(&ui::ExceptionHook::current(), &inner);
        }
        EXPECT_EQ(&ui::ExceptionHook::current(), &outer);
    }
    EXPECT_EQ(&ui::ExceptionHook::current(), &ui::ExceptionHook::standard());
}

TEST(GuardTest, ConnectionEndsWithItsContext)
{
    ui::RecordingExceptionHook hook;
    QPushButton button;
    {
        QObject context;
        ui::connectGuarded(&button, &QPushButton::clicked, &context,
                           [] { throw std::runtime_error("late"); });
    }
    // The context is gone and the connection with it, so the slot that would throw does not run.
    button.click();
    EXPECT_TRUE(hook.entries().empty());
}

} // namespace
