#include "RecordingPrompts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>

void RecordingPrompts::record(const PromptRecord &r)
{
    records.append(r);
    if (whileOpen)
        whileOpen(r);
}

QMessageBox::StandardButton RecordingPrompts::information(QWidget *parent, const QString &title,
                                                          const QString &text,
                                                          QMessageBox::StandardButtons buttons)
{
    record({QStringLiteral("information"), parent, parent != nullptr, title, text, buttons});
    return QMessageBox::Ok;
}

QMessageBox::StandardButton RecordingPrompts::question(QWidget *parent, const QString &title,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons)
{
    record({QStringLiteral("question"), parent, parent != nullptr, title, text, buttons});
    return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
}

void RecordingPrompts::about(QWidget *parent, const QString &title, const QString &text)
{
    record({QStringLiteral("about"), parent, parent != nullptr, title, text, QMessageBox::Ok});
}

int RecordingPrompts::exec(QDialog *dialog)
{
    QString text;
    if (auto *label = dialog->findChild<QLabel *>())
        text = label->text();
    record({QStringLiteral("exec"), dialog->parentWidget(), dialog->parentWidget() != nullptr,
            dialog->windowTitle(), text, {}});
    return QDialog::Accepted;
}

int RecordingPrompts::execFileDialog(QFileDialog *dialog)
{
    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
    const QString folder = QDir::current().relativeFilePath(dialog->directory().absolutePath());
    record({save ? QStringLiteral("save") : QStringLiteral("open"), dialog->parentWidget(),
            dialog->parentWidget() != nullptr, dialog->windowTitle(),
            folder + QLatin1Char('|') + dialog->nameFilters().join(QStringLiteral(";;")), {}});
    if (files.isEmpty())
        return QDialog::Rejected;
    // As a user types or picks it; the dialog is not accepted, so that no
    // question of its own about an existing file comes up.
    dialog->selectFile(files.takeFirst());
    return QDialog::Accepted;
}

QStringList RecordingPrompts::texts() const
{
    QStringList out;
    for (const PromptRecord &r : records)
        out << r.text;
    return out;
}

int RecordingPrompts::count(const QString &text) const
{
    return texts().count(text);
}
