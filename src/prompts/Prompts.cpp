#include "Prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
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

// Qt's dialog adds the extension only to a name with no dot anywhere in
// its path; the name saved ends in it (in any letter case) whatever dots
// it holds.
QString withExtension(const QString &name, const QString &extension)
{
    const QString suffix = QLatin1Char('.') + extension;
    if (name.isEmpty() || extension.isEmpty() || name.endsWith(suffix, Qt::CaseInsensitive))
        return name;
    return name + suffix;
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
    // The dialog would ask about the name as typed, not the one saved.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString extension = extensionOf(filter);
    for (;;) {
        const QString name = withExtension(chosenFile(*this, dialog), extension);
        const QFileInfo info(name);
        if (name.isEmpty() || (!info.exists() && !info.isSymLink()))
            return name;
        const QString text =
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        if (question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            return name;
        // No goes back to the dialog, as with the dialog's own question.
        dialog.selectFile(name);
    }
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
