#include "platform/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

FileDialogService *g_service = nullptr;

std::optional<QString> realDialog(const FileDialogRequest &r)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::nullopt; // no screen to show it on
    QFileDialog dlg(QApplication::activeWindow(), r.title, r.initialFolder, QtFilter(r.filter));
    const bool save = r.kind == FileDialogRequest::Kind::Save;
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : ((r.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    QFileDialog::Options options;
    if (!(r.flags & cdlOFNOverwritePrompt))
        options |= QFileDialog::DontConfirmOverwrite;
    dlg.setOptions(options);
    QString ext = r.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dlg.setDefaultSuffix(ext);
    if (!r.initialFileName.isEmpty())
        dlg.selectFile(r.initialFileName);
    // The program never changes its current folder: Qt's dialogs do not
    // either, so the "leave the current folder" flag needs nothing here.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dlg.selectedFiles().first();
    if ((r.flags & cdlOFNPathMustExist) && !QFileInfo(chosen).absoluteDir().exists())
        return std::nullopt;
    return chosen;
}

} // namespace

QString QtFilter(const QString &classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt takes the patterns from the description's parentheses, so they
        // are rebuilt from the pattern part; "*.*" means every file, also
        // the names without a dot.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        QString name = parts[i];
        if (const qsizetype open = name.lastIndexOf(QLatin1Char('(')); open > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        out << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> ShowFileDialog(const FileDialogRequest &request)
{
    return g_service ? g_service->show(request) : realDialog(request);
}

void setFileDialogService(FileDialogService *service) { g_service = service; }

std::optional<QString> RecordingFileDialogs::show(const FileDialogRequest &request)
{
    calls.append(request);
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace platform
