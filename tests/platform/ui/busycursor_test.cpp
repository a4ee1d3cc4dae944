/*
 * Checks that a busy cursor lasts exactly as long as its scope, also when an exception leaves it
 * or when scopes are nested.
 */
#include "platform/ui/busycursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Gives the arrow when no override is set, so the null pointer is never followed.
Qt::CursorShape shown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(BusyCursorTest, ComesBackWhenTheWorkFails)
{
    EXPECT_THROW(
        {
            ui::BusyCursor busy;
            EXPECT_EQ(shown(), Qt::WaitCursor);
            throw std::runtime_error("ORA-01013");
        },
        std::runtime_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursorTest, NestedCursorKeepsTheOuterOneBusy)
{
    {
        ui::BusyCursor outer;
        {
            ui::BusyCursor inner;
        }
        EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
