#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>

namespace {
Prompts plainPrompts;
Prompts *installed = nullptr;
} // namespace

Prompts::~Prompts() = default;

QMessageBox::StandardButton Prompts::information(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons)
{
    return QMessageBox::information(parent, title, text, buttons);
}

QMessageBox::StandardButton Prompts::question(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, title, text, buttons);
}

void Prompts::about(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::about(parent, title, text);
}

int Prompts::exec(QDialog *dialog)
{
    return dialog->exec();
}

QString Prompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

Prompts &Prompts::current()
{
    return installed ? *installed : plainPrompts;
}

void Prompts::install(Prompts *prompts)
{
    installed = prompts;
}
