#pragma once

#include <QObject>

namespace report {

class Band;

// A run of consecutive rows sharing the value of one field, with a header band printed
// when it starts and a footer band when it ends.
class Group : public QObject
{
    Q_OBJECT
public:
    Group(const QString& name, const QString& field, QObject* parent);

    const QString& field() const { return m_field; }
    Band* header() const { return m_header; }
    Band* footer() const { return m_footer; }
    // Starts the group on a new page when it does not fit the rest of the page but fits a page.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }
    // Prints the header again at the top of each page the group continues on.
    bool reprintHeader() const { return m_reprintHeader; }
    void setReprintHeader(bool reprint) { m_reprintHeader = reprint; }

private:
    QString m_field;
    Band* m_header;
    Band* m_footer;
    bool m_keepTogether = false;
    bool m_reprintHeader = false;
};

} // namespace report
