#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QApplication;

// The module's application object: the host's QApplication, or one of our own when the host
// has none, and the hidden main window that owns every window of the module and the data
// module. Destroying it destroys whatever it still owns.
class ModuleApplication
{
public:
    ModuleApplication();
    ~ModuleApplication();

    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    // The hidden main window, the owner of the module's windows and data module.
    QWidget* mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<QApplication> m_ownApplication;
    std::unique_ptr<QWidget> m_mainWindow;
};

// The one application object, alive from the library's load to its unload.
extern ModuleApplication* Application;
