#pragma once
// Every modal call of the shell and the update dialog goes through here:
// message boxes, file dialogs and the exec of a dialog. The default builds
// and runs them as Qt's static functions do, keeping track of the boxes
// open; tests install their own to record and answer them.

#include <QList>
#include <QMessageBox>
#include <QString>

class QDialog;
class QFileDialog;
class QWidget;

class Prompts
{
public:
    // What a box stands for. A box tied to the device connection says
    // something the connection stands behind, or asks what only it can do;
    // one tied to a firmware download asks the user to wait for it. When
    // what it stands for ends, the box closes as its Escape button would (a
    // question answers No).
    enum class Tie { None, Connection, Download };

    virtual ~Prompts();

    virtual QMessageBox::StandardButton information(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok, Tie tie = Tie::None);
    virtual QMessageBox::StandardButton question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, Tie tie = Tie::None);
    // Qt's about box: one OK button, the application's icon.
    virtual void about(QWidget *parent, const QString &title, const QString &text,
                       Tie tie = Tie::None);
    // Closes every open box of that tie; those opened later stay.
    virtual void dismiss(Tie tie);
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
    // While silent (nobody is left to answer: the program is ending), no box
    // or dialog is shown: each answers as its Escape button would, a file
    // dialog as cancelled, whatever prompts are installed.
    static void setSilent(bool silent);

private:
    struct Open
    {
        QMessageBox *box;
        Tie tie;
    };
    QMessageBox::StandardButton run(QMessageBox &box, Tie tie);

    QList<Open> open;
};
