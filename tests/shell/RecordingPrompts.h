#pragma once
// Records every modal call of the shell and answers it at once: message
// boxes with their first button (or a scripted answer), dialogs as accepted,
// file dialogs with the next scripted file name typed into the dialog itself
// (none: cancelled), so that what the dialog makes of it is what the shell
// gets.

#include "Prompts.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

struct PromptRecord
{
    QString kind; // "information", "question", "about", "exec", "open", "save"
    QPointer<QWidget> parent;
    bool hadParent = false;
    QString title; // a file dialog's caption
    QString text;  // a file dialog's "folder|filter", the folder as it opens, relative
    QMessageBox::StandardButtons buttons;
    Prompts::Tie tie = Prompts::Tie::None;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // of a question
    bool dismissed = false; // closed from outside while open
};

class RecordingPrompts : public Prompts
{
public:
    RecordingPrompts() { Prompts::install(this); }
    ~RecordingPrompts() override { Prompts::install(nullptr); }

    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            Tie tie) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton,
                                         Tie tie) override;
    void about(QWidget *parent, const QString &title, const QString &text, Tie tie) override;
    void dismiss(Tie tie) override;

    // Called from whileOpen: the box stays open, the events going on, for up
    // to ms or until it is dismissed; true when it was.
    bool holdOpen(int ms);
    int exec(QDialog *dialog) override;
    int execFileDialog(QFileDialog *dialog) override;

    // The texts of the boxes shown so far, in order.
    QStringList texts() const;
    int count(const QString &text) const;
    void clear() { records.clear(); }

    QList<PromptRecord> records;
    QList<QMessageBox::StandardButton> answers; // for questions; No when empty
    QStringList files;                          // typed in file dialogs
    // Runs while a box is "open", before it is answered.
    std::function<void(const PromptRecord &)> whileOpen;

private:
    // The record's index while the box is open.
    int record(const PromptRecord &r);
    void close(int index);

    QList<int> openBoxes;
    QList<class QEventLoop *> holding;
};
