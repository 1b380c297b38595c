#pragma once
// Every modal call of the shell and the update dialog goes through here:
// message boxes, file dialogs and the exec of a dialog. The default makes the
// plain Qt calls; tests install their own to record and answer them.

#include <QMessageBox>
#include <QString>

class QDialog;
class QFileDialog;
class QWidget;

class Prompts
{
public:
    virtual ~Prompts();

    virtual QMessageBox::StandardButton information(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    virtual QMessageBox::StandardButton question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);
    // Qt's about box: one OK button, the application's icon.
    virtual void about(QWidget *parent, const QString &title, const QString &text);
    virtual int exec(QDialog *dialog);
    // Qt's file dialogs, built here and run by execFileDialog; empty when
    // cancelled. The save dialog's name always ends in the extension its
    // filter names (added when it does not), and question() asks before a
    // file of that final name is replaced.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption,
                                    const QString &dir, const QString &filter);
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter);
    virtual int execFileDialog(QFileDialog *dialog);

    // The prompts in use; install(nullptr) puts the plain Qt calls back.
    // The caller keeps ownership of what it installs.
    static Prompts &current();
    static void install(Prompts *prompts);
};
