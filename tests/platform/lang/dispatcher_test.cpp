/*
 * Checks how the dispatcher keeps a language number, a name and a change signal in step. Numbers
 * count from one into the list of names, and setting the current number again signals nothing. A
 * number outside the list is still stored and signalled, while the last valid name stays.
 */
#include "platform/lang/dispatcher.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QStringList kNames{"Portuguese", "Spanish", "English"};

TEST(DispatcherTest, StartsOnTheFirstLanguage)
{
    lang::Dispatcher dispatcher(kNames);
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.languageCount(), 3);
    EXPECT_EQ(dispatcher.languageName(), "Portuguese");
}

TEST(DispatcherTest, SettingTheCurrentNumberSignalsNothing)
{
    lang::Dispatcher dispatcher(kNames);
    QSignalSpy spy(&dispatcher, &lang::Dispatcher::activeLanguageChanged);
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(spy.count(), 0);
    dispatcher.setActiveLanguage(3);
    dispatcher.setActiveLanguage(3);
    // Two calls with 3 give one signal, since the second finds 3 already active.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(dispatcher.languageName(), "English");
}

// Any number is recorded and passed on; the name follows only numbers within the list.
TEST(DispatcherTest, NumbersOutsideTheListAreRecordedButKeepTheName)
{
    struct Case
    {
        int language;
        const char* name;
    };
    // The order matters: 5, 0, -1 and 4 come after 2, so each must keep Spanish. No number repeats
    // the one before it, so each step signals once.
    const Case cases[] = {{2, "Spanish"}, {5, "Spanish"}, {0, "Spanish"},   {-1, "Spanish"},
                          {4, "Spanish"}, {3, "English"}, {1, "Portuguese"}};
    lang::Dispatcher dispatcher(kNames);
    QSignalSpy spy(&dispatcher, &lang::Dispatcher::activeLanguageChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(dispatcher.activeLanguage(), c.language);
        EXPECT_EQ(dispatcher.languageName(), c.name);
        // Taking the signal out leaves the spy empty, so each case reads its own.
        EXPECT_EQ(spy.takeFirst().at(0).toInt(), c.language);
    }
}

TEST(DispatcherTest, NeedsAtLeastOneLanguage)
{
    EXPECT_THROW(lang::Dispatcher{QStringList()}, std::invalid_argument);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
