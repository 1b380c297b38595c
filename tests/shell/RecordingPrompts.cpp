/*
 * Turns each modal call into a record that counts as open while whileOpen runs, then closes it and
 * returns an answer without showing a dialog. Open boxes are kept as indices into records, which
 * lets dismiss() mark them and end the event loops that holdOpen() is running. Boxes can nest: one
 * raised from inside whileOpen gets a later index and closes before the outer one.
 */
#include "RecordingPrompts.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>

// The entry is stored before whileOpen runs, so the callback can already find and dismiss it. An
// index is returned because a nested box may grow the list. The callback's argument is the
// caller's copy, whose dismissed flag does not change. Records must not be cleared while a box is
// open, or the indices no longer fit.
int RecordingPrompts::record(const PromptRecord &r)
{
    records.append(r);
    const int index = records.size() - 1;
    openBoxes.append(index);
    if (whileOpen)
        whileOpen(r);
    return index;
}

void RecordingPrompts::close(int index)
{
    openBoxes.removeAll(index);
}

bool RecordingPrompts::holdOpen(int ms)
{
    if (openBoxes.isEmpty())
        return false;
    // The box opened last is the innermost, the one whose callback is running.
    const int index = openBoxes.last();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    holding.append(&loop);
    // A quit before exec() has no effect, so a box dismissed earlier must skip the loop or it
    // would wait the full time.
    if (!records.at(index).dismissed)
        loop.exec();
    // The loop lives on this stack frame, so its pointer has to leave the list before returning.
    holding.removeAll(&loop);
    return records.at(index).dismissed;
}

void RecordingPrompts::dismiss(Tie tie)
{
    for (int index : qAsConst(openBoxes)) {
        if (records.at(index).tie == tie)
            records[index].dismissed = true;
    }
    // Loops are ended whatever their box's tie; where the tie differs, holdOpen() returns false
    // early.
    for (QEventLoop *loop : qAsConst(holding))
        loop->quit();
}

QMessageBox::StandardButton RecordingPrompts::information(QWidget *parent, const QString &title,
                                                          const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          Tie tie)
{
    PromptRecord r{QStringLiteral("information"), parent, parent != nullptr, title, text, buttons};
    r.tie = tie;
    close(record(r));
    return QMessageBox::Ok;
}

QMessageBox::StandardButton RecordingPrompts::question(QWidget *parent, const QString &title,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       Tie tie)
{
    PromptRecord r{QStringLiteral("question"), parent, parent != nullptr, title, text, buttons};
    r.tie = tie;
    r.defaultButton = defaultButton;
    const int index = record(r);
    close(index);
    // Taken after whileOpen has run, so the callback can still script it, and used up even if the
    // box was dismissed: with Yes, No scripted and the first question dismissed, both questions
    // return No.
    const QMessageBox::StandardButton answer =
        answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    // Closed from outside, it answers as Escape does.
    return records.at(index).dismissed ? QMessageBox::No : answer;
}

void RecordingPrompts::about(QWidget *parent, const QString &title, const QString &text, Tie tie)
{
    PromptRecord r{QStringLiteral("about"), parent, parent != nullptr, title, text, QMessageBox::Ok};
    r.tie = tie;
    close(record(r));
}

int RecordingPrompts::exec(QDialog *dialog)
{
    QString text;
    if (auto *label = dialog->findChild<QLabel *>())
        text = label->text();
    close(record({QStringLiteral("exec"), dialog->parentWidget(),
                  dialog->parentWidget() != nullptr, dialog->windowTitle(), text, {}}));
    return QDialog::Accepted;
}

int RecordingPrompts::execFileDialog(QFileDialog *dialog)
{
    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
    // Relative to the working directory, so the recorded text does not depend on where a test's
    // temporary directory lies.
    const QString folder = QDir::current().relativeFilePath(dialog->directory().absolutePath());
    close(record({save ? QStringLiteral("save") : QStringLiteral("open"), dialog->parentWidget(),
                  dialog->parentWidget() != nullptr, dialog->windowTitle(),
                  folder + QLatin1Char('|') + dialog->nameFilters().join(QStringLiteral(";;")),
                  {}}));
    // Checked after recording, so a cancelled dialog is on record too.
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

// Matches whole texts, across prompts of every kind since the last clear().
int RecordingPrompts::count(const QString &text) const
{
    return texts().count(text);
}
