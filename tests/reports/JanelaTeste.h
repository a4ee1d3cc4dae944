#pragma once

#include "reports/U_RConferenciaExpedicaoRastreio.h"

#include "data/InstallationSettings.h"
#include "data/U_Datamodule_Library.h"
#include "framework/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/GradePesquisa.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/testing/fakeclock.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/scriptedmessageboxes.h"
#include "support/erpbackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const QString& text, std::ostream* out);

// The window as the run flow sees it: its private steps within reach.
class Janela : public TF_RConferenciaExpedicaoRastreio
{
public:
    using TF_RConferenciaExpedicaoRastreio::AbreConsulta;
    using TF_RConferenciaExpedicaoRastreio::TF_RConferenciaExpedicaoRastreio;
};

// One optional row of the panel, by name.
struct Linha
{
    const char* nome;
    QCheckBox* marca;
    TNumEdit* campo;
    QToolButton* botao;
    QLabel* descricao;
    QString todos;
};

// The report window over a small ERP database (JanelaTeste.cpp), with the lookup dialog,
// a fake clock at 31/03/2026 10:00, scripted message boxes and a recording exception hook.
class ReportWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        db::Session::defaultSession().setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    }

    // A fresh ERP database with the data below on Banco(), the data module on it, the lookup
    // and the window.
    void SetUp() override;
    // The backend of the database; native SQLite unless a suite runs on several.
    virtual testsupport::Backend Banco() const { return testsupport::Backend::NativeSqlite; }

    void TearDown() override
    {
        m_janela.reset();
        F_PesquisaGlobal5 = nullptr;
        m_pesquisa.reset();
        DataModule_Library = nullptr;
        m_modulo.reset();
        m_banco.reset();
    }

    void Mostra()
    {
        m_janela->show();
        QApplication::setActiveWindow(m_janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_janela.get()));
    }

    std::vector<Linha> Linhas() const
    {
        Janela& j = *m_janela;
        return {
            {"Cliente", j.cbCliente, j.nEditCliente, j.bCliente, j.LabelCliente, QStringLiteral("< Todos >")},
            {"Romaneio", j.cbRomaneio, j.nEditRomaneio, j.bRomaneio, j.LabelRomaneio,
             QStringLiteral("< Todos >")},
            {"NotaSaida", j.cbNotaSaida, j.nEditNotaSaida, j.bNotaSaida, j.LabelNotaSaida,
             QStringLiteral("< Todas >")},
            {"Produto", j.cbProduto, j.nEditProduto, j.bProduto, j.LabelProduto,
             QStringLiteral("< Todos >")}};
    }

    // Types texto into the field and leaves it with Tab, as a user does.
    void Digita(TNumEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // Runs roteiro inside the lookup's modal loop once it shows; a lookup still open 10 s
    // later is cancelled so no test hangs.
    void NaPesquisa(std::function<void(TF_PesquisaGlobal5&)> roteiro)
    {
        TF_PesquisaGlobal5* dialogo = m_pesquisa.get();
        QTimer::singleShot(0, dialogo, [dialogo, roteiro] {
            QCoreApplication::processEvents();
            if (dialogo->isVisible())
                roteiro(*dialogo);
        });
        QTimer::singleShot(10000, dialogo, [dialogo] {
            if (dialogo->isVisible()) {
                ADD_FAILURE() << "lookup left open";
                dialogo->reject();
            }
        });
    }

    // The statement the lookup got from the window, and the first column of its rows.
    struct Vista
    {
        QString sql;
        std::vector<qint64> linhas;
    };

    static Vista Ve(TF_PesquisaGlobal5& dialogo)
    {
        Vista vista{dialogo.Query().sql().value(1), {}};
        const QAbstractItemModel* modelo = dialogo.Grade()->model();
        for (int i = 0; i < modelo->rowCount(); ++i)
            vista.linhas.push_back(modelo->index(i, 0).data().toLongLong());
        return vista;
    }

    static void Escolhe(TF_PesquisaGlobal5& dialogo, int linha)
    {
        dialogo.Grade()->VaiParaLinha(linha);
        dialogo.findChild<QToolButton*>(QStringLiteral("B_OK"))->click();
    }

    // Opens a lookup through clique, picks row linha (cancels when -1) and gives what it saw.
    Vista Pesquisa(const std::function<void()>& clique, int linha = -1)
    {
        Vista vista;
        NaPesquisa([&](TF_PesquisaGlobal5& d) {
            vista = Ve(d);
            if (linha < 0)
                d.reject();
            else
                Escolhe(d, linha);
        });
        clique();
        return vista;
    }

    QTemporaryDir m_pasta;
    std::unique_ptr<testsupport::ErpDatabase> m_banco;
    ui::FakeClock m_relogio{QDateTime(QDate(2026, 3, 31), QTime(10, 0))};
    ui::ScriptedMessageBoxes m_mensagens;
    ui::RecordingExceptionHook m_erros;
    std::unique_ptr<TDataModule_Library> m_modulo;
    std::unique_ptr<TF_PesquisaGlobal5> m_pesquisa;
    std::unique_ptr<Janela> m_janela;
};
