#pragma once

#include "platform/db/connection.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "support/erpbackend.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>

#include <functional>

#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* os);

// A small client table, written afresh for each test, behind the connection "Data_Base" on
// the backend of the test's parameter, with message boxes and the exception hook replaced by
// recorders.
class BancoTeste : public ::testing::TestWithParam<testsupport::Backend>
{
protected:
    void SetUp() override;

    void Executa(const QString& sql);

    // Runs roteiro inside the modal loop of dialogo once it shows (after the events the
    // showing queued); a dialog still open 10 s later is cancelled so no test hangs.
    static void AoMostrar(QDialog& dialogo, std::function<void()> roteiro);

    // Types texto over the line edit's text and presses tecla there.
    static void Digita(QLineEdit* caixa, const QString& texto, Qt::Key tecla = Qt::Key_Return);
    static void ClicaTitulo(QTableView* grade, int coluna);
    static void DuploClique(QTableView* grade, int linha, int coluna = 1);

    db::Connection m_conexao;
    ui::ScriptedMessageBoxes m_mensagens;
    ui::RecordingExceptionHook m_erros;
};

// The client statement with display aliases the report's lookups use.
extern const QString sqlClientes;
