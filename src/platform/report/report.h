#pragma once

#include "formatsettings.h"
#include "pagesetup.h"

#include <QDateTime>
#include <QObject>

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class DataSource;
class Group;

// A banded layout over a data source: page header and footer, detail and summary bands,
// nested groups (outer first), handlers, and the output settings a print run reads.
class Report : public QObject
{
    Q_OBJECT
public:
    enum class Device { Screen, Printer, PdfFile };

    explicit Report(QObject* parent = nullptr);

    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }

    Band* pageHeader() const { return m_pageHeader; }
    Band* detail() const { return m_detail; }
    Band* summary() const { return m_summary; }
    Band* pageFooter() const { return m_pageFooter; }
    // A new innermost group; its break field must exist in the data source.
    Group* addGroup(const QString& name, const QString& field);
    const std::vector<Group*>& groups() const { return m_groups; }
    // Every band, in the order they stand in the layout.
    std::vector<Band*> bands() const;

    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source) { m_dataSource = source; }

    // Runs once at the start of each generation, before any band.
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    void runBeforePrint() const;
    // Saves and restores the state the owner's handlers keep between bands, so a page built
    // out of order sees what it saw when the pages were counted, and so measuring a group
    // kept together leaves no trace. Handlers that keep state need them.
    void setStateHandlers(std::function<std::any()> save, std::function<void(const std::any&)> restore);
    std::any saveOwnerState() const;
    void restoreOwnerState(const std::any& state) const;

    // How to make a layout equal to this one, over the same rows but with band state of its
    // own, once this one has run its before-print handler: with it, a PDF is built on several
    // threads at once. makeCopy() gives null when the owner gave none.
    void setCopyMaker(std::function<std::shared_ptr<Report>()> maker) { m_copyMaker = std::move(maker); }
    std::shared_ptr<Report> makeCopy() const { return m_copyMaker ? m_copyMaker() : nullptr; }

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    const FormatSettings& formatSettings() const { return m_formatSettings; }
    void setFormatSettings(const FormatSettings& settings) { m_formatSettings = settings; }

    Device device() const { return m_device; }
    void setDevice(Device device) { m_device = device; }
    const QString& outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString& path) { m_outputFileName = path; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool allow) { m_allowPrintToFile = allow; }
    const QString& jobName() const { return m_jobName; }
    void setJobName(const QString& name) { m_jobName = name; }

private:
    PageSetup m_pageSetup;
    Band* m_pageHeader;
    Band* m_detail;
    Band* m_summary;
    Band* m_pageFooter;
    std::vector<Group*> m_groups;
    DataSource* m_dataSource = nullptr;
    std::function<void()> m_beforePrint;
    std::function<std::any()> m_saveState;
    std::function<void(const std::any&)> m_restoreState;
    std::function<std::shared_ptr<Report>()> m_copyMaker;
    std::function<QDateTime()> m_clock;
    FormatSettings m_formatSettings = FormatSettings::process();
    Device m_device = Device::Screen;
    QString m_outputFileName;
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = false;
    QString m_jobName;
};

} // namespace report
