#include "Prompts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QIcon>
#include <QRegularExpression>

namespace {
Prompts plainPrompts;
Prompts *installed = nullptr;
} // namespace

Prompts::~Prompts() = default;

QMessageBox::StandardButton Prompts::run(QMessageBox &box, Tie tie)
{
    open.append({&box, tie});
    const int result = box.exec();
    for (int i = 0; i < open.size(); ++i) {
        if (open.at(i).box == &box) {
            open.removeAt(i);
            break;
        }
    }
    // As Qt's own static functions read their box.
    if (result == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

namespace {

// Built as Qt's static functions build theirs, with the Escape button
// named, so that a box closed from outside answers what Escape answers.
void addButtons(QMessageBox &box, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton escape)
{
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        if (buttons & mask)
            box.addButton(QMessageBox::StandardButton(mask));
    }
    if (buttons & escape)
        box.setEscapeButton(escape);
}

} // namespace

QMessageBox::StandardButton Prompts::information(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons, Tie tie)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    addButtons(box, buttons, QMessageBox::Ok);
    return run(box, tie);
}

QMessageBox::StandardButton Prompts::question(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons, Tie tie)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    addButtons(box, buttons, QMessageBox::No);
    return run(box, tie);
}

void Prompts::about(QWidget *parent, const QString &title, const QString &text, Tie tie)
{
    // Qt's about box: the application's icon in place of the information sign.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    const QIcon icon = box.windowIcon();
    box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    box.setEscapeButton(QMessageBox::Ok);
    run(box, tie);
}

void Prompts::dismiss(Tie tie)
{
    const QList<Open> boxes = open;
    for (const Open &o : boxes) {
        if (o.tie == tie && o.box->escapeButton())
            o.box->escapeButton()->click();
    }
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
