#include "hostfixture.h"

#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/query.h"
#include "platform/ui/testing/recordingexceptionhook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <optional>

namespace {

// The lookups' classes live in the loaded plug-in, which exports no type information for the
// sanitizer's dynamic type check.
__attribute__((no_sanitize("vptr"))) db::Query& queryOf(QDialog* dialog)
{
    return static_cast<TBasePesquisa*>(dialog)->Query();
}

__attribute__((no_sanitize("vptr"))) TParametrosPesquisa& parametersOf(QDialog* dialog)
{
    return static_cast<TF_PesquisaGlobal5Report*>(dialog)->parametrosPesquisa;
}

// The lookups the plug-in built while it loaded, driven through their own controls: the
// operator lists and every search step are the loaded library's, not a copy of the tests'.
class LookupsTest : public HostFixture, public testing::WithParamInterface<testsupport::Backend>
{
protected:
    testsupport::Backend backend() const override { return GetParam(); }

    void SetUp() override
    {
        HostFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        database().execute(
            QStringLiteral("drop table if exists pesquisa_literal;"
                           "create table pesquisa_literal (codigo integer, nome varchar(60))"));
        db::Query insert;
        insert.setDatabaseName(QStringLiteral("ERP"));
        insert.setSql(QStringLiteral("insert into pesquisa_literal values (:codigo, :nome)"));
        const QStringList nomes = {QStringLiteral("O'Brien; Filhos"), QStringLiteral("Desconto 50% à vista"),
                                   QStringLiteral("Desconto 500 ml"), QStringLiteral("Linha a_b"),
                                   QStringLiteral("Linha axb"),       QStringLiteral("Aspas \"duplas\"")};
        for (int i = 0; i < nomes.size(); ++i) {
            insert.param(QStringLiteral("codigo")).setInteger(i + 1);
            insert.param(QStringLiteral("nome")).setText(nomes[i]);
            insert.execute();
        }
        loadPlugin();
        m_plugin->DBSync(0, m_host.handle(), 0);
        // After the binding, which installs the exception window as the hook.
        m_errors.emplace();
    }

    void TearDown() override
    {
        m_errors.reset();
        HostFixture::TearDown();
    }

    QStringList errors() const { return m_errors->texts(); }

    static QDialog* lookup(const char* name)
    {
        return qobject_cast<QDialog*>(moduleObject(QString::fromLatin1(name)));
    }

