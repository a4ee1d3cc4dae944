#include <gtest/gtest.h>

#include <QGuiApplication>

// Fonts and images need a GUI application; ctest runs it on the offscreen platform.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
