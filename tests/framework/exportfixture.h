#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/recordingexceptionhook.h"
#include "platform/ui/testing/recordingfileviewer.h"
#include "platform/ui/testing/scriptedfiledialogs.h"
#include "platform/ui/testing/scriptedmessageboxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A fresh SQLite file behind "Data_Base", a folder for the exported files, and every seam an
// export touches replaced by a recorder; the office program is one that does not exist.
class ExportFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void execute(const QString& sql);
    // An open query on sql.
    std::unique_ptr<db::Query> open(const QString& sql);
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // One part of an .xlsx package, as unzip prints it.
    static std::string part(const QString& file, const QString& member);
    // The page count pdfinfo reads from a PDF file; -1 when it cannot read it.
    static int pdfPages(const QString& file);

    QTemporaryDir m_dir;
    db::Connection m_connection;
    ui::ScriptedMessageBoxes m_boxes;
    ui::RecordingFileViewer m_viewer;
    ui::ScriptedFileDialogs m_fileDialogs;
    ui::RecordingExceptionHook m_errors;
    QString m_officeProgram;
};
