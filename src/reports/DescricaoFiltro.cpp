/*
 * Finds the text shown for a filter's code: busca takes the table, column and key from de, looks
 * the value up and turns it into text.
 */
#include "reports/DescricaoFiltro.h"

#include "data/U_Rotinas_Library.h"
#include "platform/db/session.h"

#include <QLocale>
#include <QVariant>

namespace {

// The value as a description: a date in the session's short date format, followed by the
// time of day when it has one; a number in its shortest form.
QString TextoDescricao(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::QDateTime)
        return db::Session::defaultSession().dateTimeText(valor.toDateTime());
    if (valor.typeId() == QMetaType::Double) {
        // Without grouping, 1234.5 reads 1234,5 in a locale with a decimal comma.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    return valor.toString();
}

} // namespace

// The enum value is the index into the table, so the entries must keep the order of CampoFiltro:
// NotaSaida is 2 and picks the third. The table is built on the first call and lives until the
// program ends, which keeps the returned reference valid.
const DescricaoFiltro& DescricaoFiltro::de(CampoFiltro campo)
{
    static const DescricaoFiltro descricoes[] = {
        {QStringLiteral("NORVA_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
         QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("< Todos >")},
        {QStringLiteral("NORVA_VEN.ROMANEIO"), QStringLiteral("DATA_SAIDA"),
         QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("< Todos >")},
        {QStringLiteral("NORVA_MAT.NOTA_SAIDA"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("NOTA_SAIDA"),
         QStringLiteral("< Todas >")},
        {QStringLiteral("NORVA_VEN.PRODUTO P"), QStringLiteral("P.DESCRICAO"),
         QStringLiteral("P.CODIGO_PRODUTO"), QStringLiteral("< Todos >")},
    };
    return descricoes[static_cast<int>(campo)];
}

QString DescricaoFiltro::busca(CampoFiltro campo, long double valor)
{
    const DescricaoFiltro& d = de(campo);
    const double codigo = static_cast<double>(valor);
    // Answered without a query, since 0 means that no single code is chosen.
    if (codigo == 0)
        return d.todos;
    return TextoDescricao(GetValorCampo(d.tabela, d.coluna, d.chave, QString(), codigo));
}
