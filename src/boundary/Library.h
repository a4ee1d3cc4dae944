#pragma once

class QDialog;

// Start-up: creates the module's shared objects. Runs once, when the library loads.
void LibInit();

// Shows a newly created report window: modeless at once, or modal after the clock check.
// A modal window is freed before returning.
void ShowReportForm(QDialog* form, bool modal);
