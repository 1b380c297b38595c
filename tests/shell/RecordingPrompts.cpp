#include "RecordingPrompts.h"

#include <QDialog>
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

QString RecordingPrompts::getOpenFileName(QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter)
{
    record({QStringLiteral("open"), parent, parent != nullptr, caption,
            dir + QLatin1Char('|') + filter, {}});
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString RecordingPrompts::getSaveFileName(QWidget *parent, const QString &caption,
                                          const QString &dir, const QString &filter)
{
    record({QStringLiteral("save"), parent, parent != nullptr, caption,
            dir + QLatin1Char('|') + filter, {}});
    return files.isEmpty() ? QString() : files.takeFirst();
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