    template <class T>
    static T* control(QDialog* dialog, const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

    // "Código" of every row the lookup's query holds after its search.
    static QList<int> codes(QDialog* dialog)
    {
        const db::Query& query = queryOf(dialog);
        QList<int> found;
        for (int row = 0; query.isActive() && row < query.recordCount(); ++row)
            found << query.value(row, 0).toInt();
        return found;
    }

    // Condition panel of generations 2 and 5: column "Nome", "Contendo", the text, then the
    // search button.
    static void searchContaining(QDialog* dialog, const char* button, const QString& text)
    {
        auto* columns = control<QComboBox>(dialog, "CB_Campo");
        columns->clear();
        columns->addItems({QStringLiteral("Código"), QStringLiteral("Nome")});
        columns->setCurrentIndex(1);
        auto* operators = control<QComboBox>(dialog, "CB_Operador");
        operators->setCurrentIndex(operators->findText(QStringLiteral("Contendo")));
        control<QLineEdit>(dialog, "E_Pesquisa")->setText(text);
        control<QAbstractButton>(dialog, button)->click();
    }

    std::optional<ui::RecordingExceptionHook> m_errors;
};

// A caller's statement as the lookups wrap it, one line per element.
const QStringList wrapped = {QStringLiteral("SELECT * FROM ("),
                             QStringLiteral("select codigo \"Código\", nome \"Nome\" from pesquisa_literal"),
                             QStringLiteral(") P"),
                             QStringLiteral("/* Clausula WHERE */"),
                             QStringLiteral("/* Clausula ORDER BY */"),
                             QStringLiteral("ORDER BY \"Código\"")};

struct LiteralCase
{
    const char* text;
    QList<int> codes;
};

// A quote or a semicolon is looked for as typed; a percent sign or an underscore is a
// wildcard, as in the ERP's other lookups.
const LiteralCase literalCases[] = {
    {"O'Brien;", {1}}, {"; filhos", {1}},   {"50%", {2, 3}},
    {"a_b", {4, 5}},   {"\"duplas\"", {6}}, {"desconto", {2, 3}},
};

TEST_P(LookupsTest, EveryOperatorListIsFilledWhenTheLibraryLoads)
{
    const struct
    {
        const char* lookup;
        const char* first;
    } lists[] = {{"F_PesquisaGlobal2", "Contendo"},
                 {"F_PesquisaGlobal5", "Iniciado"},
                 {"F_PesquisaGlobal5Report", "Iniciado"}};
    for (const auto& list : lists) {
        QDialog* dialog = lookup(list.lookup);
        ASSERT_NE(dialog, nullptr) << list.lookup;
        auto* operators = control<QComboBox>(dialog, "CB_Operador");
        ASSERT_NE(operators, nullptr) << list.lookup;
        EXPECT_EQ(operators->count(), 9) << list.lookup;
        EXPECT_EQ(operators->itemText(0), QString::fromLatin1(list.first)) << list.lookup;
        EXPECT_EQ(operators->itemText(8), QStringLiteral("<>")) << list.lookup;
    }
}

TEST_P(LookupsTest, GenerationsTwoAndFiveBindTheTypedTextWithItsWildcards)
{
    const struct
    {
        const char* lookup;
        const char* button;
    } generations[] = {{"F_PesquisaGlobal2", "B_Pesquisar"}, {"F_PesquisaGlobal5", "B_Localizar"}};
    for (const auto& generation : generations) {
        QDialog* dialog = lookup(generation.lookup);
        ASSERT_NE(dialog, nullptr) << generation.lookup;
        for (const LiteralCase& c : literalCases) {
            queryOf(dialog).setSql(wrapped);
            searchContaining(dialog, generation.button, QString::fromUtf8(c.text));
            EXPECT_EQ(codes(dialog), c.codes) << generation.lookup << " " << c.text;
        }
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_P(LookupsTest, MultiSelectLookupBindsTheTypedTextWithItsWildcards)
{
    QDialog* dialog = lookup("F_PesquisaGlobal5Report");
    ASSERT_NE(dialog, nullptr);
    for (const LiteralCase& c : literalCases) {
        parametersOf(dialog) = TParametrosPesquisa();
        parametersOf(dialog).Sql = QStringLiteral(
            "select codigo \"Código\", nome \"Nome\" from pesquisa_literal");
        searchContaining(dialog, "B_Localizar", QString::fromUtf8(c.text));
        EXPECT_EQ(codes(dialog), c.codes) << c.text;
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_P(LookupsTest, FirstGenerationBindsQuotesAndSemicolonsToTheCallersParameter)
{
    // The pattern goes to the caller's own LIKE, so a percent sign the user types stays a
    // wildcard there: "50%" also finds "500 ml".
    const LiteralCase cases[] = {{"O'Brien;", {1}}, {"; filhos", {1}}, {"\"duplas\"", {6}}, {"50%", {2, 3}}};
    QDialog* dialog = lookup("F_PesquisaGlobal");
    ASSERT_NE(dialog, nullptr);
    for (const LiteralCase& c : cases) {
        queryOf(dialog).setSql(
            QStringLiteral("select codigo \"Código\", nome \"Nome\" from pesquisa_literal\n"
                           "where upper(nome) like :WordSearch\norder by codigo"));
        control<QLineEdit>(dialog, "E_Pesquisa")->setText(QString::fromUtf8(c.text));
        control<QAbstractButton>(dialog, "B_Pesquisar")->click();
        EXPECT_EQ(codes(dialog), c.codes) << c.text;
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// The report window's client lookup takes what the ERP's users type in every lookup: a percent
// sign alone lists every client, and "Hosp%Lond" finds the one client it fits, which the
// one-row rule then chooses.
TEST_P(LookupsTest, TypedPercentSignsAreWildcardsInTheClientLookup)
{
    database().execute(QString::fromUtf8(
        "delete from norva_fin.cliente;"
        "insert into norva_fin.cliente (codigo_cliente, razao_social) values"
        " (10, 'Hospital Alfa'), (20, 'Farmácia 100% Saúde'), (30, 'Hospital São Lucas de Londrina'),"
        " (40, 'Clínica Londrina'), (50, 'Hospital_Beta')"));
    m_plugin->Ex_F_RConferenciaExpedicaoRastreio(0, 0);
    auto* window = moduleMainWindow()->findChild<QDialog*>(QStringLiteral("F_RConferenciaExpedicaoRastreio"));
    ASSERT_NE(window, nullptr);
    control<QAbstractButton>(window, "cbCliente")->click();

    QList<int> everyClient;
    QTimer::singleShot(0, window, [&] {
        QDialog* dialog = lookup("F_PesquisaGlobal5");
        if (!dialog || !dialog->isVisible()) {
            ADD_FAILURE() << "the client lookup did not open";
            return;
        }
        control<QLineEdit>(dialog, "E_Pesquisa")->setText(QStringLiteral("%"));
        control<QAbstractButton>(dialog, "B_Localizar")->click();
        everyClient = codes(dialog);
        control<QLineEdit>(dialog, "E_Pesquisa")->setText(QStringLiteral("Hosp%Lond"));
        control<QAbstractButton>(dialog, "B_Localizar")->click();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "one client found leaves the lookup open";
            dialog->reject();
        }
    });
    control<QAbstractButton>(window, "bCliente")->click();
    EXPECT_EQ(everyClient, (QList<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(control<QLabel>(window, "LabelCliente")->text(),
              QStringLiteral("Hospital São Lucas de Londrina"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

VEN118_ON_EVERY_BACKEND(LookupsTest);

} // namespace
