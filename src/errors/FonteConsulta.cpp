/*
 * Reads cells at its own row number, moved by seek, and reports no rows and no fields while the
 * set is closed.
 */
#include "errors/FonteConsulta.h"

#include "platform/db/dataset.h"

TFonteConsulta::TFonteConsulta(const db::DataSet& dados)
    : m_dados(dados)
{}

int TFonteConsulta::rowCount() const
{
    return m_dados.isActive() ? m_dados.recordCount() : 0;
}

int TFonteConsulta::fieldIndex(const QString& name) const
{
    return m_dados.isActive() ? m_dados.fieldIndex(name) : -1;
}

QVariant TFonteConsulta::value(int field) const
{
    return m_dados.value(m_linha, field);
}
