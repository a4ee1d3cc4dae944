/*
 * Finds or creates the QApplication, then builds the main window, which needs one to exist.
 */
#include "ModuleApplication.h"

#include <QApplication>

ModuleApplication* Application = nullptr;

namespace {

// QApplication keeps references to its argument count and vector, so they have static storage.
int argumentCount = 1;
char programName[] = "ven118";
char* arguments[] = {programName, nullptr};

} // namespace

ModuleApplication::ModuleApplication()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_ownApplication = std::make_unique<QApplication>(argumentCount, arguments);
    m_mainWindow = std::make_unique<QWidget>();
    m_mainWindow->setObjectName(QStringLiteral("Application"));
    m_mainWindow->setAttribute(Qt::WA_DontShowOnScreen);
}

// Members go in reverse order: the main window before the QApplication it needs.
ModuleApplication::~ModuleApplication() = default;
