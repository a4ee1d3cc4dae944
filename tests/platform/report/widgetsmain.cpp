#include <gtest/gtest.h>

#include <QApplication>

// Printer and viewer tests need a widgets application; ctest runs it offscreen.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
