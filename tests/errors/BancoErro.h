#pragma once

#include "data/U_Datamodule_Library.h"
#include "platform/ui/testing/fakeclock.h"
#include "platform/ui/testing/recordingclipboard.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "platform/ui/testing/scriptedprintdialogs.h"
#include "support/erpbackend.h"

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os);

// Runs a script inside the modal loop of each dialog window that shows, in the order they
// show; a window shown with no script left fails the test and is closed, as is one that
// its script leaves open for 10 s.
class RoteiroJanelas : public QObject
{
public:
    RoteiroJanelas();
    ~RoteiroJanelas() override;

    void Quando(std::function<void(QDialog&)> roteiro) { m_roteiros.push_back(std::move(roteiro)); }
    // Object names of the windows shown so far.
    const QStringList& Mostradas() const { return m_mostradas; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::deque<std::function<void(QDialog&)>> m_roteiros;
    QStringList m_mostradas;
};

// An ERP database on the backend of the test's parameter behind "Data_Base", shared by the
// program's tests: companies 2 (an accented name) and 7, three error messages of the firm's
// kind, the server clock fixed at 15/12/2026 10:30, no recorded inconsistency. The local
// clock, message boxes, clipboard and print dialogs are stand-ins.
class BancoErro : public testing::TestWithParam<testsupport::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool Servidor() const { return GetParam() == testsupport::Backend::PostgreSQL; }

    void Executa(const QString& sql);
    // First column of the first row ("<null>" for NULL).
    QString Valor(const QString& sql);
    int Inconsistencias()
    {
        return Valor(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao")).toInt();
    }
    // An inconsistency the accounting found and keeps until it is recorded or cleared.
    void Adiciona(int empresa, const QString& data, int chave, const QString& especie,
                  const QString& documento, const QString& descricao);

    QTemporaryDir m_pasta;
    testsupport::ErpDatabase* m_banco = nullptr;
    ui::FakeClock m_relogio{QDateTime(QDate(2026, 12, 16), QTime(8, 15))};
    ui::ScriptedMessageBoxes m_caixas;
    ui::RecordingClipboard m_areaTransferencia;
    ui::ScriptedPrintDialogs m_impressoras;
    std::unique_ptr<TDataModule_Library> m_modulo;
    std::unique_ptr<RoteiroJanelas> m_janelas;
};
