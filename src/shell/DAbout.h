#pragma once
// A small modal box that shows a text under a title, both given by the caller.

#include <QDialog>

class Ui_DAbout;

class DAbout : public QDialog
{
    Q_OBJECT

public:
    DAbout(QWidget *parent, const QString &text, const QString &title);
    ~DAbout() override;

    // Shows the box modally (through the prompts layer) and returns once it
    // is closed; the box is gone then.
    static void showAbout(QWidget *parent, const QString &text, const QString &title);

private:
    Ui_DAbout *ui;
};
