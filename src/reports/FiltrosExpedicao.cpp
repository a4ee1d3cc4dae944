/*
 * Converts the filter panel's values into the numbers and texts that the report's queries and
 * headers take.
 */
#include "reports/FiltrosExpedicao.h"

#include "framework/NumEditRules.h"
#include "platform/db/error.h"

#include <QLocale>

namespace {

constexpr QLatin1String kMascaraData{"dd/MM/yyyy"};

QString CodigoEDescricao(const FiltroOpcional& filtro)
{
    return filtro.texto + QStringLiteral(" - ") + filtro.descricao;
}

} // namespace

QString Digitos(long double valor)
{
    return TNumEditRules(QLocale()).FixedText(valor, 0);
}

double ParaNumero(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return valor.toDouble();
    default:
        break;
    }
    bool ok = false;
    // QString's conversion expects a point as the decimal sign whatever the locale: " 12.5 "
    // passes, while "12,5" and an empty text throw.
    const double numero = valor.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("'%1' is not a valid floating point value").arg(valor.toString()));
    return numero;
}

bool FiltrosExpedicao::periodoValido() const
{
    // The validity tests are needed, as a missing start date compares lower than any real one and
    // would pass.
    return dataInicial.isValid() && dataFinal.isValid() && dataFinal >= dataInicial;
}

ParametrosExpedicao FiltrosExpedicao::parametros() const
{
    ParametrosExpedicao p;
    // A null is replaced by an empty text because a null of a numeric type would convert quietly
    // to 0 instead of throwing.
    p.codigoEmpresa = ParaNumero(codigoEmpresa.isNull() ? QVariant(QString()) : codigoEmpresa);
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    // With 15 still in its field, a row that is off gives 0 here, though cabecalho goes on showing
    // the 15.
    const auto valor = [](const FiltroOpcional& f) { return f.ligado ? static_cast<double>(f.valor) : 0.0; };
    p.codigoCliente = valor(cliente);
    p.sequencialRomaneio = valor(romaneio);
    p.notaSaida = valor(notaSaida);
    p.codigoProduto = produto.ligado ? Digitos(produto.valor) : QStringLiteral("0");
    p.numeroCaixa = etiqueta.ligado ? Digitos(etiqueta.valor) : QStringLiteral("0");
    return p;
}

std::array<QString, 7> FiltrosExpedicao::cabecalho() const
{
    return {empresa,
            dataInicial.toString(kMascaraData) + QStringLiteral(" a ") + dataFinal.toString(kMascaraData),
            CodigoEDescricao(cliente),
            etiqueta.texto,
            CodigoEDescricao(romaneio),
            CodigoEDescricao(notaSaida),
            CodigoEDescricao(produto)};
}
