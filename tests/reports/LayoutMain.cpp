#include <QGuiApplication>

#include <gtest/gtest.h>

// The layouts measure and draw texts: they need a GUI application (offscreen under ctest).
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
