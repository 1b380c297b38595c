#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>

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

namespace {

// The extension of a filter's first pattern: "fz" for "Fenzo Files(*.fz)".
QString extensionOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\s*\\*\\.([^\\s*?\\[\\]()]+)"));
    return pattern.match(filter).captured(1);
}

// Read as the static QFileDialog functions read their dialog.
QString chosenFile(Prompts &prompts, QFileDialog &dialog)
{
    if (prompts.execFileDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString Prompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(*this, dialog);
}

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog adds nothing to a typed name unless told.
    dialog.setDefaultSuffix(extensionOf(filter));
    return chosenFile(*this, dialog);
}

int Prompts::execFileDialog(QFileDialog *dialog)
{
    return dialog->exec();
}

Prompts &Prompts::current()
{
    return installed ? *installed : plainPrompts;
}

void Prompts::install(Prompts *prompts)
{
    installed = prompts;
}
