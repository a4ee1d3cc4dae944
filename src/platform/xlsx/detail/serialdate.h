#pragma once

class QDate;
class QDateTime;

namespace xlsx::detail {

// Spreadsheet serial day of date: days from 30/12/1899 counting the 29/02/1900 that spreadsheets
// believe in. 30/12/1899 itself is 0; other dates must lie between 1900 and 9999. Throws
// xlsx::Error.
double serialDay(const QDate& date);
// The serial day plus the time of day as a fraction.
double serialDateTime(const QDateTime& dateTime);

} // namespace xlsx::detail
