#pragma once
#include <QApplication>
#include <QString>

#include <exception>

// Where errors stop. A run-time error that no handler of the program takes
// must never end the program through an abort: during the start-up it is
// reported in a box and the program ends with a failure status; while the
// program runs, the handling of that one event ends, the error is reported on
// standard error and the program goes on.
namespace ProgramBoundary {

// "Run-time error '6':" and the description, as the classic runtime words it
// (a number only for the program's own run-time errors).
QString RunTimeErrorText(const std::exception &e);
QString RunTimeErrorText();

// Box for an error that ended the start-up; the caller then ends the program
// with a failure status.
void ReportStartupError(const QString &text);

// One line on standard error for an error that ended one event's handling.
void ReportHandlerError(const QString &text, const char *where);

} // namespace ProgramBoundary

// The program's application object: event delivery stops every error at the
// event it came from.
class TarvixApplication : public QApplication {
public:
    TarvixApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
