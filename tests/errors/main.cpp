#include "platform/db/session.h"
#include "platform/report/formatsettings.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As the module sets them at start-up, and the separators of the firm's Portuguese settings.
    db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    report::FormatSettings::setProcess(report::FormatSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
