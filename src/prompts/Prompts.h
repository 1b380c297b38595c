#pragma once
// Every modal call of the shell and the update dialog goes through here:
// message boxes, file dialogs and the exec of a dialog. The default makes the
// plain Qt calls; tests install their own to record and answer them.

#include <QMessageBox>
#include <QString>

class QDialog;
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
    virtual QString getOpenFileName(QWidget *parent, const QString &caption,
                                    const QString &dir, const QString &filter);
    virtual QString getSaveFileName(QWidget *parent, const QString &caption,
                                    const QString &dir, const QString &filter);

    // The prompts in use; install(nullptr) puts the plain Qt calls back.
    // The caller keeps ownership of what it installs.
    static Prompts &current();
    static void install(Prompts *prompts);
};
