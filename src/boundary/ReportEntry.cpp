/*
 * Creates the report window for the host's call and shows it modal or modeless. Modal, the call
 * lasts until the window closes; modeless, it returns at once and the window stays with the
 * module's main window.
 */
#include "Library.h"
#include "ModuleApplication.h"
#include "ven118_exports.h"

#include "data/U_Rotinas_Library.h"
#include "platform/ui/clock.h"
#include "platform/ui/messageboxes.h"
#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include <QDialog>

namespace {

// Three hours, the largest gap between the server's and the local clock a modal report accepts.
constexpr qint64 clockToleranceMs = 3 * 3600 * 1000;

} // namespace

void VEN118_CALL Ex_F_RConferenciaExpedicaoRastreio(std::uint32_t, std::uint32_t modal)
{
    // If the constructor throws, the pointer stays null instead of keeping an earlier window's
    // address.
    F_RConferenciaExpedicaoRastreio = nullptr;
    F_RConferenciaExpedicaoRastreio = new TF_RConferenciaExpedicaoRastreio(Application->mainWindow());
    // The mask drops the upper bits: 0x100 counts as modeless, 0x101 as modal.
    ShowReportForm(F_RConferenciaExpedicaoRastreio, (modal & 0xFF) != 0);
}

void ShowReportForm(QDialog* form, bool modal)
{
    const QDateTime server = GetDataServidor();
    const QDateTime local = ui::now();
    if (!modal) {
        form->show();
        return;
    }
    // Positive when the server is ahead. A gap of exactly three hours, 10,800,000 ms, still
    // passes.
    const qint64 gap = local.msecsTo(server);
    if (gap > clockToleranceMs || gap < -clockToleranceMs) {
        ui::messageBox(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       ui::Icon::Warning, ui::Button::Ok);
    } else {
        form->exec();
    }
    delete form;
}
