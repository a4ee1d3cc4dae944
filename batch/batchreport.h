#pragma once

#include "batchoptions.h"

#include "platform/exec/canceltoken.h"

#include <QString>

class BatchProgress;

// One run of the VEN118 report into a PDF file, on the module's open "Data_Base"
// connection: the window's company list, descriptions, statements, header texts, layouts
// and band logic, without the window.
class BatchReport
{
public:
    struct Result
    {
        QString path;
        int pages = 0;
        int rows = 0;
    };

    // Makes the chosen company the session's current one (the logo follows it), looks up
    // the descriptions of the given codes, runs the layout and writes options.output: its
    // pages as a PDF, or the rows it prints as a spreadsheet; progress, when given, hears how
    // far it is.
    // Throws BatchFailure: Company when the company is not in the user's list, Failed for
    // a database error or a file that cannot be written (no partial file is left).
    // Cancelling `cancel` stops the run soon, wherever it is, with exec::Cancelled; an older
    // file of that name is left as it was.
    static Result write(const BatchOptions& options, BatchProgress* progress = nullptr,
                        const exec::CancelToken& cancel = {});

    // The filters a window with the same values set would run with.
    static FiltrosExpedicao filtros(const BatchOptions& options);
};
