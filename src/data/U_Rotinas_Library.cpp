/*
 * Runs short queries against the shared connection and hands back plain Qt values. Each routine
 * builds a RoutineQuery, which names the database and takes its text from the statement catalogue;
 * GetValorCampo instead composes its own SQL. The connection's session is the only state they
 * share, so the company set there decides what GetEmpresaAtual and GetLogotipoEmpresa return.
 */
#include "data/U_Rotinas_Library.h"

#include "data/StatementCatalogue.h"
#include "data/U_Datamodule_Library.h"
#include "platform/db/query.h"

#include <QLocale>

namespace {

// A query bound to "Data_Base" holding the catalogue's statement name.
class RoutineQuery : public db::Query
{
public:
    explicit RoutineQuery(const QString& statement = QString())
    {
        // The database is named before the statement is looked up, because the catalogue keeps its
        // texts by dialect. An empty name leaves the query without text, for GetValorCampo to
        // fill.
        setDatabaseName(QString::fromLatin1(DataBaseName));
        if (!statement.isEmpty())
            SetCatalogueSql(*this, statement);
    }
};

// The text a key value is bound as: a number in its shortest decimal form with the
// process's decimal separator, a null as empty text.
QString keyText(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // With a comma as decimal separator, 1234.5 becomes "1234,5"; without the option it could
        // come out as "1.234,5".
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        return valor.toString();
    }
}

} // namespace

QDateTime GetDataServidor()
{
    RoutineQuery query(QStringLiteral("GetDataServidor"));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString GetNomeEmpresa(double codigo)
{
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    RoutineQuery query(QStringLiteral("GetNomeEmpresa"));
    query.param(QStringLiteral("empresa")).setFloat(codigo);
    query.open();
    QString nome = query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("NOME")).asString();
    // Letters outside a to z stay as they are, so "São" becomes "SãO"; toUpper would change the
    // accented ones too.
    for (QChar& c : nome) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return nome;
}

std::unique_ptr<QImage> GetLogotipoEmpresa()
{
    // The query is built inside the try as well, so a failure while preparing it also ends as no
    // logo.
    try {
        RoutineQuery query(QStringLiteral("GetLogotipoEmpresa"));
        query.open();
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto picture = std::make_unique<QImage>();
        if (!picture->loadFromData(query.fieldByName(QStringLiteral("LOGOTIPO")).asBlob()))
            return nullptr;
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QVariant GetEmpresaAtual()
{
    RoutineQuery query(QStringLiteral("GetEmpresaAtual"));
    query.open();
    return QVariant(static_cast<int>(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QVariant GetValorCampo(const QString& tabela, const QString& campo, const QString& chave,
                       const QString& condicao, const QVariant& valor)
{
    RoutineQuery query;
    query.addSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela
                 + QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :1"));
    // The parentheses keep an "or" inside condicao from escaping the key test: in "K = :1 AND A =
    // 1 OR B = 2", rows with another key would match.
    if (!condicao.isEmpty())
        query.addSql(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    query.param(QStringLiteral("1")).setText(keyText(valor));
    query.open();
    if (query.isEmpty())
        return QVariant();
    return query.field(0).value();
}

QString GetParametrosSessao()
{
    RoutineQuery query(QStringLiteral("GetParametrosSessao.Select"));
    query.open();
    QString parametros;
    for (; !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        // A row named "*BDE*PORT" with c_value 10 becomes "PORT=10" and a line end.
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        parametros += name + QLatin1Char('=') + query.fieldByName(QStringLiteral("c_value")).asString()
                      + QStringLiteral("\r\n");
    }
    // Comes only after the last row is read, since the same query object is reused. An exception
    // while reading skips the delete and the rows stay.
    SetCatalogueSql(query, QStringLiteral("GetParametrosSessao.Delete"));
    query.execute();
    return parametros;
}
