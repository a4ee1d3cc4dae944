/*
 * Prepares the client table for the lookup tests and works their dialogs as a user would. SetUp()
 * ties the connection name Data_Base to the backend of the test parameter, and Executa() finds the
 * connection by that name, so it needs SetUp() to have named it first. AoMostrar() queues a script
 * for the dialog's event loop, where the typing and clicking helpers can act on it.
 */
#include "BancoTeste.h"

#include "platform/db/query.h"
#include "support/erpdatabases.h"
#include "support/postgresserver.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

const QString sqlClientes = QStringLiteral(
    "select codigo as \"Código\", razao as \"Razão Social\", cidade as \"Cidade\" from clientes");

void BancoTeste::SetUp()
{
    if (GetParam() == testsupport::Backend::PostgreSQL) {
        VEN118_REQUIRE_POSTGRES();
    }
    const testsupport::ErpDatabase& banco = testsupport::programDatabases("").of(GetParam());
    m_conexao.setName(QStringLiteral("Data_Base"));
    m_conexao.setDriver(banco.driver());
    m_conexao.setParameters(banco.parameters());
    // The table of an earlier test may still be in the database.
    Executa(QStringLiteral("drop table if exists clientes"));
    Executa(QStringLiteral("create table clientes(codigo integer primary key, razao varchar(60),"
                           " cidade varchar(30), ativo integer, desde date)"));
    // The rows cover the awkward values: client 3 has no city and no date, 4 has accents and 5 a
    // quote. The day 15/12 occurs in two years, for clients 1 and 4.
    Executa(QStringLiteral("insert into clientes values"
                           " (1, 'ALFA LTDA', 'Santos', 1, '2026-12-15'),"
                           " (2, 'BETA COMERCIO', 'Campinas', 1, '2026-01-05'),"
                           " (3, 'GAMA ME', null, 0, null),"
                           " (4, 'Ação Distribuidora', 'Belém', 1, '2025-12-15'),"
                           " (5, 'D''OURO ALIMENTOS', 'Santos', 0, '2026-12-16')"));
}

void BancoTeste::Executa(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.execute();
}

void BancoTeste::AoMostrar(QDialog& dialogo, std::function<void()> roteiro)
{
    // Call this before the dialog's exec(), which blocks. With the dialog as context, a timer
    // still pending is dropped when the dialog is destroyed.
    QTimer::singleShot(0, &dialogo, [&dialogo, roteiro] {
        QCoreApplication::processEvents();
        if (dialogo.isVisible())
            roteiro();
    });
    QTimer::singleShot(10000, &dialogo, [&dialogo] {
        if (dialogo.isVisible()) {
            ADD_FAILURE() << "dialog left open";
            dialogo.reject();
        }
    });
}

void BancoTeste::Digita(QLineEdit* caixa, const QString& texto, Qt::Key tecla)
{
    caixa->setFocus();
    // Typing and insert() both replace the selection. An empty texto types nothing, so the old
    // text is still there when tecla is pressed.
    caixa->selectAll();
    // QTest types only ASCII; other text goes in as the box would take it from a paste.
    if (texto.toLatin1() == texto.toUtf8())
        QTest::keyClicks(caixa, texto);
    else
        caixa->insert(texto);
    QTest::keyClick(caixa, tecla);
}

void BancoTeste::ClicaTitulo(QTableView* grade, int coluna)
{
    QHeaderView* titulos = grade->horizontalHeader();
    // The click lands 5 pixels inside the column's left edge, at a position that already allows
    // for scrolling.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
}

void BancoTeste::DuploClique(QTableView* grade, int linha, int coluna)
{
    // A widget double click in QTest is the second click only.
    const QPoint ponto = grade->visualRect(grade->model()->index(linha, coluna)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}
