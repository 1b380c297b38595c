/*
 * Fills a form-built dialog with the caller's title and text and runs it from the stack.
 */
#include "DAbout.h"
#include "ui_DAbout.h"

#include "Prompts.h"

DAbout::DAbout(QWidget *parent, const QString &text, const QString &title)
    : QDialog(parent), ui(new Ui_DAbout)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(title);
    ui->textBrowser->setText(text);
}

DAbout::~DAbout()
{
    delete ui;
}

void DAbout::showAbout(QWidget *parent, const QString &text, const QString &title)
{
    DAbout box(parent, text, title);
    // While prompts are silent, this returns at once with nothing shown.
    Prompts::current().exec(&box);
}
