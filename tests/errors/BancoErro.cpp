/*
 * Prepares the database, the data module and the handling of modal windows for the tests of the
 * error windows. SetUp picks the backend's database, builds the module on it and then installs an
 * event filter on the application; TearDown undoes this in reverse. The filter pairs each dialog
 * that shows with the next queued script and runs it from inside the dialog's event loop, which
 * lets a test drive a window while the call that opened it is still blocked. The SQL helpers go
 * through the module's own connection, found by its name, so they share its session.
 */
#include "BancoErro.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/erpdatabases.h"
#include "support/erpsettings.h"
#include "support/postgresserver.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// The line break inside the ORA-01031 text is part of the stored message and gives the tests one
// that spans two lines.
const char* const kFixture = R"sql(
insert into main.erp_config values ('default_user', 'norva$admin'), ('fixed_date', '2026-12-15 10:30:00');
insert into norva_fis.empresa (codigo_empresa, razao_social) values (2, 'Laticínios são joão ltda'), (7, 'Sete');
insert into main.erro_mensagem values
  ('ORA-00001', 'Registro já cadastrado.'),
  ('ORA-01031', 'Você não tem permissão para esta operação.
Fale com o administrador.'),
  ('ORA-12899', 'O valor informado é maior do que o campo permite.');
)sql";

} // namespace

// GoogleTest finds this overload through the argument's namespace and uses it to print a QString
// as quoted text in failed comparisons.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

RoteiroJanelas::RoteiroJanelas()
{
    qApp->installEventFilter(this);
}

RoteiroJanelas::~RoteiroJanelas()
{
    qApp->removeEventFilter(this);
}

// Watches for windows being shown and returns false throughout, so the dialogs still receive their
// events.
bool RoteiroJanelas::eventFilter(QObject* watched, QEvent* event)
{
    auto* janela = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || janela == nullptr || !janela->isWindow())
        return false;
    m_mostradas << janela->objectName();
    // The script is taken when the window shows, not when it runs, so the pairing follows the
    // order of showing even if a second window opens before the first script starts.
    std::function<void(QDialog&)> roteiro;
    if (!m_roteiros.empty()) {
        roteiro = std::move(m_roteiros.front());
        m_roteiros.pop_front();
    }
    // The show event comes before the dialog's modal loop, so the script waits for a zero timer
    // that fires inside it. With the dialog as context, the timer is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, janela, [janela, roteiro] {
        QCoreApplication::processEvents();
        // The events just processed may already have closed the window.
        if (!janela->isVisible())
            return;
        if (roteiro) {
            roteiro(*janela);
            return;
        }
        // Without this close the modal loop would keep the whole test run waiting.
        ADD_FAILURE() << "unexpected window " << janela->objectName().toStdString();
        janela->done(QDialog::Rejected);
    });
    QTimer::singleShot(10000, janela, [janela] {
        if (janela->isVisible()) {
            ADD_FAILURE() << "window left open: " << janela->objectName().toStdString();
            janela->done(QDialog::Rejected);
        }
    });
    return false;
}

void BancoErro::SetUp()
{
    ASSERT_TRUE(m_pasta.isValid());
    if (Servidor()) {
        VEN118_REQUIRE_POSTGRES();
    }
    m_banco = &testsupport::programDatabases(kFixture).of(GetParam());
    // The database outlives the test, so rows recorded by an earlier one are removed.
    m_banco->execute(QStringLiteral("delete from norva_fis.inconsistencia_contabilizacao"));

    const InstallationSettings settings = testsupport::erpSettings(*m_banco, QStringLiteral("norva$admin"));
    m_modulo = std::make_unique<TDataModule_Library>(nullptr, settings);
    if (GetParam() == testsupport::Backend::QtSqlite)
        m_modulo->Database1->setParameters(m_modulo->Database1->parameters()
                                           << QStringLiteral("NATIVE SQLITE=FALSE"));
    m_janelas = std::make_unique<RoteiroJanelas>();
}

void BancoErro::TearDown()
{
    // The filter goes first, then the module.
    m_janelas.reset();
    m_modulo.reset();
}

void BancoErro::Executa(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.execute();
}

QString BancoErro::Valor(const QString& sql)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    query.open();
    if (query.isEmpty())
        return QStringLiteral("<no row>");
    return query.field(0).isNull() ? QStringLiteral("<null>") : query.field(0).asString();
}

void BancoErro::Adiciona(int empresa, const QString& data, int chave, const QString& especie,
                         const QString& documento, const QString& descricao)
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(
        QStringLiteral("select norva_fis_pkg_inconsistencia_contabil_adiciona(:empresa, :data, :chave,"
                       " :especie, :documento, :descricao)"));
    // Values are bound, not pasted in, so accents and quotes in the texts need no escaping.
    query.param(QStringLiteral("empresa")).setInteger(empresa);
    query.param(QStringLiteral("data")).setText(data);
    query.param(QStringLiteral("chave")).setInteger(chave);
    query.param(QStringLiteral("especie")).setText(especie);
    query.param(QStringLiteral("documento")).setText(documento);
    query.param(QStringLiteral("descricao")).setText(descricao);
    query.open();
}
